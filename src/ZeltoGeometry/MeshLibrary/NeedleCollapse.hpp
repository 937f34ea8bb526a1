#pragma once

// Removal of needles: triangles a few hundred-thousandths of a millimetre high over their longest
// side. Booleans leave a few where a cut passes within rounding of a vertex or along an edge of the
// other operand; a slicer drops or mends them, and a normal taken from one points anywhere, so that
// the print check's rays find walls that are not there.
//
// A needle whose lowest corner lies within the height bound of another corner loses that short
// side: the corner is collapsed onto its neighbour. Any other needle has its lowest corner next to
// the long side: that side is flipped with the face beyond it, which the corner then splits in two,
// unless that leaves a needle; where the face beyond turns away (the needle lies across a crease),
// one of the needle's sides is collapsed after all. A change is made only when the surface stays a
// closed oriented manifold, every face it touches keeps its facing, and the volume moves by no more
// than a millionth of the whole, all changes together.

#include <cstddef>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class NeedleCollapse {
 public:
  // Triangles lower than this over their longest side are needles. Meshes leave the kernel with
  // single precision corners, which rounding moves by up to 8e-6 mm on a part 256 mm across: what
  // is 4e-5 high here stays above 1e-5 there.
  static constexpr double lowestHeight = 4e-5;

  // Removes needles until none is left or none can go, and drops the vertices no face uses any
  // more, keeping the order of the others; returns how many changes were made. The mesh must be
  // closed and oriented; one with a corner index out of range or a face with a repeated corner is
  // left alone.
  static std::size_t run(TriangleMesh& mesh);

  // Whether any face of a well-formed mesh is a needle: a look at each face, without the work of
  // `run`.
  static bool hasNeedle(const TriangleMesh& mesh);
};

}  // namespace zelto::meshlib
