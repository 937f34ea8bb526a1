#pragma once

#include <cstdint>
#include <string>

#include "ZeltoFoundation/ClosedRange.hpp"

namespace zelto {

// Refuses a count outside `range` before it drives a loop or an allocation: GeometryError
// invalidParameter named `name`, "doit être compris entre 1 et 12 (reçu 40).". Builders call it for
// every count their form bounds, since a direct call skips the form's checks.
void requireCount(std::int64_t value, const ClosedRange<std::int64_t>& range, const char* name);

// The product of two counts written in decimal digits, as "%lld" shows it: exact for any two 64-bit
// values, so that describing values the form would refuse never overflows.
std::string countProductText(std::int64_t a, std::int64_t b);

}  // namespace zelto
