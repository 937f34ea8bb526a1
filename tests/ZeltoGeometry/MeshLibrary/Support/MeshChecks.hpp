#pragma once

// Measures of adapter meshes and polygon sets for the tests.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

namespace zelto::meshlib::testing {

// The cross product of a face's sides from its first corner: along its outward normal, as long as
// twice its area.
inline std::array<double, 3> faceNormal(const TriangleMesh& mesh, const std::array<std::uint32_t, 3>& t) {
  const auto& a = mesh.vertices[t[0]];
  const auto& b = mesh.vertices[t[1]];
  const auto& c = mesh.vertices[t[2]];
  const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const std::array<double, 3> v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// Volume by the divergence theorem: positive when the triangles face outward.
inline double signedVolume(const TriangleMesh& mesh) {
  double sum = 0.0;
  for (const auto& t : mesh.triangles) {
    const auto& a = mesh.vertices[t[0]];
    const auto& b = mesh.vertices[t[1]];
    const auto& c = mesh.vertices[t[2]];
    sum += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  return sum / 6.0;
}

// Every directed edge appears once and is matched by its reverse once: a closed, consistently
// oriented surface without non-manifold edges. The long chains check every step, so the edges are
// filed by their first vertex in flat arrays rather than in a tree.
inline bool isClosedManifold(const TriangleMesh& mesh) {
  const std::size_t n = mesh.vertices.size();
  std::vector<std::size_t> start(n + 1, 0);
  for (const auto& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = t[k];
      const std::uint32_t b = t[(k + 1) % 3];
      if (a == b || a >= n || b >= n) return false;
      ++start[a + 1];
    }
  }
  for (std::size_t v = 0; v < n; ++v) start[v + 1] += start[v];
  std::vector<std::uint32_t> ends(start[n]);
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (const auto& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k) ends[next[t[k]]++] = t[(k + 1) % 3];
  }
  const auto from = [&](std::size_t v) { return ends.begin() + static_cast<std::ptrdiff_t>(start[v]); };
  for (std::size_t v = 0; v < n; ++v) {
    std::sort(from(v), from(v + 1));
    if (std::adjacent_find(from(v), from(v + 1)) != from(v + 1)) return false;
  }
  for (std::size_t a = 0; a < n; ++a) {
    for (auto b = from(a); b != from(a + 1); ++b) {
      if (!std::binary_search(from(*b), from(*b + 1), static_cast<std::uint32_t>(a))) return false;
    }
  }
  return !mesh.triangles.empty();
}

// Vertices minus edges plus faces, counting only vertices that triangles use.
inline long eulerCharacteristic(const TriangleMesh& mesh) {
  std::map<std::uint32_t, int> used;
  for (const auto& t : mesh.triangles) {
    for (auto v : t) used[v] = 1;
  }
  const long faces = static_cast<long>(mesh.triangles.size());
  return static_cast<long>(used.size()) - faces * 3 / 2 + faces;
}

struct Bounds {
  std::array<double, 3> min{1e300, 1e300, 1e300};
  std::array<double, 3> max{-1e300, -1e300, -1e300};
};

inline Bounds boundsOf(const TriangleMesh& mesh) {
  Bounds bounds;
  for (const auto& t : mesh.triangles) {
    for (auto v : t) {
      for (int k = 0; k < 3; ++k) {
        bounds.min[k] = std::min(bounds.min[k], mesh.vertices[v][k]);
        bounds.max[k] = std::max(bounds.max[k], mesh.vertices[v][k]);
      }
    }
  }
  return bounds;
}

using Ring = std::vector<std::array<double, 2>>;

// The contours of a polygon set, read through the adapter's accessors.
inline std::vector<Ring> contoursOf(const zb_polygons* polygons) {
  std::vector<Ring> rings;
  for (std::int32_t i = 0; i < zb_polygons_contour_count(polygons); ++i) {
    const auto count = static_cast<std::size_t>(zb_polygons_point_count(polygons, i));
    std::vector<double> flat(2 * count);
    zb_polygons_copy_contour(polygons, i, flat.data());
    Ring ring;
    for (std::size_t k = 0; k < count; ++k) ring.push_back({flat[2 * k], flat[2 * k + 1]});
    rings.push_back(std::move(ring));
  }
  return rings;
}

// Shoelace area: positive for a counter-clockwise ring.
inline double signedArea(const Ring& ring) {
  double sum = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const auto& a = ring[i];
    const auto& b = ring[(i + 1) % ring.size()];
    sum += a[0] * b[1] - b[0] * a[1];
  }
  return sum / 2.0;
}

inline double signedArea(const std::vector<Ring>& rings) {
  double sum = 0.0;
  for (const auto& ring : rings) sum += signedArea(ring);
  return sum;
}

// Owns a solid object for the length of a test.
struct SolidHandle {
  explicit SolidHandle(zb_solid* s) : solid(s) {}
  SolidHandle(const SolidHandle&) = delete;
  SolidHandle& operator=(const SolidHandle&) = delete;
  ~SolidHandle() { zb_release(solid); }
  const TriangleMesh& mesh() const { return resultOf(*solid).mesh; }
  zb_solid* solid;
};

// Owns a polygon set for the length of a test.
struct PolygonsHandle {
  explicit PolygonsHandle(zb_polygons* p) : polygons(p) {}
  PolygonsHandle(const PolygonsHandle&) = delete;
  PolygonsHandle& operator=(const PolygonsHandle&) = delete;
  ~PolygonsHandle() { zb_polygons_release(polygons); }
  zb_polygons* polygons;
};

}  // namespace zelto::meshlib::testing
