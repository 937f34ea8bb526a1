#pragma once

// The fast pass of a Boolean batch: corefinement with exact predicates and rounded constructions.
// Its results are trusted only where rounding cannot have broken them.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"

namespace zelto::meshlib {

class InexactBooleanPass {
 public:
  // The batch's result, or nothing when a step gave a surface that is not a clean closed one
  // (touching operands, rounding that made it cross itself): the exact pass decides then. Throws
  // MeshRefusal for operands that are not closed solids.
  static std::optional<TriangleMesh> run(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands,
                                         ResultVertices vertices);

  // Takes the rounding of an exact result (`rounded`: the vertices rounding moved) as the result
  // where it stands for the same closed surface: faces that rounding collapsed are mended (edges
  // it left of no length are welded where mending cannot collapse them; where mending moved a
  // vertex farther than a rounding step and something crosses, it is tried again within a step),
  // and nothing may cross around any vertex that moved. False, and the mesh unchanged, otherwise.
  static bool roundSoundly(TriangleMesh& mesh, const std::vector<std::uint32_t>& rounded, ResultVertices vertices);

  // True when the mesh does not cross itself near the given vertices (those moved by rounding).
  static bool isSoundAround(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices);

  // True when no two faces of the mesh meet other than along their shared edges and vertices.
  static bool isFreeOfCrossings(const TriangleMesh& mesh);

  // The part of the mesh on the side of the unit normal where n·p >= offset, or nothing when the
  // rounded cut cannot be trusted.
  static std::optional<TriangleMesh> trim(const TriangleMesh& mesh, const std::array<double, 3>& unitNormal,
                                          double offset);
};

}  // namespace zelto::meshlib
