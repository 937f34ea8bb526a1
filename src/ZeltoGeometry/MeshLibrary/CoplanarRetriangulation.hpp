#pragma once

// Re-triangulation of the flat faces a Boolean just cut. A cut face is triangulated piece by piece,
// and ear cutting leaves long thin triangles: the next cutter crosses many of them, every crossing
// adds a vertex to its rim, and a plate drilled one hole at a time grew several times the
// triangles of the same plate drilled in one batch. Two steps keep it lean:
// - a made vertex on the straight crease between a face across an axis and faces of one other
//   plane (where a rim crossed a side of an earlier face, or a wall's diagonal) carries no shape
//   and is collapsed onto a neighbour along the crease; it lies a rounding error off that line,
//   and the surface moves by no more;
// - edges between faces in one axis plane are flipped towards the Delaunay triangulation, so the
//   triangles stay short and a later cut meets few of them.
//
// Only faces across an axis (all corners sharing one coordinate exactly) are flipped or changed
// on the flat side of a crease: there two faces are in one plane exactly, and every face that
// changes keeps its turn, decided by exact signs, so nothing folds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class CoplanarRetriangulation {
 public:
  // Collapses the listed vertices that lie on straight creases, then flips edges between flat
  // faces from those around the listed vertices on, until no flip makes the triangles rounder;
  // returns how many collapses and flips were made. The mesh drops the collapsed vertices and
  // their faces, and `vertices` is renumbered to match; it gains a corner of each face that flips
  // changed where none was listed, so that every face that changed has a listed corner. The mesh
  // must be a closed manifold; a mesh with a corner index out of range is left alone. At most four
  // flips per listed vertex are made.
  static std::size_t around(TriangleMesh& mesh, std::vector<std::uint32_t>& vertices);
};

}  // namespace zelto::meshlib
