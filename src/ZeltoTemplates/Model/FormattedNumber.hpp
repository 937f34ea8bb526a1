#pragma once

#include <string>

namespace zelto {

// A length or an angle as the templates write it in their texts: for the current locale (read at
// every call, so later changes are followed), with no decimals for whole values and at most one
// otherwise ("20", "2,4" in French). Never fails.
std::string formattedNumber(double value);

}  // namespace zelto
