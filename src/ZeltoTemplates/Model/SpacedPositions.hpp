#pragma once

#include <cstdint>
#include <vector>

namespace zelto {

// `count` evenly spaced coordinates from `from` to `to`, both ends included (descending when `to`
// is the smaller): none for a count below 1, the midpoint for 1. Callers bound the count.
std::vector<double> spacedPositions(std::int64_t count, double from, double to);

}  // namespace zelto
