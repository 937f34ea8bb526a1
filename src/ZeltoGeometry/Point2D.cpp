#include "ZeltoGeometry/Point2D.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto {

void to_json(nlohmann::json& json, const Point2D& point) { json = nlohmann::json{{"x", point.x}, {"y", point.y}}; }

void from_json(const nlohmann::json& json, Point2D& point) {
  const JsonReader reader(json);
  point = Point2D{reader.decode<Millimeters>("x"), reader.decode<Millimeters>("y")};
}

}  // namespace zelto
