#pragma once

// Small mesh builders and checks for the adapter's tests: independent of the adapter's own
// primitives so that Booleans can be checked against closed forms.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/MeshChecks.hpp"

namespace zelto::meshlib::testing {

using Point = std::array<double, 3>;

struct SolidDeleter {
  void operator()(zb_solid* solid) const { delete solid; }
};
using SolidPointer = std::unique_ptr<zb_solid, SolidDeleter>;

inline TriangleMesh boxMesh(Point low, Point high) {
  TriangleMesh mesh;
  for (int i = 0; i < 8; ++i) {
    mesh.vertices.push_back({(i & 1) ? high[0] : low[0], (i & 2) ? high[1] : low[1], (i & 4) ? high[2] : low[2]});
  }
  mesh.triangles = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                    {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  return mesh;
}

// Both meshes as one, the second's vertices numbered after the first's.
inline TriangleMesh joinedMeshes(TriangleMesh first, const TriangleMesh& second) {
  const auto offset = static_cast<std::uint32_t>(first.vertices.size());
  first.vertices.insert(first.vertices.end(), second.vertices.begin(), second.vertices.end());
  for (const auto& t : second.triangles) first.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
  return first;
}

// A prism over a convex outline (counter-clockwise in x, y, placed at base's height), its caps fanned
// from base and the point `height` above it.
inline TriangleMesh prismMesh(const std::vector<std::array<double, 2>>& outline, Point base, double height) {
  TriangleMesh mesh;
  const auto n = static_cast<std::uint32_t>(outline.size());
  for (int level = 0; level < 2; ++level) {
    for (const auto& p : outline) mesh.vertices.push_back({p[0], p[1], base[2] + level * height});
  }
  mesh.vertices.push_back({base[0], base[1], base[2]});
  mesh.vertices.push_back({base[0], base[1], base[2] + height});
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t j = (i + 1) % n;
    mesh.triangles.push_back({i, j, n + j});
    mesh.triangles.push_back({i, n + j, n + i});
    mesh.triangles.push_back({2 * n, j, i});
    mesh.triangles.push_back({2 * n + 1, n + i, n + j});
  }
  return mesh;
}

// A prism over a regular polygon of the given radius, axis along z.
inline TriangleMesh cylinderMesh(Point base, double radius, double height, int segments) {
  std::vector<std::array<double, 2>> outline;
  for (int i = 0; i < segments; ++i) {
    const double angle = 2 * std::numbers::pi * i / segments;
    outline.push_back({base[0] + radius * std::cos(angle), base[1] + radius * std::sin(angle)});
  }
  return prismMesh(outline, base, height);
}

// A latitude-longitude sphere with `segments` meridians and segments / 2 bands.
inline TriangleMesh sphereMesh(Point centre, double radius, int segments) {
  TriangleMesh mesh;
  const int bands = segments / 2;
  mesh.vertices.push_back({centre[0], centre[1], centre[2] - radius});
  for (int b = 1; b < bands; ++b) {
    const double polar = std::numbers::pi * b / bands;
    for (int i = 0; i < segments; ++i) {
      const double angle = 2 * std::numbers::pi * i / segments;
      mesh.vertices.push_back({centre[0] + radius * std::sin(polar) * std::cos(angle),
                               centre[1] + radius * std::sin(polar) * std::sin(angle),
                               centre[2] - radius * std::cos(polar)});
    }
  }
  mesh.vertices.push_back({centre[0], centre[1], centre[2] + radius});
  const auto n = static_cast<std::uint32_t>(segments);
  const auto ring = [n](int b, std::uint32_t i) { return 1 + static_cast<std::uint32_t>(b - 1) * n + i % n; };
  const auto top = static_cast<std::uint32_t>(mesh.vertices.size() - 1);
  for (std::uint32_t i = 0; i < n; ++i) {
    mesh.triangles.push_back({0, ring(1, i + 1), ring(1, i)});
    for (int b = 1; b + 1 < bands; ++b) {
      mesh.triangles.push_back({ring(b, i), ring(b, i + 1), ring(b + 1, i + 1)});
      mesh.triangles.push_back({ring(b, i), ring(b + 1, i + 1), ring(b + 1, i)});
    }
    mesh.triangles.push_back({top, ring(bands - 1, i), ring(bands - 1, i + 1)});
  }
  return mesh;
}

inline SolidPointer solidOf(TriangleMesh mesh) { return SolidPointer(newSolid(std::move(mesh))); }

// A closed manifold, or nothing at all: what a Boolean may rightly give.
inline bool isClosedOrEmpty(const TriangleMesh& mesh) { return mesh.triangles.empty() || isClosedManifold(mesh); }

inline double signedVolume(const zb_solid* solid) { return signedVolume(resultOf(*solid).mesh); }

// The height of the lowest triangle over its longest side: a needle's is near nothing, and one
// whose corners lie on one line within rounding has a normal that rounds to nothing.
inline double lowestHeight(const TriangleMesh& mesh) {
  double lowest = HUGE_VAL;
  for (const auto& t : mesh.triangles) {
    const Point& a = mesh.vertices[t[0]];
    const Point& b = mesh.vertices[t[1]];
    const Point& c = mesh.vertices[t[2]];
    const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Point w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const Point n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double longest = std::max({std::hypot(u[0], u[1], u[2]), std::hypot(w[0], w[1], w[2]),
                                     std::hypot(c[0] - b[0], c[1] - b[1], c[2] - b[2])});
    lowest = std::min(lowest, std::hypot(n[0], n[1], n[2]) / longest);
  }
  return lowest;
}

}  // namespace zelto::meshlib::testing
