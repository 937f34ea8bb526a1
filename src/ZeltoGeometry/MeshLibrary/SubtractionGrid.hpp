#pragma once

// A subtraction with many cutters, cut into a grid of parts along planes that pass between the
// cutters. The parts share nothing, so they are subtracted in parallel and joined again along
// the same planes: corefinement of one large face against hundreds of cutters is slow, grows
// faster than the number of cutters, and runs on a single thread.

#include <functional>
#include <optional>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"

namespace zelto::meshlib {

class SubtractionGrid {
 public:
  // The subtraction of one part: its base first, then the cutters that reach into it. It keeps
  // every vertex (ResultVertices::all): the parts are joined along the vertices they share. May
  // throw MeshRefusal.
  using PartSubtraction = std::function<BooleanOutcome(const std::vector<const BooleanOperand*>&)>;

  // The base (first operand) minus all the others, or none when no plane passes between the
  // cutters, when a part fails or keeps exact coordinates, or when the joined result is not
  // sound along the cuts. Operands must carry no exact coordinates.
  static std::optional<BooleanOutcome> subtract(const std::vector<const BooleanOperand*>& operands,
                                                const PartSubtraction& subtractPart);

  // Fewer cutters than this are subtracted in one piece.
  static constexpr std::size_t minimumCutters = 8;
};

}  // namespace zelto::meshlib
