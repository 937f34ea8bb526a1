#include "ZeltoApp/Profiles/Calibration/CalibrationTexts.hpp"

#include <libintl.h>

#include <cmath>
#include <vector>

#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace calibrationTextsDetail {

// `pattern` looked up, then its "%@" and "%lld" placeholders replaced in order by `values`.
std::string composed(const char* pattern, const std::vector<std::string>& values) {
  const std::string lookedUp = dgettext("ZeltoApp", pattern);
  std::string result;
  std::size_t position = 0;
  for (const std::string& value : values) {
    const std::size_t text = lookedUp.find("%@", position);
    const std::size_t integer = lookedUp.find("%lld", position);
    const std::size_t found = std::min(text, integer);
    if (found == std::string::npos) break;
    result.append(lookedUp, position, found - position);
    result += value;
    position = found + (found == text ? 2 : 4);
  }
  result.append(lookedUp, position, std::string::npos);
  return result;
}

}  // namespace calibrationTextsDetail

using calibrationTextsDetail::composed;

std::string compensationSummary(Millimeters compensation, std::string_view localeIdentifier) {
  const double value = compensation.value;
  if (value == 0) return composed("Vos trous sortent à la cote : aucune compensation n’est nécessaire.", {});
  const std::string gap = millimeterText(std::abs(value), localeIdentifier);
  if (value > 0) return composed("Vos trous sortent en moyenne %@ trop petits. Zelto les agrandira d’autant.", {gap});
  return composed("Vos trous sortent en moyenne %@ trop grands. Zelto les réduira d’autant.", {gap});
}

bool isImplausibleMeasurement(std::optional<double> measured, Millimeters nominal) {
  return measured && std::abs(*measured - nominal.value) > implausibleMeasurementGap;
}

std::string millimeterText(Millimeters length, std::string_view localeIdentifier) {
  return localizedDecimalText(length.value, 1, localeIdentifier) + " mm";
}

std::string profileLengthText(Millimeters length, DisplayUnit unit, std::string_view localeIdentifier) {
  if (unit == DisplayUnit::inches) {
    return localizedDecimalText(length.value / millimetersPerInch, 3, localeIdentifier) + " in";
  }
  return millimeterText(length, localeIdentifier);
}

std::string fitPinText(Millimeters clearance, std::string_view localeIdentifier) {
  return composed("Jeu de %@", {millimeterText(clearance, localeIdentifier)});
}

std::string resultValueText(double millimeters, std::string_view localeIdentifier) {
  return localizedDecimalText(millimeters, 2, localeIdentifier, DecimalTextOptions{.minimumFractionDigits = 2}) + " mm";
}

std::string calibrationTitle(std::string_view profileName) {
  return composed("Calibrer « %@ »", {std::string(profileName)});
}

std::string stepProgressText(int stepNumber) { return composed("Étape %lld sur 5", {std::to_string(stepNumber)}); }

std::string measurementFieldLabel(Millimeters nominal, std::string_view localeIdentifier) {
  return composed("Diamètre mesuré du trou de %@", {millimeterText(nominal, localeIdentifier)});
}

std::string applyExplanation(std::string_view profileName) {
  return composed("Ces valeurs s’appliquent au profil « %@ » et à toutes les pièces générées avec lui.",
                  {std::string(profileName)});
}

std::string removedProfileNotice(std::string_view activeProfileName) {
  return composed("Le profil calibré a été supprimé : les valeurs s’appliqueront au profil « %@ ».",
                  {std::string(activeProfileName)});
}

std::string couponSaveFailure(std::string_view fileName, std::string_view reason) {
  return composed("Impossible d’enregistrer « %@ » : %@.", {std::string(fileName), std::string(reason)});
}

std::string couponHoleLabel(std::string_view hole) { return composed("%@ mm", {std::string(hole)}); }

std::string couponPinLabel(std::string_view clearance) { return composed("jeu %@", {std::string(clearance)}); }

std::string measurementText(double millimeters, std::string_view localeIdentifier) {
  return localizedDecimalText(millimeters, 2, localeIdentifier, DecimalTextOptions{.groupsDigits = false});
}

}  // namespace zelto
