#include "ZeltoTemplates/Mechanisms/SectionStack.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"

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
  // The bed takes the profile's triangulation; should the inset turn one of its triangles over,
  // the kernel's chamfer builds the bevel instead.
  std::vector<Point2D> original;
  std::vector<Point2D> moved;
  for (std::size_t c = 0; c < profile.contours.size(); ++c) {
    original.insert(original.end(), profile.contours[c].begin(), profile.contours[c].end());
    moved.insert(moved.end(), inset.contours[c].begin(), inset.contours[c].end());
  }
  const auto twiceArea = [](const std::vector<Point2D>& points, const Profile2D::Triangle& t) {
    const Point2D a = points[static_cast<std::size_t>(t[0])];
    const Point2D b = points[static_cast<std::size_t>(t[1])];
    const Point2D c = points[static_cast<std::size_t>(t[2])];
    return (b.x - a.x).value * (c.y - a.y).value - (c.x - a.x).value * (b.y - a.y).value;
  };
  for (const Profile2D::Triangle& t : profile.triangulated()) {
    const bool indexed = std::all_of(t.begin(), t.end(), [&](std::int32_t index) {
      return index >= 0 && static_cast<std::size_t>(index) < original.size();
    });
    if (!indexed || !(twiceArea(original, t) * twiceArea(moved, t) > 0)) {
      return chamferingBottom(Solid::stitched(rings, profile), bevel);
    }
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
