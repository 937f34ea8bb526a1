#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ZeltoTemplates/Model/ParameterValue.hpp"

namespace zelto {

// A number as every text addressed to the model writes it: French locale "fr_FR" whatever the
// user's, decimal comma, 0 to 2 decimals without trailing zeros, thousands grouped as that locale
// does ("0,25", "12", "12 345,68").
std::string promptNumber(double value);

// A parameter value as the model reads it: lengths "12,5 mm", integers in plain digits, toggles
// "oui" or "non", choices by their option identifier, angles "45°".
std::string promptValueText(const ParameterValue& value);

// `parts` joined with `separator` between neighbours.
std::string joinedText(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace zelto
