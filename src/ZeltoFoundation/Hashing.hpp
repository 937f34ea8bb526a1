#pragma once

#include <cstddef>
#include <functional>

namespace zelto {

// Mixes one more hash into a running seed (the boost recipe, widened for 64-bit sizes).
inline std::size_t hashCombine(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// The hash of a double under which -0 and +0 (which compare equal) hash alike.
inline std::size_t hashDouble(double value) { return std::hash<double>{}(value == 0.0 ? 0.0 : value); }

}  // namespace zelto
