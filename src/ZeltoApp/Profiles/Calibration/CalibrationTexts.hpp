#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The texts of the calibration assistant. Numbers are written for `localeIdentifier` (an ICU
// locale name; empty means the current locale); French sentences are looked up in the
// application's catalogue by their French pattern ("%@" a text, "%lld" an integer).

// The sentence that explains a hole compensation: holes too small (positive), too large
// (negative), or at size (zero), with the gap's magnitude in millimetres, 0 to 1 fraction digit.
std::string compensationSummary(Millimeters compensation, std::string_view localeIdentifier = {});

// How far a reading may stray from its hole's nominal diameter before the user is asked to check
// it; a reading exactly this far off is still believed.
inline constexpr double implausibleMeasurementGap = 1.0;

// Whether a reading strays more than the tolerated gap from the nominal diameter. An empty entry
// is never implausible. The warning blocks nothing: the reading still counts.
bool isImplausibleMeasurement(std::optional<double> measured, Millimeters nominal);

// "3 mm", "8 mm": a length in millimetres whatever the display unit, 0 to 1 fraction digit.
std::string millimeterText(Millimeters length, std::string_view localeIdentifier = {});

// A printer setting's length in the display unit: up to 1 fraction digit and " mm", or divided by
// 25.4 with up to 3 fraction digits and " in".
std::string profileLengthText(Millimeters length, DisplayUnit unit, std::string_view localeIdentifier = {});

// "Jeu de 0,2 mm", the choice of one fit pin.
std::string fitPinText(Millimeters clearance, std::string_view localeIdentifier = {});

// "−0,25 mm": a compared value with exactly 2 fraction digits and its sign.
std::string resultValueText(double millimeters, std::string_view localeIdentifier = {});

// "Calibrer « Mon imprimante »".
std::string calibrationTitle(std::string_view profileName);

// "Étape 2 sur 5" for a step number counted from 1.
std::string stepProgressText(int stepNumber);

// "Diamètre mesuré du trou de 3 mm", what a screen reader says of a measurement field.
std::string measurementFieldLabel(Millimeters nominal, std::string_view localeIdentifier = {});

// "Ces valeurs s’appliquent au profil « Mon imprimante » et à toutes les pièces générées avec lui."
std::string applyExplanation(std::string_view profileName);

// "Le profil calibré a été supprimé : les valeurs s’appliqueront au profil « Atelier »."
std::string removedProfileNotice(std::string_view activeProfileName);

// "Impossible d’enregistrer « Pièce.3mf » : Permission non accordée."
std::string couponSaveFailure(std::string_view fileName, std::string_view reason);

// The coupon drawing's labels: "3 mm" under a test hole, "jeu 0,1" under a pin.
std::string couponHoleLabel(std::string_view hole);
std::string couponPinLabel(std::string_view clearance);

// The reading as the field shows it, with 0 to 2 fraction digits.
std::string measurementText(double millimeters, std::string_view localeIdentifier = {});

}  // namespace zelto
