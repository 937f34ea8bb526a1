#include "ZeltoGeometry/BoundingBox.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto {

void to_json(nlohmann::json& json, const BoundingBox& box) {
  json = nlohmann::json{{"min", box.min}, {"max", box.max}};
}

void from_json(const nlohmann::json& json, BoundingBox& box) {
  const JsonReader reader(json);
  box = BoundingBox{reader.decode<Vector3D>("min"), reader.decode<Vector3D>("max")};
}

}  // namespace zelto
