#pragma once

#include <string>
#include <string_view>

namespace zelto {

// `value` written for a locale (its decimal separator and digit grouping) with at most
// `maximumFractionDigits` fraction digits and no trailing zeros. `localeIdentifier` is an ICU
// locale name ("fr_FR", "en_US"); empty means the current locale.
std::string localizedDecimalText(double value, int maximumFractionDigits, std::string_view localeIdentifier = {});

// `value` written for a locale with exactly `fractionDigits` fraction digits, trailing zeros kept
// ("5,0" in French for one digit).
std::string localizedFixedDecimalText(double value, int fractionDigits, std::string_view localeIdentifier = {});

}  // namespace zelto
