#include "ZeltoGeometry/HeatSetInsertHole.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto {

void to_json(nlohmann::json& json, const HeatSetInsertHole& hole) {
  json = nlohmann::json{
      {"holeDiameter", hole.holeDiameter},
      {"insertLength", hole.insertLength},
      {"minimumWallThickness", hole.minimumWallThickness},
  };
}

void from_json(const nlohmann::json& json, HeatSetInsertHole& hole) {
  const JsonReader reader(json);
  hole = HeatSetInsertHole{
      reader.decode<Millimeters>("holeDiameter"),
      reader.decode<Millimeters>("insertLength"),
      reader.decode<Millimeters>("minimumWallThickness"),
  };
}

}  // namespace zelto

std::size_t std::hash<zelto::HeatSetInsertHole>::operator()(const zelto::HeatSetInsertHole& hole) const noexcept {
  std::size_t seed = zelto::hashDouble(hole.holeDiameter.value);
  seed = zelto::hashCombine(seed, zelto::hashDouble(hole.insertLength.value));
  return zelto::hashCombine(seed, zelto::hashDouble(hole.minimumWallThickness.value));
}
