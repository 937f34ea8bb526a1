#pragma once

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"

namespace zelto::meshlib {

// Coordinates of one operand of a Boolean that lie a few rounding steps from a coordinate of an
// earlier operand, moved onto it axis by axis. Faces meant to be flush but computed a rounding
// step apart (a window whose top comes out as 8.799999999999999 in a plate 8.8 high) then meet
// exactly, instead of leaving a film a few femtometres thick. A value with a neighbour that close
// in its own operand stays, so no operand loses a feature of its own.
class FlushCoordinates {
 public:
  // Operands that carry exact coordinates keep them and take no part.
  explicit FlushCoordinates(const std::vector<const BooleanOperand*>& operands);

  std::array<double, 3> operator()(const BooleanOperand* operand, const std::array<double, 3>& point) const;

 private:
  using Moves = std::vector<std::pair<double, double>>;  // value and where it goes, by value

  std::map<const BooleanOperand*, std::array<Moves, 3>> moves_;
};

}  // namespace zelto::meshlib
