#include "ZeltoTemplates/Model/Material.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

std::string_view rawValue(Material material) {
  switch (material) {
    case Material::pla:
      return "pla";
    case Material::petg:
      return "petg";
    case Material::abs:
      return "abs";
    case Material::tpu:
      return "tpu";
  }
  return {};
}

std::optional<Material> materialFromRawValue(std::string_view text) { return caseFromRawValue(allMaterials, text); }

void to_json(nlohmann::json& json, Material material) { json = std::string(rawValue(material)); }

void from_json(const nlohmann::json& json, Material& material) {
  material = decodeRawValue(JsonReader(json), allMaterials, "Material");
}

}  // namespace zelto
