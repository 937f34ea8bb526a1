#include "ZeltoIntelligence/Assistant/AssistantEngine.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/RawValueEnum.hpp"
#include "ZeltoIntelligence/Assistant/AssistantText.hpp"

namespace zelto {

std::string_view rawValue(AssistantEngine engine) {
  switch (engine) {
    case AssistantEngine::onDevice:
      return "onDevice";
    case AssistantEngine::privateCloud:
      return "privateCloud";
    case AssistantEngine::claude:
      return "claude";
  }
  return {};
}

std::optional<AssistantEngine> assistantEngineFromRawValue(std::string_view text) {
  return caseFromRawValue(allAssistantEngines, text);
}

std::string label(AssistantEngine engine) {
  switch (engine) {
    case AssistantEngine::onDevice:
      return assistantText("Modèle sur l’appareil");
    case AssistantEngine::privateCloud:
      return assistantText("Modèle sur le cloud privé");
    case AssistantEngine::claude:
      return assistantText("Claude, avec votre clé API");
  }
  return {};
}

std::string badge(AssistantEngine engine) {
  switch (engine) {
    case AssistantEngine::onDevice:
      return assistantText("sur l’appareil");
    case AssistantEngine::privateCloud:
      return assistantText("Cloud privé");
    case AssistantEngine::claude:
      return assistantText("Claude");
  }
  return {};
}

bool isRemote(AssistantEngine engine) { return engine != AssistantEngine::onDevice; }

void to_json(nlohmann::json& json, AssistantEngine engine) { json = std::string(rawValue(engine)); }

void from_json(const nlohmann::json& json, AssistantEngine& engine) {
  engine = decodeRawValue(JsonReader(json), allAssistantEngines, "AssistantEngine");
}

}  // namespace zelto
