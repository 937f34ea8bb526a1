#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zelto {

// How lengths are shown; everything stored and computed stays in millimetres.
enum class DisplayUnit { millimeters, inches };

inline constexpr std::array<DisplayUnit, 2> allDisplayUnits = {DisplayUnit::millimeters, DisplayUnit::inches};

// One inch in millimetres, exactly.
inline constexpr double millimetersPerInch = 25.4;

// The stored text of the unit: "millimeters" or "inches".
std::string_view rawValue(DisplayUnit unit);
std::optional<DisplayUnit> displayUnitFromRawValue(std::string_view rawValue);

// The unit to show now, from the text stored under "display.unit" (absent when nothing is stored):
// a stored "millimeters" or "inches" wins; anything else falls back to the locale, inches where the
// US measurement system is used.
DisplayUnit currentDisplayUnit(std::optional<std::string_view> storedText, bool localeUsesUSMeasurement);

}  // namespace zelto
