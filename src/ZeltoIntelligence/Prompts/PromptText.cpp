#include "ZeltoIntelligence/Prompts/PromptText.hpp"

#include "ZeltoFoundation/Text/NumberText.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

std::string promptNumber(double value) { return localizedDecimalText(value, 2, "fr_FR"); }

std::string promptValueText(const ParameterValue& value) {
  switch (value.valueCase()) {
    case ParameterValue::Case::length:
      return promptNumber(value.asLength()->value) + " mm";
    case ParameterValue::Case::integer:
      return integerText(*value.asInteger());
    case ParameterValue::Case::toggle:
      return *value.asToggle() ? "oui" : "non";
    case ParameterValue::Case::choice:
      return *value.asChoice();
    case ParameterValue::Case::angle:
      return promptNumber(value.asAngle()->value) + "°";
  }
  return {};
}

std::string joinedText(const std::vector<std::string>& parts, std::string_view separator) {
  std::string result;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      result += separator;
    }
    result += parts[i];
  }
  return result;
}

}  // namespace zelto
