#include "ZeltoTemplates/Mechanisms/SectionStack.hpp"

#include <cstddef>
#include <utility>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Point2D.hpp"

namespace zelto {

Solid stackedSections(std::vector<Solid::Ring> rings, const Profile2D& profile, Millimeters bevel) {
  if (!(bevel > Millimeters::zero) || rings.empty()) {
    return Solid::stitched(rings, profile);
  }
  Profile2D inset;
  try {
    inset = profile.offset(-bevel);
  } catch (const GeometryError&) {
    inset.contours.clear();
  }
  bool sameStructure = inset.contours.size() == profile.contours.size();
  for (std::size_t c = 0; sameStructure && c < inset.contours.size(); ++c) {
    sameStructure = inset.contours[c].size() == profile.contours[c].size();
  }
  if (!sameStructure) {
    throw GeometryError::invalidParameter("distance",
                                          "dépasse le rayon d'un coin ou la largeur d'un détail du profil.");
  }
  Solid::Ring bed;
  for (const Profile2D::Contour& contour : inset.contours) {
    std::vector<Solid::RingPoint> points;
    points.reserve(contour.size());
    for (const Point2D& p : contour) {
      points.push_back({p.x.value, p.y.value, 0.0});
    }
    bed.push_back(std::move(points));
  }
  for (std::vector<Solid::RingPoint>& contour : rings.front()) {
    for (Solid::RingPoint& p : contour) {
      p[2] = bevel.value;
    }
  }
  rings.insert(rings.begin(), std::move(bed));
  return Solid::stitched(rings, profile);
}

}  // namespace zelto
