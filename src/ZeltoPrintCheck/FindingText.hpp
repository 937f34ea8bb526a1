#pragma once

#include <string>
#include <vector>

#include "ZeltoTemplates/Model/LocalizedText.hpp"

namespace zelto {

// The text domain of the print check's catalogue.
inline constexpr const char* printCheckTextDomain = "ZeltoPrintCheck";

// A sentence of the print check: `key` is the French sentence with "%@" for each number.
LocalizedText findingText(const char* key, std::vector<std::string> arguments = {});

// A number inside a finding text, for the current locale, with between `minimumFractionDigits` and
// `maximumFractionDigits` fraction digits (trailing zeros dropped down to the minimum).
std::string findingNumber(double value, int minimumFractionDigits, int maximumFractionDigits);

// `value` rounded to a multiple of `step` (a power of ten below 1), halves away from zero: how the
// print check stores its measures.
double roundedTo(double value, double step);

}  // namespace zelto
