#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoGeometry/BoundingBox.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/Material.hpp"
#include "ZeltoTemplates/Model/ParameterField.hpp"
#include "ZeltoTemplates/Model/ParameterValue.hpp"

namespace zelto {

// The texts that show measures of a part to people. Numbers are written for `localeIdentifier`
// (an ICU locale name; empty means the current locale, read at every call); the French words and
// compositions are looked up in the application's catalogue by their French text. Lengths are
// converted to `unit` only here: everything else stays in millimetres.

// "mm" or "in".
std::string_view unitSuffix(DisplayUnit unit);
// "millimètres" or "pouces", looked up.
std::string spokenUnitWord(DisplayUnit unit);

// A length in the unit with up to 1 (millimetres) or 3 (inches) fraction digits and its suffix;
// an integer with the locale's grouping; "oui" or "non"; a choice by its option's label (the
// identifier itself when the field offers no such option); an angle with up to 1 fraction digit
// followed by "°".
std::string displayText(const ParameterValue& value, const ParameterField& field, DisplayUnit unit,
                        std::string_view localeIdentifier = {});

// The three extents, "20 × 35,5 × 12 mm".
std::string sizeText(const BoundingBox& bounds, DisplayUnit unit, std::string_view localeIdentifier = {});
// The same for speech, "20 par 35,5 par 12 millimètres".
std::string spokenSizeText(const BoundingBox& bounds, DisplayUnit unit, std::string_view localeIdentifier = {});

// Always cubic centimetres with one fraction digit, "12,3 cm³".
std::string volumeText(CubicMillimeters volume, std::string_view localeIdentifier = {});

// "env. 8,4 g de PLA": one fraction digit below 10 g, none from 10 g.
std::string massText(Material material, double grams, std::string_view localeIdentifier = {});

// Whole minutes, at least 1, halves rounded up: "45 min"; from 60 minutes "2 h 05".
std::string printTimeText(std::chrono::seconds duration);

}  // namespace zelto
