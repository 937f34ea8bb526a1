#pragma once

// A cheap proof that a loft's mesh cannot cross itself, read from its shape alone. The lofts (feet,
// chamfers, cavities) and their moved copies would otherwise each go through the general crossing
// check the first time a Boolean takes them, which costs far more than building them.
//
// The meshes it recognises are stacks of rings: ringCount rings of ringSize points, ring after ring,
// every ring at its own height, strictly rising; each pair of neighbouring rings joined point to
// point by the triangles (a[p], a[p+1], b[p+1]) and (a[p], b[p+1], b[p]), listed first, ring pair
// by ring pair; the bottom and top rings closed by caps. Such a stack is free of crossings when:
// - between two neighbouring rings, some vertical line lies strictly inside every cross-section
//   (each cross-section is then star-shaped about it, so it is a simple polygon), which holds at
//   every height in between when it holds at both rings for every triangle: the signs are linear in
//   the height;
// - the rings wind once about that line;
// - each cap tiles its ring: every cap triangle faces the cap's way (no flat or turned-over one)
//   and the caps' edges pair up except along the ring.
// Every sign is exact, read from the doubles as they are, so a copy moved by any amount is judged
// on its own rounded coordinates.

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class RingStackCheck {
 public:
  // True when the mesh is such a stack and so free of crossings; false says nothing about other
  // meshes, which need the general check. Linear in the mesh's size.
  static bool provesFreeOfCrossings(const TriangleMesh& mesh);
};

}  // namespace zelto::meshlib
