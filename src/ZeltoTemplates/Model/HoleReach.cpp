#include "ZeltoTemplates/Model/HoleReach.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "ZeltoTemplates/Model/RoundHole.hpp"

namespace zelto {

Millimeters holeReach(Millimeters diameter, const PrintProfile& profile) {
  const Millimeters radius = (diameter + profile.holeCompensation) / 2;
  if (!profile.polyholes || !(radius > Millimeters::zero) || !std::isfinite(radius.value)) {
    return radius;
  }
  const std::int64_t sides = polyholeSides(radius);
  return radius / std::cos(std::numbers::pi / static_cast<double>(sides));
}

}  // namespace zelto
