#include "ZeltoTemplates/Mechanisms/SectionStack.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <utility>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"

namespace zelto {

namespace {

// A contour of a section, lifted to height z.
std::vector<Solid::RingPoint> lifted(const Profile2D::Contour& contour, double z) {
  std::vector<Solid::RingPoint> points;
  points.reserve(contour.size());
  for (const Point2D& q : contour) {
    points.push_back({q.x.value, q.y.value, z});
  }
  return points;
}

}  // namespace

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
    bed.push_back(lifted(contour, 0));
  }
  for (std::vector<Solid::RingPoint>& contour : rings.front()) {
    for (Solid::RingPoint& p : contour) {
      p[2] = bevel.value;
    }
  }
  rings.insert(rings.begin(), std::move(bed));
  return Solid::stitched(rings, profile);
}

Solid stackedPrism(const Profile2D& section, Millimeters height, Millimeters bevel) {
  std::vector<Solid::Ring> rings;
  for (const double z : {0.0, height.value}) {
    Solid::Ring ring;
    for (const Profile2D::Contour& contour : section.contours) {
      ring.push_back(lifted(contour, z));
    }
    rings.push_back(std::move(ring));
  }
  return stackedSections(std::move(rings), section, bevel);
}

std::int64_t standardArcSegments(Millimeters radius, double span) {
  const std::int64_t circle = Tessellation::standard.segmentsForRadius(radius);
  const double share = std::ceil(static_cast<double>(circle) * span / (2 * std::numbers::pi));
  if (!(share >= 1)) {
    return 1;
  }
  return share < static_cast<double>(circle) ? static_cast<std::int64_t>(share) : circle;
}

void appendHalfRoundGroove(RimProfile& rim, Millimeters rimRadius, Millimeters grooveRadius, Millimeters centre) {
  const std::int64_t n = Tessellation::standard.segmentsForRadius(grooveRadius);
  for (std::int64_t k = 3 * n / 4; k >= n / 4; --k) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
    rim.emplace_back((centre + grooveRadius * std::sin(angle)).value,
                     (rimRadius + grooveRadius * std::cos(angle)).value);
  }
}

Solid stackedRim(const RimProfile& rim, Millimeters outerRadius, const std::vector<Profile2D::Contour>& holes,
                 Millimeters bevel) {
  const std::int64_t n = Tessellation::standard.segmentsForRadius(outerRadius);
  const auto circle = [&](double r, double z) {
    std::vector<Solid::RingPoint> points;
    points.reserve(static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < n; ++k) {
      const double angle = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
      points.push_back({r * std::cos(angle), r * std::sin(angle), z});
    }
    return points;
  };
  std::vector<Solid::Ring> rings;
  rings.reserve(rim.size());
  for (const auto& [z, r] : rim) {
    Solid::Ring ring{circle(r, z)};
    for (const Profile2D::Contour& hole : holes) {
      ring.push_back(lifted(hole, z));
    }
    rings.push_back(std::move(ring));
  }
  std::vector<Profile2D::Contour> section;
  if (!rings.empty()) {
    Profile2D::Contour outline;
    outline.reserve(rings.front().front().size());
    for (const Solid::RingPoint& q : rings.front().front()) {
      outline.push_back({q[0], q[1]});
    }
    section.push_back(std::move(outline));
  }
  section.insert(section.end(), holes.begin(), holes.end());
  return stackedSections(std::move(rings), Profile2D(std::move(section)), bevel);
}

}  // namespace zelto
