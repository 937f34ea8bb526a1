#include "ZeltoTemplates/Model/SpacedPositions.hpp"

#include <cstddef>

namespace zelto {

std::vector<double> spacedPositions(std::int64_t count, double from, double to) {
  if (count <= 0) {
    return {};
  }
  if (count == 1) {
    return {(from + to) * 0.5};
  }
  const double step = (to - from) / static_cast<double>(count - 1);
  std::vector<double> positions;
  positions.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    positions.push_back(from + step * static_cast<double>(i));
  }
  return positions;
}

}  // namespace zelto
