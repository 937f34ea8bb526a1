#pragma once

#include <string>
#include <string_view>

namespace zelto {

// `value` written for a locale (its decimal separator and digit grouping) with at most
// `maximumFractionDigits` fraction digits and no trailing zeros. `localeIdentifier` is an ICU
// locale name ("fr_FR", "en_US"); empty means the current locale.
std::string localizedDecimalText(double value, int maximumFractionDigits, std::string_view localeIdentifier = {});

// The same with at least `minimumFractionDigits` fraction digits: trailing zeros are dropped only
// down to that count ("12,0" for 12 with one to one digit). Counts are clamped to 0...15 and the
// minimum to the maximum, so any pair gives a text.
std::string localizedDecimalText(double value, int minimumFractionDigits, int maximumFractionDigits,
                                 std::string_view localeIdentifier = {});

}  // namespace zelto
