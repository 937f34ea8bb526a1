#pragma once

// Meshes as slicers read them: STL keeps positions only, so vertices with equal coordinates are one
// vertex there, and a triangle whose corners end up on one line covers nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "ZeltoGeometry/Mesh.hpp"

namespace zelto {

// For every vertex, the index of the first vertex with the same coordinates (-0 and +0 alike; a NaN
// coordinate matches nothing).
std::vector<std::uint32_t> weldedVertexIndices(const std::vector<std::array<float, 3>>& vertices);

// Whether the triangle's corners lie on one line, as seen from their single-precision positions.
bool isZeroAreaTriangle(const std::array<float, 3>& a, const std::array<float, 3>& b, const std::array<float, 3>& c);

// The mesh with equal positions merged into one vertex (unused vertices dropped, the others in
// their order) and without zero-area triangles: a triangle that lost a corner to the merge goes, a
// back-to-back pair of triangles on the same corners goes, and a flat sliver gives its long edge to
// the triangle beyond it (an edge flip, which changes no surface). Every index must be in range.
Mesh weldedMesh(const Mesh& mesh);

}  // namespace zelto
