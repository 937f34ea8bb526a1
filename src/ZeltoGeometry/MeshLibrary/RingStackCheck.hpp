#pragma once

// A cheap proof that a loft's mesh cannot cross itself, read from its shape alone. The lofts (feet,
// chamfers, cavities) and their moved copies would otherwise each go through the general crossing
// check the first time a Boolean takes them, which costs far more than building them.
//
// The meshes it recognises are stacks of rings: ringCount rings of ringSize points, ring after ring,
// every ring at its own height, strictly rising. A ring holds contours, each a run of its points:
// the outer one first, then up to 16 holes turning the other way. Each contour's points on
// neighbouring rings are joined point to point by the triangles (a[p], a[p+1], b[p+1]) and
// (a[p], b[p+1], b[p]), listed first, contour by contour and within a contour ring pair by ring
// pair; the bottom and top rings are closed by caps. Such a stack is free of crossings when:
// - between two neighbouring rings, for each contour some vertical line lies strictly inside every
//   cross-section of its wall (each cross-section is then star-shaped about it, so it is a simple
//   polygon), which holds at every height in between when it holds at both rings for every
//   triangle: the signs are linear in the height;
// - each contour's ring winds once about its line, the holes the other way round;
// - between two neighbouring rings, each hole's wall lies within the rectangle (seen from above)
//   around its points on both rings, as every point of the wall is a convex combination of them;
//   the rectangles lie apart, no triangle of the outer wall meets one, and a point of each lies
//   inside the outer ring: the outer wall's cross-sections then keep every rectangle inside them
//   at every height in between, as they never cross it;
// - or, where two neighbouring rings are the same seen from above (a straight extrusion, such as a
//   gear's outline, whose flanks may lie on lines through any centre), the wall stands upright over
//   the ring: its contours' edges meet only where neighbours share a point, the outer contour and
//   the holes turn opposite ways (read at each one's lowest point), and each hole lies inside the
//   outer contour and outside the other holes;
// - each cap tiles the region between its contours: every cap triangle faces the cap's way (no
//   flat or turned-over one) and the caps' edges pair up except along the contours, which they run
//   once each; the contours wind once about the region and nowhere else, so the caps cover it once.
// Every sign is exact, read from the doubles as they are, so a copy moved by any amount is judged
// on its own rounded coordinates.

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class RingStackCheck {
 public:
  // True when the mesh is such a stack and so free of crossings; false says nothing about other
  // meshes, which need the general check. Linear in the mesh's size and the number of holes (an
  // upright ring's edges are compared within cells of a grid, and a ring whose edges crowd into
  // a few cells is left to the general check).
  static bool provesFreeOfCrossings(const TriangleMesh& mesh);
};

}  // namespace zelto::meshlib
