#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace zelto {

// The unit of exported mesh files. Coordinates are millimetres inside the system and are scaled
// on writing.
enum class LengthUnit { millimeters, inches };

inline constexpr std::array<LengthUnit, 2> allLengthUnits = {LengthUnit::millimeters, LengthUnit::inches};

// "millimeters", "inches".
std::string_view rawValue(LengthUnit unit);

// What a millimetre coordinate is multiplied by: 1, or 1 / 25.4.
double scale(LengthUnit unit);

// The unit's name in a binary STL header: "mm", "in".
std::string_view stlHeaderSuffix(LengthUnit unit);

// The unit's word in a 3MF model: "millimeter", "inch".
std::string_view threeMFUnitWord(LengthUnit unit);

// JSON form: the raw value; any other string is refused as corrupted data.
void to_json(nlohmann::json& json, LengthUnit unit);
void from_json(const nlohmann::json& json, LengthUnit& unit);

}  // namespace zelto
