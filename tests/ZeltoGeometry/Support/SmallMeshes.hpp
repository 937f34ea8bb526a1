#pragma once

// Small closed meshes whose measures are known by heart.

#include <cstdint>

#include "ZeltoGeometry/Mesh.hpp"

namespace zelto::testing {

// The unit corner tetrahedron, wound outward (volume 1/6).
inline Mesh tetrahedron() {
  return Mesh{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}};
}

// An axis-aligned cube wound outward; vertex i has x = bit 0, y = bit 1, z = bit 2.
inline Mesh cube(float x, float y, float z, float size) {
  Mesh mesh;
  for (std::uint32_t index = 0; index < 8; ++index) {
    mesh.vertices.push_back({x + (index & 1 ? size : 0), y + (index & 2 ? size : 0), z + (index & 4 ? size : 0)});
  }
  mesh.triangles = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 5}, {0, 5, 4},
                    {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  return mesh;
}

}  // namespace zelto::testing
