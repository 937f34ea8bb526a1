#include "ZeltoGeometry/Vector3D.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto {

void to_json(nlohmann::json& json, const Vector3D& vector) {
  json = nlohmann::json{{"x", vector.x}, {"y", vector.y}, {"z", vector.z}};
}

void from_json(const nlohmann::json& json, Vector3D& vector) {
  const JsonReader reader(json);
  vector = Vector3D{reader.decode<Millimeters>("x"), reader.decode<Millimeters>("y"), reader.decode<Millimeters>("z")};
}

}  // namespace zelto
