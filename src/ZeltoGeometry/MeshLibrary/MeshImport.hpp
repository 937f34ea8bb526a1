#pragma once

// Turning a caller's indexed triangle mesh into a solid.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

namespace zelto::meshlib {

enum class Welding {
  none,
  // Joins vertices within a single-precision tolerance of each other along open edges, so that a
  // mesh whose shared vertices were duplicated (as in a triangle soup) becomes closed.
  openEdges,
};

// Checks and builds the solid. Statuses, in the order they are checked: an index out of range
// statusVertexOutOfBounds, a non-finite vertex statusNonFiniteVertex, a surface that is not closed,
// consistently oriented and edge-manifold statusNotManifold. Vertices where several sheets touch are
// split so that each sheet has its own; vertices no triangle uses are dropped. No triangles at all
// give the empty solid.
SolidResult importMesh(std::vector<std::array<double, 3>> vertices, std::span<const std::uint32_t> triangleIndices,
                       Welding welding);

}  // namespace zelto::meshlib
