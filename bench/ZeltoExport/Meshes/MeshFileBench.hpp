#pragma once

// Meshes for the mesh-file benchmarks.

#include <cmath>
#include <cstdint>

#include "ZeltoGeometry/Mesh.hpp"

namespace zelto::bench {

// A wavy closed-free sheet of 2 × n × n triangles over 200 × 200 mm, with coordinates that use all
// four decimals, as a finely meshed part does.
inline Mesh wavySheet(std::uint32_t n) {
  Mesh mesh;
  mesh.vertices.reserve(std::size_t(n + 1) * (n + 1));
  for (std::uint32_t j = 0; j <= n; ++j) {
    for (std::uint32_t i = 0; i <= n; ++i) {
      const float x = 200.0f * float(i) / float(n), y = 200.0f * float(j) / float(n);
      mesh.vertices.push_back({x, y, 3.0f + std::sin(x * 0.37f) * std::cos(y * 0.23f)});
    }
  }
  mesh.triangles.reserve(std::size_t(2) * n * n);
  for (std::uint32_t j = 0; j < n; ++j) {
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      mesh.triangles.push_back({a, b, d});
      mesh.triangles.push_back({a, d, c});
    }
  }
  return mesh;
}

}  // namespace zelto::bench
