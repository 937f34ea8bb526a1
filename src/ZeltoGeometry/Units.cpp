#include "ZeltoGeometry/Units.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoFoundation/Text/NumberText.hpp"

namespace zelto {

std::string Millimeters::description() const { return numberText(value) + " mm"; }

std::string Degrees::description() const { return numberText(value) + "°"; }

void to_json(nlohmann::json& json, const Millimeters& length) { json = encodeNumber(length.value); }

void from_json(const nlohmann::json& json, Millimeters& length) { length = Millimeters(JsonReader(json).number()); }

void to_json(nlohmann::json& json, const Degrees& angle) { json = encodeNumber(angle.value); }

void from_json(const nlohmann::json& json, Degrees& angle) { angle = Degrees(JsonReader(json).number()); }

void to_json(nlohmann::json& json, const SquareMillimeters& area) {
  json = nlohmann::json{{"value", encodeNumber(area.value)}};
}

void from_json(const nlohmann::json& json, SquareMillimeters& area) {
  area = SquareMillimeters(JsonReader(json).decode<double>("value"));
}

void to_json(nlohmann::json& json, const CubicMillimeters& volume) {
  json = nlohmann::json{{"value", encodeNumber(volume.value)}};
}

void from_json(const nlohmann::json& json, CubicMillimeters& volume) {
  volume = CubicMillimeters(JsonReader(json).decode<double>("value"));
}

}  // namespace zelto
