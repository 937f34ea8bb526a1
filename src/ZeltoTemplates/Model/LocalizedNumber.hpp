#pragma once

#include <string>
#include <string_view>

namespace zelto {

// `value` written for a locale (its decimal separator and digit grouping) with at most
// `maximumFractionDigits` fraction digits and no trailing zeros. `localeIdentifier` is an ICU
// locale name ("fr_FR", "en_US"); empty means the current locale.
std::string localizedDecimalText(double value, int maximumFractionDigits, std::string_view localeIdentifier = {});

}  // namespace zelto
