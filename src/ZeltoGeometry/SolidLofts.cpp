// Lofts: rings of points, one per section, stitched into a closed solid.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/LoftSection.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {

namespace {

GeometryError sectionsRefused(const char* reason) { return GeometryError::invalidParameter("sections", reason); }

}  // namespace

Solid Solid::loft(const Profile2D& from, const Profile2D& to, Millimeters height) {
  requirePositive(height, "height");
  const Profile2D bottom = from.normalizedWinding();
  const Profile2D top = to.normalizedWinding();
  bottom.validateShape();
  top.validateShape();
  if (bottom.contours.size() != top.contours.size()) {
    throw GeometryError::invalidParameter("top", "les deux profils n'ont pas le même nombre de contours.");
  }
  Profile2D matchedBottom;
  Profile2D matchedTop;
  for (std::size_t i = 0; i < bottom.contours.size(); ++i) {
    auto [lower, upper] = Profile2D::matchContours(bottom.contours[i], top.contours[i]);
    matchedBottom.contours.push_back(std::move(lower));
    matchedTop.contours.push_back(std::move(upper));
  }
  return loftUnchecked({LoftSection{matchedBottom, 0.0}, LoftSection{matchedTop, height}});
}

Solid Solid::loft(const std::vector<LoftSection>& sections) {
  for (std::size_t i = 1; i < sections.size(); ++i) {
    if (!(sections[i - 1].z < sections[i].z))
      throw sectionsRefused("les hauteurs doivent être strictement croissantes.");
  }
  for (const LoftSection& section : sections) section.profile.validateContours();
  return loftUnchecked(sections);
}

Solid Solid::loftUnchecked(const std::vector<LoftSection>& sections) {
  if (sections.empty()) throw sectionsRefused("aucune section.");
  std::vector<Ring> rings;
  rings.reserve(sections.size());
  for (const LoftSection& section : sections) {
    Ring ring;
    ring.reserve(section.profile.contours.size());
    for (const auto& contour : section.profile.contours) {
      std::vector<RingPoint> points;
      points.reserve(contour.size());
      for (const Point2D& p : contour) points.push_back({p.x.value, p.y.value, section.z.value});
      ring.push_back(std::move(points));
    }
    rings.push_back(std::move(ring));
  }
  return stitched(rings, sections.front().profile);
}

Solid Solid::stitched(const std::vector<Ring>& sections, const Profile2D& profile) {
  if (sections.size() < 2) throw sectionsRefused("il faut au moins deux sections.");
  std::size_t pointsPerSection = 0;
  for (const auto& contour : profile.contours) pointsPerSection += contour.size();
  for (const Ring& ring : sections) {
    bool same = ring.size() == profile.contours.size();
    for (std::size_t c = 0; same && c < ring.size(); ++c) same = ring[c].size() == profile.contours[c].size();
    if (!same) throw sectionsRefused("les sections n'ont pas la même structure.");
  }
  const std::vector<Profile2D::Triangle> caps = profile.triangulated();

  // Counts cross the adapter as 32-bit signed integers; they are checked before any allocation.
  constexpr auto largest = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  const std::size_t sectionCount = sections.size();
  const bool fits =
      caps.size() <= largest / 4 &&
      (pointsPerSection == 0 || (sectionCount <= largest / pointsPerSection &&
                                 pointsPerSection <= (largest - 2 * caps.size()) / (2 * (sectionCount - 1))));
  if (!fits) throw sectionsRefused("trop de points pour être construit.");
  const std::size_t vertexCount = pointsPerSection * sectionCount;
  const std::size_t triangleCount = 2 * pointsPerSection * (sectionCount - 1) + 2 * caps.size();

  std::vector<double> vertices;
  vertices.reserve(3 * vertexCount);
  for (const Ring& ring : sections) {
    for (const auto& contour : ring) {
      for (const RingPoint& p : contour) vertices.insert(vertices.end(), p.begin(), p.end());
    }
  }

  std::vector<std::uint32_t> triangles;
  triangles.reserve(3 * triangleCount);
  const auto f = static_cast<std::uint32_t>(pointsPerSection);
  std::uint32_t contourStart = 0;
  for (const auto& contour : profile.contours) {
    const auto n = static_cast<std::uint32_t>(contour.size());
    for (std::uint32_t s = 0; s + 1 < sectionCount; ++s) {
      const std::uint32_t a = s * f + contourStart;
      const std::uint32_t b = (s + 1) * f + contourStart;
      for (std::uint32_t p = 0; p < n; ++p) {
        const std::uint32_t q = (p + 1) % n;
        triangles.insert(triangles.end(), {a + p, a + q, b + q, a + p, b + q, b + p});
      }
    }
    contourStart += n;
  }
  const auto lastStart = static_cast<std::uint32_t>(pointsPerSection * (sectionCount - 1));
  for (const Profile2D::Triangle& t : caps) {
    // The triangulation indexes the profile's points; anything else would read outside the rings.
    for (const std::int32_t index : t) {
      if (index < 0 || static_cast<std::size_t>(index) >= pointsPerSection) throw GeometryError::engineException();
    }
    const auto x = static_cast<std::uint32_t>(t[0]);
    const auto y = static_cast<std::uint32_t>(t[1]);
    const auto z = static_cast<std::uint32_t>(t[2]);
    triangles.insert(triangles.end(), {x, z, y, x + lastStart, y + lastStart, z + lastStart});
  }

  Solid solid(std::make_shared<const ManifoldHandle>(
      zb_from_mesh64(vertices.data(), static_cast<std::int32_t>(vertexCount), triangles.data(),
                     static_cast<std::int32_t>(triangleCount))));
  if (!(solid.volume().value > 0.0)) throw GeometryError::engineFailure(EngineStatus::invalidConstruction);
  return solid;
}

Solid Solid::fromTriangles(const std::vector<RingPoint>& vertices, const std::vector<Triangle>& triangles) {
  constexpr auto largest = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  if (vertices.size() > largest || triangles.size() > largest) {
    throw GeometryError::invalidParameter("mesh", "trop de points pour être construit.");
  }
  std::vector<double> coordinates;
  coordinates.reserve(3 * vertices.size());
  for (const RingPoint& p : vertices) coordinates.insert(coordinates.end(), p.begin(), p.end());
  std::vector<std::uint32_t> indices;
  indices.reserve(3 * triangles.size());
  for (const Triangle& t : triangles) {
    for (const std::uint32_t index : t) {
      if (index >= vertices.size()) throw GeometryError::engineException();
    }
    indices.insert(indices.end(), t.begin(), t.end());
  }
  Solid solid(std::make_shared<const ManifoldHandle>(
      zb_from_mesh64(coordinates.data(), static_cast<std::int32_t>(vertices.size()), indices.data(),
                     static_cast<std::int32_t>(triangles.size()))));
  solid.checkStatus();
  if (!(solid.volume().value > 0.0)) throw GeometryError::engineFailure(EngineStatus::invalidConstruction);
  return solid;
}

}  // namespace zelto
