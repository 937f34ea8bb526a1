#include "ZeltoApp/Profiles/ProfileFormRules.hpp"

#include <libintl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ZeltoApp/Controls/LengthFieldModel.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace profileFormRulesDetail {

constexpr double thinnestLayer = 0.04;
constexpr double layerPerNozzle = 0.8;

std::string replacedPlaceholders(std::string pattern, const std::string& first, const std::string& second) {
  std::string result;
  const std::string* values[] = {&first, &second};
  std::size_t next = 0;
  std::size_t position = 0;
  while (next < 2) {
    const std::size_t found = pattern.find("%@", position);
    if (found == std::string::npos) break;
    result.append(pattern, position, found - position);
    result += *values[next++];
    position = found + 2;
  }
  result.append(pattern, position, std::string::npos);
  return result;
}

}  // namespace profileFormRulesDetail

const char* profileLengthLabel(ProfileLength length) {
  switch (length) {
    case ProfileLength::layerHeight:
      return "Hauteur de couche";
    case ProfileLength::fitClearance:
      return "Jeu d'emboîtement";
    case ProfileLength::edgeRadius:
      return "Chanfrein du bas";
    case ProfileLength::bedWidth:
      return "Largeur du plateau (X)";
    case ProfileLength::bedDepth:
      return "Profondeur du plateau (Y)";
    case ProfileLength::holeCompensation:
      return "Compensation des trous";
  }
  return "";
}

LengthRange profileLengthRange(ProfileLength length, const PrintProfile& profile) {
  using namespace profileFormRulesDetail;
  switch (length) {
    case ProfileLength::layerHeight: {
      const double upper = layerPerNozzle * profile.nozzleDiameter.value;
      // Also catches a nozzle that is not a number: the comparison is false.
      return {thinnestLayer, upper >= thinnestLayer ? upper : thinnestLayer};
    }
    case ProfileLength::fitClearance:
      return {0, 1};
    case ProfileLength::edgeRadius:
      return {0, 5};
    case ProfileLength::bedWidth:
    case ProfileLength::bedDepth: {
      const ClosedRange<double> sides = PrintProfile::bedSideRange();
      return {sides.lowerBound, sides.upperBound};
    }
    case ProfileLength::holeCompensation:
      return {-0.5, 0.5};
  }
  return {};
}

double profileLengthValue(ProfileLength length, const PrintProfile& profile) {
  switch (length) {
    case ProfileLength::layerHeight:
      return profile.layerHeight.value;
    case ProfileLength::fitClearance:
      return profile.fitClearance.value;
    case ProfileLength::edgeRadius:
      return profile.edgeRadius.value;
    case ProfileLength::bedWidth:
      return profile.bedWidth.value;
    case ProfileLength::bedDepth:
      return profile.bedDepth.value;
    case ProfileLength::holeCompensation:
      return profile.holeCompensation.value;
  }
  return 0;
}

PrintProfile withProfileLength(PrintProfile profile, ProfileLength length, double millimeters) {
  switch (length) {
    case ProfileLength::layerHeight:
      profile.layerHeight = Millimeters(millimeters);
      break;
    case ProfileLength::fitClearance:
      profile.fitClearance = Millimeters(millimeters);
      break;
    case ProfileLength::edgeRadius:
      profile.edgeRadius = Millimeters(millimeters);
      break;
    case ProfileLength::bedWidth:
      profile.bedWidth = Millimeters(millimeters);
      break;
    case ProfileLength::bedDepth:
      profile.bedDepth = Millimeters(millimeters);
      break;
    case ProfileLength::holeCompensation:
      profile.holeCompensation = Millimeters(millimeters);
      break;
  }
  return profile;
}

double clampedInto(double value, LengthRange range) {
  // std::clamp is undefined for an inverted range; raising the upper bound keeps this total.
  const double upper = std::max(range.lower, range.upper);
  return std::max(range.lower, std::min(upper, value));
}

std::optional<double> committedLength(std::string_view text, LengthRange range, std::string_view localeIdentifier) {
  const std::optional<double> number = readLocalizedDecimal(text, localeIdentifier);
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return clampedInto(*number, range);
}

std::string lengthFieldText(double millimeters, std::string_view localeIdentifier) {
  return localizedDecimalText(millimeters, 2, localeIdentifier);
}

std::string rangeHelpText(LengthRange range, std::string_view localeIdentifier) {
  const double upper = std::max(range.lower, range.upper);
  // A range of one value (the layer of a nozzle too fine) would read "De 0 à 0" with one digit.
  const int digits = upper > range.lower ? 1 : 2;
  return profileFormRulesDetail::replacedPlaceholders(dgettext("ZeltoApp", "De %@ à %@"),
                                                      localizedDecimalText(range.lower, digits, localeIdentifier),
                                                      localizedDecimalText(upper, digits, localeIdentifier));
}

std::string nozzleOptionText(double millimeters, DisplayUnit unit, std::string_view localeIdentifier) {
  if (unit == DisplayUnit::inches) {
    return localizedDecimalText(millimeters / millimetersPerInch, 3, localeIdentifier) + " in";
  }
  return localizedDecimalText(millimeters, 1, localeIdentifier) + " mm";
}

std::string materialOptionText(Material material) {
  std::string text(rawValue(material));
  for (char& letter : text) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return text;
}

}  // namespace zelto
