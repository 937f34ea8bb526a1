#pragma once

// Re-triangulation of the flat faces a Boolean just cut. A cut face is triangulated piece by piece,
// and ear cutting leaves long thin triangles: the next cutter crosses many of them, every crossing
// adds a vertex to its rim, and a plate drilled one hole at a time grows several times the
// triangles of the same plate drilled in one batch. Flipping edges towards the Delaunay
// triangulation of each plane keeps the triangles short, so a later cut meets few of them.
//
// Only faces across an axis (all corners sharing one coordinate exactly) take part: there two
// faces are in one plane exactly, and the flipped pair covers exactly what the old pair covered,
// decided by exact signs, so the surface does not move and cannot cross itself where it did not.
// The triangle count and the vertices do not change.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class CoplanarRetriangulation {
 public:
  // Flips edges between flat faces near `vertices` (the faces around them and two rings beyond)
  // until no flip makes the triangles rounder; returns how many were made. The mesh must be a
  // closed manifold; the work is bounded by the size of that neighbourhood.
  static std::size_t around(TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices);
};

}  // namespace zelto::meshlib
