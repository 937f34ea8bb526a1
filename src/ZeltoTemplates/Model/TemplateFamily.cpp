#include "ZeltoTemplates/Model/TemplateFamily.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

std::string_view rawValue(TemplateFamily family) {
  switch (family) {
    case TemplateFamily::storage:
      return "storage";
    case TemplateFamily::boxes:
      return "boxes";
    case TemplateFamily::fixings:
      return "fixings";
    case TemplateFamily::plates:
      return "plates";
    case TemplateFamily::workshop:
      return "workshop";
    case TemplateFamily::home:
      return "home";
    case TemplateFamily::mechanics:
      return "mechanics";
    case TemplateFamily::shapes:
      return "shapes";
    case TemplateFamily::bricks:
      return "bricks";
  }
  return {};
}

std::optional<TemplateFamily> templateFamilyFromRawValue(std::string_view text) {
  return caseFromRawValue(allTemplateFamilies, text);
}

LocalizedText localizedName(TemplateFamily family) {
  switch (family) {
    case TemplateFamily::storage:
      return "Rangement";
    case TemplateFamily::boxes:
      return "Boîtes";
    case TemplateFamily::fixings:
      return "Fixations";
    case TemplateFamily::plates:
      return "Plaques";
    case TemplateFamily::workshop:
      return "Atelier";
    case TemplateFamily::home:
      return "Maison";
    case TemplateFamily::mechanics:
      return "Mécanique";
    case TemplateFamily::shapes:
      return "Formes simples";
    case TemplateFamily::bricks:
      return "Briques";
  }
  return "";
}

std::optional<LocalizedText> disclaimer(TemplateFamily family) {
  if (family == TemplateFamily::bricks) {
    return LocalizedText("Briques à emboîter, de ×1 à ×10");
  }
  return std::nullopt;
}

void to_json(nlohmann::json& json, TemplateFamily family) { json = std::string(rawValue(family)); }

void from_json(const nlohmann::json& json, TemplateFamily& family) {
  family = decodeRawValue(JsonReader(json), allTemplateFamilies, "TemplateFamily");
}

}  // namespace zelto
