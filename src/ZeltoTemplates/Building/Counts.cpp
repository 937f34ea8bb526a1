#include "ZeltoTemplates/Building/Counts.hpp"

#include <algorithm>

#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {

namespace {

// Wide enough for the product of any two 64-bit factors (at most 2^126 in size).
__extension__ using WideInteger = __int128;
__extension__ using UnsignedWideInteger = unsigned __int128;

}  // namespace

void requireCount(std::int64_t value, const ClosedRange<std::int64_t>& range, const char* name) {
  if (!range.contains(value)) {
    throw GeometryError::invalidParameter(name, "doit être compris entre " + std::to_string(range.lowerBound) + " et " +
                                                    std::to_string(range.upperBound) + " (reçu " +
                                                    std::to_string(value) + ").");
  }
}

std::string countProductText(std::int64_t a, std::int64_t b) {
  const WideInteger product = static_cast<WideInteger>(a) * static_cast<WideInteger>(b);
  UnsignedWideInteger magnitude = static_cast<UnsignedWideInteger>(product < 0 ? -product : product);
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  if (product < 0) {
    digits.push_back('-');
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace zelto
