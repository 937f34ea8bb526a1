#pragma once

#include <string>
#include <string_view>

namespace zelto {

// How a decimal text departs from its locale's habits.
struct DecimalTextOptions {
  bool groupsDigits = true;               // false: no grouping separators even where the locale has them
  bool roundsHalvesAwayFromZero = false;  // false: halves go to the even digit
};

// `value` written for a locale (its decimal separator and digit grouping) with at most
// `maximumFractionDigits` fraction digits and no trailing zeros. `localeIdentifier` is an ICU
// locale name ("fr_FR", "en_US"); empty means the current locale. Halves are decided on the
// shortest decimal form of `value` (2.345 is a half, though its double lies a little above).
std::string localizedDecimalText(double value, int maximumFractionDigits, std::string_view localeIdentifier = {},
                                 DecimalTextOptions options = {});

}  // namespace zelto
