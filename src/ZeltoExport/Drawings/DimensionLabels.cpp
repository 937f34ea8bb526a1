#include "ZeltoExport/Drawings/DimensionLabels.hpp"

#include <cmath>

#include "ZeltoFoundation/Text/NumberText.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {
namespace {

// Dimensions show at most hundredths.
std::string figures(double value, std::string_view locale) { return numberText(value, 0, 2, locale); }

// Chamfers whose two legs differ by less than this are read as 45°.
constexpr double evenChamferTolerance = 0.05;

}  // namespace

std::string numberText(double value, int minimumFractionDigits, int maximumFractionDigits, std::string_view locale) {
  DecimalTextOptions options;
  options.minimumFractionDigits = minimumFractionDigits;
  return localizedDecimalText(value, maximumFractionDigits, locale, options);
}

std::string dimensionLabel(const FunctionalDimension& dimension, std::string_view locale) {
  std::string prefix;
  if (dimension.symbol == FunctionalDimension::Symbol::diameter) {
    prefix = "Ø ";
  } else if (dimension.symbol == FunctionalDimension::Symbol::radius) {
    prefix = "R ";
  }
  const double value = dimension.value().value;
  const std::int64_t count = dimension.count;
  std::string text;
  if (dimension.spansRepeats && count > 1) {
    text = integerText(count) + " × " + prefix + figures(value / static_cast<double>(count), locale) +
           " (= " + figures(value, locale) + ")";
  } else {
    text = prefix + figures(value, locale);
    if (count > 1) {
      text = integerText(count) + " × " + text;
    }
  }
  if (dimension.suffix) {
    text += " " + *dimension.suffix;
  }
  if (dimension.isAuxiliary) {
    text = "(" + text + ")";
  }
  return text;
}

std::string radiusLabel(double radius, std::string_view locale) { return "R " + figures(radius, locale); }

std::string edgeTreatmentLabel(PartMeasures::EdgeTreatment::Kind kind, double inset, double height,
                               std::string_view locale) {
  if (kind == PartMeasures::EdgeTreatment::Kind::fillet) {
    return radiusLabel(inset, locale);
  }
  if (std::abs(inset - height) < evenChamferTolerance) {
    return figures(inset, locale) + " × 45°";
  }
  return figures(inset, locale) + " × " + figures(height, locale);
}

}  // namespace zelto
