#include "ZeltoApp/Core/ValueTexts.hpp"

#include <libintl.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <variant>
#include <vector>

#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace valueTextsDetail {

// The application's translation of a French text or pattern; the French itself without one.
std::string lookedUp(const char* french) { return dgettext("ZeltoApp", french); }

// `pattern` with its placeholders ("%@", "%lld", "%02d") replaced in order by the written values.
std::string filled(const std::string& pattern, const std::vector<std::string>& values) {
  static constexpr std::string_view placeholders[] = {"%@", "%lld", "%02d"};
  std::string result;
  std::size_t position = 0;
  std::size_t next = 0;
  while (next < values.size()) {
    std::size_t found = std::string::npos;
    std::size_t length = 0;
    for (std::string_view placeholder : placeholders) {
      const std::size_t at = pattern.find(placeholder, position);
      if (at < found) {
        found = at;
        length = placeholder.size();
      }
    }
    if (found == std::string::npos) break;
    result.append(pattern, position, found - position);
    result += values[next++];
    position = found + length;
  }
  result.append(pattern, position, std::string::npos);
  return result;
}

std::string composed(const char* pattern, const std::vector<std::string>& values) {
  return filled(lookedUp(pattern), values);
}

// A length converted to the unit, with the unit's fraction digits.
std::string lengthNumber(double millimeters, DisplayUnit unit, std::string_view localeIdentifier) {
  return unit == DisplayUnit::inches ? localizedDecimalText(millimeters / millimetersPerInch, 3, localeIdentifier)
                                     : localizedDecimalText(millimeters, 1, localeIdentifier);
}

std::string fixedDigits(double value, int digits, std::string_view localeIdentifier) {
  return localizedDecimalText(value, digits, localeIdentifier, DecimalTextOptions{.minimumFractionDigits = digits});
}

std::string choiceText(const std::string& optionID, const ParameterField& field) {
  if (const auto* choice = std::get_if<ParameterField::Kind::Choice>(&field.kind.payload())) {
    for (const ChoiceOption& option : choice->options) {
      if (option.id == optionID) return option.label.string();
    }
  }
  return optionID;
}

std::vector<std::string> extents(const BoundingBox& bounds, DisplayUnit unit, std::string_view localeIdentifier) {
  const Vector3D size = bounds.size();
  return {lengthNumber(size.x.value, unit, localeIdentifier), lengthNumber(size.y.value, unit, localeIdentifier),
          lengthNumber(size.z.value, unit, localeIdentifier)};
}

}  // namespace valueTextsDetail

std::string_view unitSuffix(DisplayUnit unit) { return unit == DisplayUnit::inches ? "in" : "mm"; }

std::string spokenUnitWord(DisplayUnit unit) {
  return valueTextsDetail::lookedUp(unit == DisplayUnit::inches ? "pouces" : "millimètres");
}

std::string displayText(const ParameterValue& value, const ParameterField& field, DisplayUnit unit,
                        std::string_view localeIdentifier) {
  using namespace valueTextsDetail;
  switch (value.valueCase()) {
    case ParameterValue::Case::length:
      return lengthNumber(value.asLength()->value, unit, localeIdentifier) + " " + std::string(unitSuffix(unit));
    case ParameterValue::Case::integer:
      return localizedDecimalText(static_cast<double>(*value.asInteger()), 0, localeIdentifier);
    case ParameterValue::Case::toggle:
      return lookedUp(*value.asToggle() ? "oui" : "non");
    case ParameterValue::Case::choice:
      return choiceText(*value.asChoice(), field);
    case ParameterValue::Case::angle:
      return localizedDecimalText(value.asAngle()->value, 1, localeIdentifier) + "°";
  }
  return {};
}

std::string sizeText(const BoundingBox& bounds, DisplayUnit unit, std::string_view localeIdentifier) {
  const std::vector<std::string> numbers = valueTextsDetail::extents(bounds, unit, localeIdentifier);
  return numbers[0] + " × " + numbers[1] + " × " + numbers[2] + " " + std::string(unitSuffix(unit));
}

std::string spokenSizeText(const BoundingBox& bounds, DisplayUnit unit, std::string_view localeIdentifier) {
  std::vector<std::string> values = valueTextsDetail::extents(bounds, unit, localeIdentifier);
  values.push_back(spokenUnitWord(unit));
  return valueTextsDetail::composed("%@ par %@ par %@ %@", values);
}

std::string volumeText(CubicMillimeters volume, std::string_view localeIdentifier) {
  return valueTextsDetail::fixedDigits(volume.value / 1000, 1, localeIdentifier) + " cm³";
}

std::string massText(Material material, double grams, std::string_view localeIdentifier) {
  std::string name(rawValue(material));
  for (char& letter : name) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const std::string number = valueTextsDetail::fixedDigits(grams, grams < 10 ? 1 : 0, localeIdentifier);
  return valueTextsDetail::composed("env. %@ g de %@", {number, name});
}

std::string printTimeText(std::chrono::seconds duration) {
  const std::int64_t seconds = duration.count();
  // Halves away from zero; no duration shows under one minute.
  const std::int64_t minutes = seconds <= 0 ? 0 : seconds / 60 + (seconds % 60 >= 30 ? 1 : 0);
  const std::int64_t shown = std::max<std::int64_t>(minutes, 1);
  if (shown > 59) {
    char remainder[8];
    std::snprintf(remainder, sizeof remainder, "%02d", static_cast<int>(shown % 60));
    return valueTextsDetail::composed("%lld h %02d", {std::to_string(shown / 60), remainder});
  }
  return valueTextsDetail::composed("%lld min", {std::to_string(shown)});
}

}  // namespace zelto
