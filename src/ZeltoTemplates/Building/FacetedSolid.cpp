#include "ZeltoTemplates/Building/FacetedSolid.hpp"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {

namespace {

std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

const FacetedSolid::Frame FacetedSolid::horizontal{{1, 0, 0}, {0, 1, 0}};

std::array<double, 3> FacetedSolid::Frame::normal() const { return cross(uAxis, vAxis); }

std::uint32_t FacetedSolid::vertex(const Frame& frame, Point2D point, double w) {
  const std::array<double, 3> n = frame.normal();
  const double u = point.x.value;
  const double v = point.y.value;
  Solid::RingPoint p{};
  for (std::size_t k = 0; k < 3; ++k) {
    // Only one term of the three is not zero for axes along the coordinate axes: no rounding.
    p[k] = u * frame.uAxis[k] + v * frame.vAxis[k] + w * n[k];
  }
  const auto [at, added] = indices_.try_emplace(p, static_cast<std::uint32_t>(vertices_.size()));
  if (added) {
    vertices_.push_back(p);
  }
  return at->second;
}

void FacetedSolid::addFace(const Frame& frame, const Profile2D& region, double w, bool facingNormal) {
  if (region.contours.empty()) {
    return;
  }
  std::vector<std::uint32_t> points;
  for (const Profile2D::Contour& contour : region.contours) {
    for (const Point2D& p : contour) {
      points.push_back(vertex(frame, p, w));
    }
  }
  for (const Profile2D::Triangle& t : region.triangulated()) {
    const auto a = points[static_cast<std::size_t>(t[0])];
    const auto b = points[static_cast<std::size_t>(t[1])];
    const auto c = points[static_cast<std::size_t>(t[2])];
    triangles_.push_back(facingNormal ? Solid::Triangle{a, b, c} : Solid::Triangle{a, c, b});
  }
}

void FacetedSolid::addWall(const Frame& frame, Point2D a, Point2D b, double from, double to) {
  const std::uint32_t a0 = vertex(frame, a, from);
  const std::uint32_t b0 = vertex(frame, b, from);
  const std::uint32_t b1 = vertex(frame, b, to);
  const std::uint32_t a1 = vertex(frame, a, to);
  triangles_.push_back({a0, b0, b1});
  triangles_.push_back({a0, b1, a1});
}

void FacetedSolid::addWalls(const Frame& frame, const Profile2D::Contour& contour, double from, double to) {
  for (std::size_t i = 0; i < contour.size(); ++i) {
    addWall(frame, contour[i], contour[(i + 1) % contour.size()], from, to);
  }
}

void FacetedSolid::addBand(const Frame& frame, const Profile2D::Contour& lower, double from,
                           const Profile2D::Contour& upper, double to) {
  if (lower.size() != upper.size()) {
    throw GeometryError::invalidParameter("mesh", "contours de tailles différentes.");
  }
  const std::size_t n = lower.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const std::uint32_t a0 = vertex(frame, lower[i], from);
    const std::uint32_t b0 = vertex(frame, lower[j], from);
    const std::uint32_t b1 = vertex(frame, upper[j], to);
    const std::uint32_t a1 = vertex(frame, upper[i], to);
    triangles_.push_back({a0, b0, b1});
    triangles_.push_back({a0, b1, a1});
  }
}

void FacetedSolid::addWalls(const Frame& frame, const Profile2D& region, double from, double to) {
  for (const Profile2D::Contour& contour : region.contours) {
    addWalls(frame, contour, from, to);
  }
}

void FacetedSolid::addStandingPrism(const Frame& frame, const Profile2D& region, double from, double to) {
  addWalls(frame, region, from, to);
  addFace(frame, region, to, true);
}

Profile2D FacetedSolid::reversed(const Profile2D& region) {
  Profile2D turned = region;
  for (Profile2D::Contour& contour : turned.contours) {
    std::reverse(contour.begin(), contour.end());
  }
  return turned;
}

Profile2D FacetedSolid::joined(const std::vector<Profile2D>& regions) {
  Profile2D all;
  for (const Profile2D& region : regions) {
    all.contours.insert(all.contours.end(), region.contours.begin(), region.contours.end());
  }
  return all;
}

Solid FacetedSolid::solid() const {
  // Each directed edge once, and its reverse once: a closed, consistently wound surface without
  // T-junctions, which the mesh library would otherwise take apart silently or refuse.
  std::unordered_map<std::uint64_t, int> edges;
  edges.reserve(3 * triangles_.size());
  const auto key = [](std::uint32_t from, std::uint32_t to) { return (std::uint64_t{from} << 32) | to; };
  for (const Solid::Triangle& t : triangles_) {
    for (std::size_t k = 0; k < 3; ++k) {
      if (++edges[key(t[k], t[(k + 1) % 3])] > 1) {
        throw GeometryError::invalidParameter("mesh", "surface non fermée.");
      }
    }
  }
  for (const auto& [edge, count] : edges) {
    const auto from = static_cast<std::uint32_t>(edge >> 32);
    const auto to = static_cast<std::uint32_t>(edge & 0xffffffffU);
    if (edges.find(key(to, from)) == edges.end()) {
      throw GeometryError::invalidParameter("mesh", "surface non fermée.");
    }
  }
  return Solid::fromTriangles(vertices_, triangles_);
}

}  // namespace zelto
