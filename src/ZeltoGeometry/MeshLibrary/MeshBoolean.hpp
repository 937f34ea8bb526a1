#pragma once

// The Boolean core on flat arrays of doubles. Each decision is an exact sign of the double inputs,
// with every operand after the first moved by an infinitely small step (see PerturbedPredicates),
// so that no configuration is ever undecided:
// - the triangle pairs whose boxes touch are found by a sweep;
// - each edge of one operand is tested against each nearby face of the other; a crossing is one
//   new vertex, shared by every face that meets it;
// - whether a vertex lies inside the other operand spreads along the edges, flipping at each
//   crossing, from one vertex per connected part whose side a ray decides;
// - each cut face is split along its crossing segments into pieces, the pieces the operation keeps
//   are triangulated, and the kept faces and pieces are assembled over the kept and new vertices.
// New vertices are rounded once, where they are made; nothing exact outlives the call. The core
// reports what it cannot handle instead of guessing; the caller then takes the slower exact path.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ZeltoGeometry/BooleanOperation.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

enum class MeshBooleanFailure {
  none,
  // An operand that is not a closed, consistently oriented manifold of finite, bounded points.
  invalidOperand,
  // A face whose corners lie on one line: no side of it can be decided.
  degenerateFace,
  // The crossings do not close up into loops (some step disagreed with another).
  inconsistentCrossings,
  // A piece of a cut face could not be triangulated.
  triangulation,
  // Operands that touch exactly where the second cannot grow or shrink as a whole (a face plane
  // that does not show its outside to the part's centre), or whose contact leaves distinct
  // vertices at one place, flat triangles other than caps (see FlatCaps) or pieces without area
  // that could not be taken out.
  touchingContact,
};

struct MeshBooleanOutcome {
  TriangleMesh mesh;
  MeshBooleanFailure failure = MeshBooleanFailure::none;
  // The vertices made where the operands' surfaces cross, rounded to doubles, and the kept corners
  // around crossings that rounded away with no vertex of their own or that split a face as a flat
  // cap went: only around them can rounding have made the surface touch or cross itself, which the
  // caller checks (the core does not).
  std::vector<std::uint32_t> newVertices;
  // Where a proven operand was given: the mesh's vertices near changes from it (see
  // MeshChanges::near).
  std::optional<std::vector<std::uint32_t>> nearChanges;
  // How many steps of `evaluate` were taken moved apart (see MeshBoolean::StepApart).
  std::size_t stepsApart = 0;
  // Where the operands touched: the second could not grow or shrink as a whole, a part of it being
  // star-shaped about no point that could be found. Moved apart about such points, it fails alike.
  bool secondCannotScale = false;
};

class MeshBoolean {
 public:
  // The Boolean of two closed, outward-oriented meshes; for `subtract`, first minus second.
  // `proven`, where it is one of the operands, is known to be a closed, consistently oriented
  // manifold of proper triangles and points within range (a result of the core, as each later step
  // of `evaluate` takes): where it is the one that stays, only its faces near the other operand are
  // filed, and it is not checked. A small operand meeting a large one then costs little more than
  // the copy of the large one's untouched faces.
  static MeshBooleanOutcome combine(BooleanOperation operation, const TriangleMesh& first, const TriangleMesh& second,
                                    const TriangleMesh* proven = nullptr);

  // A step of `evaluate` moved apart from what it meets, its `attempt`-th time, or nothing where
  // there is no further way: an operand scaled by a hair, so that a contact of the operands finer
  // than rounding becomes an overlap or a gap.
  using StepApart = std::function<std::optional<TriangleMesh>(const TriangleMesh& step, int attempt)>;

  // The Boolean of all operands; for `subtract`, the first minus all the others. Operands of a
  // union or cutters whose boxes are apart are taken together as one mesh, so a plate with a
  // hundred separate holes costs one pass. `proven` as for `combine`.
  // With `apart`, a step of several that the core cannot lay out (a contact it cannot take in
  // doubles, a piece it cannot triangulate, crossings that do not close) is taken again moved
  // apart, rather than the whole call failing after the steps before it were made.
  static MeshBooleanOutcome evaluate(BooleanOperation operation, const std::vector<const TriangleMesh*>& operands,
                                     const TriangleMesh* proven = nullptr, const StepApart* apart = nullptr);
};

}  // namespace zelto::meshlib
