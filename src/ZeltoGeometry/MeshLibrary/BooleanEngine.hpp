#pragma once

// The mesh Booleans behind the lazy solid nodes: one batch of operands in, one solid out.

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

namespace zelto::meshlib {

// Exact coordinates of a mesh's vertices, kept by results whose rounded mesh would cross itself,
// so that chained operations never start from a broken surface.
struct ExactCoordinates;

// A mesh that cannot stand for a closed solid, or a Boolean the library cannot represent.
struct MeshRefusal {};

struct BooleanOperand {
  const TriangleMesh* mesh = nullptr;
  MeshBox box;
  std::shared_ptr<const ExactCoordinates> exact;
  // Known not to cross itself (in its exact coordinates when it has them): corefinement need not
  // check it. Any operand without it makes corefinement check the faces near the cuts.
  bool crossingFree = false;
  // No vertex of it can go within rounding (see FlatVertexRemoval::runWithinRounding): a result
  // made from it need only be thinned where it changed.
  bool thinned = false;
  // None of its parts bounds nothing (see InsideOutParts): a result made from it need only be looked
  // at where the other operands lie.
  bool partsBound = false;
};

struct BooleanOutcome {
  SolidResult result;
  std::shared_ptr<const ExactCoordinates> exact;  // parallel to result.mesh.vertices, when kept
  bool crossingFree = false;
  bool thinned = false;     // as for BooleanOperand
  bool partsBound = false;  // every part of the result bounds something (see InsideOutParts)
};

// Whether a result drops the vertices that carry no shape (see FlatVertexRemoval) or keeps every
// vertex, as parts that are joined again along their shared vertices must.
enum class ResultVertices { lean, all };

// Whether corefinement may take the operands without checking them for crossings.
inline bool allCrossingFree(const std::vector<const BooleanOperand*>& operands) {
  return std::all_of(operands.begin(), operands.end(),
                     [](const BooleanOperand* operand) { return operand->crossingFree; });
}

// Whether any operand only exists exactly, as results whose rounding failed do.
inline bool anyExact(const std::vector<const BooleanOperand*>& operands) {
  return std::any_of(operands.begin(), operands.end(),
                     [](const BooleanOperand* operand) { return operand->exact != nullptr; });
}

class BooleanEngine {
 public:
  // The Boolean of all operands at once; for subtract, the first minus all the others. Operands
  // must be closed, outward-oriented meshes. A refusal comes back as status 11; exceptions other
  // than the library's own refusals pass through.
  static BooleanOutcome evaluate(BooleanOperation operation, const std::vector<BooleanOperand>& operands,
                                 ResultVertices vertices = ResultVertices::lean);

  // The part of the mesh where normal·p >= offset·|normal| (the normal is normalised). A zero
  // normal keeps everything when the offset is at most zero and nothing otherwise; non-finite
  // arguments give status 11.
  static SolidResult trim(const TriangleMesh& mesh, const std::array<double, 3>& normal, double offset);
};

}  // namespace zelto::meshlib
