#pragma once

#include <optional>
#include <utility>

#include "ZeltoGeometry/BoundingBox.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The printer's bed in the model's XY plane, in millimetres, centred under the part rather than at
// the origin. Nothing is checked: a zero width gives a bed without extent in x, a negative one
// swaps the corners' roles.
struct PrintBed {
  std::pair<double, double> minimum;  // (x, y) of the corner with the smaller coordinates
  std::pair<double, double> maximum;  // (x, y) of the corner with the larger coordinates

  // Centred on the middle of `around` in x and y (its z plays no part), or on the origin.
  PrintBed(Millimeters width, Millimeters depth, const std::optional<BoundingBox>& around = std::nullopt);

  friend bool operator==(const PrintBed&, const PrintBed&) = default;
};

}  // namespace zelto
