#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"

namespace zelto {

// The dimension most drawings are made of: `count` like features measured in one view, showing the
// value of `parameter`, neither spanning the repeats nor measured from a round feature's axis, and
// without a suffix.
inline FunctionalDimension featureDimension(Vector3D from, Vector3D to, FunctionalDimension::Axis axis,
                                            FunctionalDimension::View view, std::string parameter,
                                            std::optional<FunctionalDimension::Symbol> symbol = std::nullopt,
                                            std::int64_t count = 1) {
  return FunctionalDimension(from, to, axis, {view}, count, false, std::move(parameter), false, false, false, symbol,
                             std::nullopt);
}

}  // namespace zelto
