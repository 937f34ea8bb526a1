#pragma once

// The sound pass of a Boolean batch: corefinement with exact constructions, used where the fast
// pass cannot be trusted. Operands that touch along an edge or at a point are moved apart by a
// tiny scaling when the library cannot represent their contact.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"

namespace zelto::meshlib {

class ExactBooleanPass {
 public:
  struct Result {
    TriangleMesh mesh;  // rounded
    std::shared_ptr<const ExactCoordinates> exact;
    std::vector<std::uint32_t> roundedVertices;  // those whose exact position is not a double
    bool crossingFree = false;                   // in exact coordinates; no contact left unparted
  };

  // Throws MeshRefusal when no closed result can be made.
  static Result run(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands);

  static std::optional<TriangleMesh> trim(const TriangleMesh& mesh, const std::array<double, 3>& unitNormal,
                                          double offset);
};

}  // namespace zelto::meshlib
