#include "ZeltoTemplates/Model/TemplateID.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"

zelto::TemplateID nlohmann::adl_serializer<zelto::TemplateID>::from_json(const nlohmann::json& json) {
  return zelto::TemplateID(zelto::JsonReader(json).string());
}

void nlohmann::adl_serializer<zelto::TemplateID>::to_json(nlohmann::json& json, const zelto::TemplateID& id) {
  json = id.rawValue;
}
