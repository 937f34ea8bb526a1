#include "ZeltoApp/Main/ImageProjectState.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"

namespace zelto {

std::string ImageProjectState::json() const {
  // Written by hand: the JSON value type sorts keys, and readers expect "values" first.
  return "{\"values\":" + jsonText(nlohmann::json(values)) + ",\"image\":" + jsonText(nlohmann::json(image)) + "}";
}

ImageProjectState ImageProjectState::fromJson(std::span<const std::uint8_t> bytes) {
  const nlohmann::json json = parseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const JsonReader reader(json);
  return ImageProjectState{reader.required("values").decode<ParameterValues>(),
                           reader.required("image").decode<LuminanceGrid>()};
}

}  // namespace zelto
