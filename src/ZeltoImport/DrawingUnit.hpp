#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace zelto {

// The unit a file's numbers were read in.
enum class DrawingUnit { millimeter, centimeter, meter, inch, foot, pixel };

inline constexpr std::array<DrawingUnit, 6> allDrawingUnits = {
    DrawingUnit::millimeter, DrawingUnit::centimeter, DrawingUnit::meter,
    DrawingUnit::inch,       DrawingUnit::foot,       DrawingUnit::pixel,
};

// "mm", "cm", "m", "in", "ft", "px".
std::string_view rawValue(DrawingUnit unit);

// Exact, case-sensitive match on the raw values.
std::optional<DrawingUnit> drawingUnitFromRawValue(std::string_view rawValue);

// The length of one unit in millimetres; a pixel is 1/96 inch.
double millimeters(DrawingUnit unit);

// JSON form: the raw value as a bare string.
void to_json(nlohmann::json& json, DrawingUnit unit);
void from_json(const nlohmann::json& json, DrawingUnit& unit);

}  // namespace zelto
