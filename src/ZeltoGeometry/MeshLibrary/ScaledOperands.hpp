#pragma once

// The operands of a Boolean with all but one scaled by a hair, far below print resolution: pieces
// that are added or cut grow, those intersected shrink, so that an exact contact becomes an overlap
// (joined, or cut through) or, for an intersection, a gap (nothing in common), as the contact would
// be read. The one kept is a subtraction's base, or the largest operand: scaling rounds the points
// of what it moves, and each moved operand is checked for crossings again, which costs least on the
// small pieces.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoGeometry/BooleanOperation.hpp"
#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"

namespace zelto::meshlib {

class ScaledOperands {
 public:
  // About what each moved operand is scaled. Scaling moves a face outward only where its plane
  // shows its outside to the point: about the centre of its box, the inner faces of a channel or a
  // pocket move inward and a contact there stays unresolved or opens a film. About a point each of
  // its parts is star-shaped about, every face moves outward.
  enum class About { boxCentre, starCentres };

  // How far the surfaces move, in millimetres: a hair, and ten hairs where a hair was not enough.
  // A hundred (1e-5 mm) is still far below anything a printer draws.
  static constexpr double hair = 1e-7;
  static constexpr double tenHairs = 10 * hair;
  static constexpr double hundredHairs = 100 * hair;
  ScaledOperands(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands, About about,
                 double amount = hair);

  // The operand kept as it is: a subtraction's base, or the one with the most triangles.
  static std::size_t keptOf(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands);

  // One moved operand, `mesh` with its box `box`, scaled as the constructor scales it; nothing
  // where a part of it is star-shaped about no point that could be found.
  static std::optional<TriangleMesh> scaled(const TriangleMesh& mesh, const MeshBox& box, BooleanOperation operation,
                                            About about, double amount);
  ScaledOperands(const ScaledOperands&) = delete;
  ScaledOperands& operator=(const ScaledOperands&) = delete;

  // False where a part of a moved operand is star-shaped about no point that could be found: its
  // operands are then not to be used.
  bool complete() const { return complete_; }
  const std::vector<BooleanOperand>& operands() const { return operands_; }

 private:
  std::vector<TriangleMesh> meshes_;
  std::vector<BooleanOperand> operands_;
  bool complete_ = true;
};

}  // namespace zelto::meshlib
