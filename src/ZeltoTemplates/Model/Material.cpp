#include "ZeltoTemplates/Model/Material.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "ZeltoGeometry/JsonDecoding.hpp"

namespace zelto {

std::string_view rawValue(Material material) {
  switch (material) {
    case Material::pla: return "pla";
    case Material::petg: return "petg";
    case Material::abs: return "abs";
    case Material::tpu: return "tpu";
  }
  return {};
}

std::optional<Material> materialFromRawValue(std::string_view text) {
  for (Material material : allMaterials) {
    if (rawValue(material) == text) {
      return material;
    }
  }
  return std::nullopt;
}

void to_json(nlohmann::json& json, Material material) {
  json = std::string(rawValue(material));
}

void from_json(const nlohmann::json& json, Material& material) {
  const JsonReader reader(json);
  const std::string text = reader.string();
  const std::optional<Material> decoded = materialFromRawValue(text);
  if (!decoded) {
    throw DecodingError::dataCorrupted(reader.codingPath(),
                                       "Cannot initialize Material from invalid String value " + text);
  }
  material = *decoded;
}

}  // namespace zelto
