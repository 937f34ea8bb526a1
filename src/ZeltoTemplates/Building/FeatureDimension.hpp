#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"

namespace zelto {

// A plain dimension, not auxiliary, between two points not on an axis, shown in `views`.
inline FunctionalDimension featureDimension(Vector3D from, Vector3D to, FunctionalDimension::Axis axis,
                                            std::vector<FunctionalDimension::View> views,
                                            std::optional<std::string> parameter, std::int64_t count = 1,
                                            std::optional<FunctionalDimension::Symbol> symbol = std::nullopt) {
  return FunctionalDimension(from, to, axis, std::move(views), count, false, std::move(parameter), false, false, false,
                             symbol, std::nullopt);
}

// The dimension most drawings are made of: `count` like features measured in one view, showing the
// value of `parameter`, neither spanning the repeats nor measured from a round feature's axis, and
// without a suffix.
inline FunctionalDimension featureDimension(Vector3D from, Vector3D to, FunctionalDimension::Axis axis,
                                            FunctionalDimension::View view, std::string parameter,
                                            std::optional<FunctionalDimension::Symbol> symbol = std::nullopt,
                                            std::int64_t count = 1) {
  return featureDimension(from, to, axis, std::vector<FunctionalDimension::View>{view}, std::move(parameter), count,
                          symbol);
}

}  // namespace zelto
