#include "ZeltoExport/Drawings/GridCell.hpp"

#include <cmath>

namespace zelto {

std::int64_t gridCell(double value, double size) {
  // 2^62: exact as a double, and far enough inside the 64-bit range for any neighbour offset.
  constexpr std::int64_t limit = std::int64_t{1} << 62;
  const double cell = std::floor(value / size);
  if (std::isnan(cell)) {
    return 0;
  }
  if (cell >= static_cast<double>(limit)) {
    return limit;
  }
  if (cell <= -static_cast<double>(limit)) {
    return -limit;
  }
  return static_cast<std::int64_t>(cell);
}

}  // namespace zelto
