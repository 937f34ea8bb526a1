#pragma once

// Small closed meshes with known measures, shared by the measure tool's tests and benchmark.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "ZeltoGeometry/Mesh.hpp"

namespace zelto::measureMeshes {

// A closed cube of 12 triangles, wound outwards, from the origin to (size, size, size).
inline Mesh cube(float size) {
  Mesh mesh;
  for (int corner = 0; corner < 8; ++corner) {
    mesh.vertices.push_back({(corner & 1) ? size : 0.0f, (corner & 2) ? size : 0.0f, (corner & 4) ? size : 0.0f});
  }
  mesh.triangles = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                    {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  return mesh;
}

// Adds a closed plate `thickness` thick with a round hole of `facets` wall facets and radius
// `radius` through its middle, centred on (x, y). The outline is a square of side 2 × `half`, cut
// at the hole's angles, so its rim is no circle. The plate's vertices come in four rings of
// `facets` each, after those already there: bottom rim, top rim, bottom outline, top outline.
inline void addPlateWithHole(Mesh& mesh, int facets, float radius, float half, float thickness, double x = 0,
                             double y = 0) {
  const auto n = static_cast<std::uint32_t>(facets);
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int ring = 0; ring < 4; ++ring) {
    const float z = (ring % 2 == 0) ? 0.0f : thickness;
    for (int index = 0; index < facets; ++index) {
      const double angle = 2 * std::numbers::pi * index / facets;
      const double c = std::cos(angle);
      const double s = std::sin(angle);
      const double scale = ring < 2 ? radius : half / std::max(std::abs(c), std::abs(s));
      mesh.vertices.push_back({static_cast<float>(x + c * scale), static_cast<float>(y + s * scale), z});
    }
  }
  const auto at = [base, n](std::uint32_t ring, std::uint32_t index) { return base + ring * n + index % n; };
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t j = i + 1;
    // Hole wall, facing the axis.
    mesh.triangles.push_back({at(0, i), at(1, i), at(0, j)});
    mesh.triangles.push_back({at(0, j), at(1, i), at(1, j)});
    // Outline wall, facing out.
    mesh.triangles.push_back({at(2, i), at(2, j), at(3, i)});
    mesh.triangles.push_back({at(2, j), at(3, j), at(3, i)});
    // Top, facing up.
    mesh.triangles.push_back({at(1, i), at(3, i), at(1, j)});
    mesh.triangles.push_back({at(1, j), at(3, i), at(3, j)});
    // Bottom, facing down.
    mesh.triangles.push_back({at(0, i), at(0, j), at(2, i)});
    mesh.triangles.push_back({at(0, j), at(2, j), at(2, i)});
  }
}

// One such plate centred on the origin: bottom rim vertices come first, 0 … facets − 1.
inline Mesh plateWithHole(int facets, float radius, float half, float thickness) {
  Mesh mesh;
  addPlateWithHole(mesh, facets, radius, half, thickness);
  return mesh;
}

}  // namespace zelto::measureMeshes
