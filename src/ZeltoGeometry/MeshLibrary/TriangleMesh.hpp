#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zelto::meshlib {

// The adapter's own solid representation: a closed, outward-oriented triangle mesh in double
// precision. An empty solid has no triangles.
struct TriangleMesh {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<std::uint32_t, 3>> triangles;
};

}  // namespace zelto::meshlib
