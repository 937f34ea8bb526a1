#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoTemplates/Model/ParameterValue.hpp"

namespace zelto {

// The arithmetic of a length or angle control: what it shows of a stored value and what it
// stores of a typed or dragged one. Stored values are millimetres (or degrees); the display
// factor converts them for the field (25.4 for inches, else 1).
struct LengthFieldModel {
  ClosedRange<double> range;
  // Stored values are whole multiples of it; a step that is not a finite number above 0 stores
  // values as they come.
  double step = 1;
  double displayFactor = 1;

  // The stored number of `value` when it is a length (or an angle for an angle field), else the
  // lower bound: a missing value or one of another kind never falls back to the default.
  double storedNumber(const std::optional<ParameterValue>& value, bool isAngle = false) const;
  // What a write of `number` stores: the nearest multiple of the step (halves away from zero),
  // then brought into the range. Nothing for a number that is not finite.
  std::optional<double> storable(double number) const;
  double displayed(double stored) const { return stored / displayFactor; }
  // What a write of the displayed number `shown` stores.
  std::optional<double> storableFromDisplayed(double shown) const;
};

// `value` rounded to a multiple of `step`, halves away from zero; unchanged when the step is not a
// finite number above 0.
double roundedToStep(double value, double step);

// A decimal number typed for a locale (its decimal and grouping separators; an ICU locale name,
// empty for the current locale). Nothing for text that is not wholly one finite number.
std::optional<double> readLocalizedDecimal(std::string_view text, std::string_view localeIdentifier = {});
// A whole number typed for a locale; nothing for fractions, overflow or other text.
std::optional<std::int64_t> readLocalizedInteger(std::string_view text, std::string_view localeIdentifier = {});

}  // namespace zelto
