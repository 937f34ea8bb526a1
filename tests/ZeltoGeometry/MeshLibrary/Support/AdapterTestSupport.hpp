#pragma once

// Helpers shared by the adapter's tests: owning pointers and a read-back of a solid's mesh.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"

namespace zelto::testing {

struct SolidRelease {
  void operator()(zb_solid* solid) const { zb_release(solid); }
};
using SolidPtr = std::unique_ptr<zb_solid, SolidRelease>;

struct MeshRelease {
  void operator()(zb_mesh* mesh) const { zb_mesh_release(mesh); }
};
using MeshPtr = std::unique_ptr<zb_mesh, MeshRelease>;

struct ReadMesh {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<std::uint32_t> triangles;
  std::size_t vertexCount() const { return vertices.size() / 3; }
  std::size_t triangleCount() const { return triangles.size() / 3; }
};

inline ReadMesh readMesh(const zb_solid* solid) {
  MeshPtr mesh{zb_mesh_create(solid)};
  ReadMesh result;
  if (!mesh) return result;
  result.vertices.resize(3 * static_cast<std::size_t>(zb_mesh_vertex_count(mesh.get())));
  result.triangles.resize(3 * static_cast<std::size_t>(zb_mesh_triangle_count(mesh.get())));
  zb_mesh_copy_vertices(mesh.get(), result.vertices.data());
  zb_mesh_copy_triangles(mesh.get(), result.triangles.data());
  return result;
}

// Every directed edge once, each with its reverse, indices in range, no repeated corner.
inline bool isClosedManifold(const ReadMesh& mesh) {
  if (mesh.triangles.empty()) return false;
  std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    const std::uint32_t* c = &mesh.triangles[3 * t];
    for (int i = 0; i < 3; ++i) {
      if (c[i] >= mesh.vertexCount() || c[i] == c[(i + 1) % 3]) return false;
      if (!edges.emplace(c[i], c[(i + 1) % 3]).second) return false;
    }
  }
  return std::all_of(edges.begin(), edges.end(), [&](const auto& e) { return edges.count({e.second, e.first}) == 1; });
}

inline std::array<double, 6> boxOf(const zb_solid* solid) {
  std::array<double, 6> box{};
  zb_bounding_box(solid, box.data());
  return box;
}

}  // namespace zelto::testing
