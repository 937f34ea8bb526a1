#include "ZeltoExport/Meshes/LengthUnit.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

std::string_view rawValue(LengthUnit unit) { return unit == LengthUnit::inches ? "inches" : "millimeters"; }

double scale(LengthUnit unit) { return unit == LengthUnit::inches ? 0.03937007874015748 : 1.0; }

std::string_view stlHeaderSuffix(LengthUnit unit) { return unit == LengthUnit::inches ? "in" : "mm"; }

std::string_view threeMFUnitWord(LengthUnit unit) { return unit == LengthUnit::inches ? "inch" : "millimeter"; }

void to_json(nlohmann::json& json, LengthUnit unit) { json = std::string(rawValue(unit)); }

void from_json(const nlohmann::json& json, LengthUnit& unit) {
  unit = decodeRawValue(JsonReader(json), allLengthUnits, "LengthUnit");
}

}  // namespace zelto
