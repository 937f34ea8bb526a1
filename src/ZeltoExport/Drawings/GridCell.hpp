#pragma once

#include <cstdint>

namespace zelto {

// The number of the grid cell of `size` that holds `value`: ⌊value / size⌋, clamped to ±2^62 so
// that neighbour numbers never overflow; NaN gives 0. Clamping only crowds far-away values into the
// border cells, where lookups still compare exact distances.
std::int64_t gridCell(double value, double size);

}  // namespace zelto
