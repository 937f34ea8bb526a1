#pragma once

#include <string>
#include <string_view>

#include "ZeltoExport/Drawings/PartMeasures.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"

// The texts of dimensions, radius callouts and edge treatments. `locale` is an ICU locale name
// ("fr_FR"); empty means the current locale.
namespace zelto {

// `value` with the locale's decimal separator and grouping and between the two counts of fraction
// digits.
std::string numberText(double value, int minimumFractionDigits, int maximumFractionDigits,
                       std::string_view locale = {});

// "4 × Ø 5 (= 20)", "3 × Ø 4", "12 H7", "(30)".
std::string dimensionLabel(const FunctionalDimension& dimension, std::string_view locale = {});

// "R 3".
std::string radiusLabel(double radius, std::string_view locale = {});

// "R 2" for a fillet, "1 × 45°" for an even chamfer, "1 × 2" for another.
std::string edgeTreatmentLabel(PartMeasures::EdgeTreatment::Kind kind, double inset, double height,
                               std::string_view locale = {});

}  // namespace zelto
