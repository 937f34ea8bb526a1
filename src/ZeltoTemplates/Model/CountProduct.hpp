#pragma once

#include <cstdint>
#include <string>

namespace zelto {

// The product of two counts written in decimal digits, as "%lld" shows it: exact for any two 64-bit
// values, so that describing values the form would refuse never overflows.
std::string countProductText(std::int64_t a, std::int64_t b);

}  // namespace zelto
