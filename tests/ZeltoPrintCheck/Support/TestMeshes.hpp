#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "ZeltoGeometry/Mesh.hpp"

namespace zelto::testing {

// An axis-aligned box from `low` to `high`, 8 vertices and 12 outward-wound triangles (two per
// face, sharing the face's diagonal).
inline Mesh boxMesh(std::array<float, 3> low, std::array<float, 3> high) {
  Mesh mesh;
  for (int corner = 0; corner < 8; ++corner) {
    mesh.vertices.push_back({(corner & 1) != 0 ? high[0] : low[0], (corner & 2) != 0 ? high[1] : low[1],
                             (corner & 4) != 0 ? high[2] : low[2]});
  }
  mesh.triangles = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                    {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  return mesh;
}

// A box of the given size with its low corner at the origin.
inline Mesh boxMesh(float width, float depth, float height) { return boxMesh({0, 0, 0}, {width, depth, height}); }

// The meshes side by side in one mesh, each keeping its own vertices.
inline Mesh joined(std::initializer_list<Mesh> parts) {
  Mesh mesh;
  for (const Mesh& part : parts) {
    const auto offset = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (const auto& triangle : part.triangles) {
      mesh.triangles.push_back({triangle[0] + offset, triangle[1] + offset, triangle[2] + offset});
    }
  }
  return mesh;
}

// Every triangle wound the other way: a closed mesh facing inwards.
inline Mesh flipped(Mesh mesh) {
  for (auto& triangle : mesh.triangles) {
    std::swap(triangle[1], triangle[2]);
  }
  return mesh;
}

}  // namespace zelto::testing
