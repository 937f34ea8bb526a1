#pragma once
// A design assistant over a scripted model, whose recipe path and summary are stand-ins that say
// they were called, and replies of the small storage templates.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoIntelligence/Assistant/DesignAssistant.hpp"
#include "ZeltoIntelligence/Support/RemoteModelFixtures.hpp"
#include "ZeltoIntelligence/Support/RequestTemplates.hpp"
#include "ZeltoIntelligence/Support/ScriptedLanguageModel.hpp"

namespace zelto::testing {

class TestAssistant : public DesignAssistant {
 public:
  TestAssistant(std::shared_ptr<ScriptedLanguageModel> model, std::vector<TemplateDescriptor> templates,
                std::optional<std::int64_t> budget = std::nullopt, std::string apiKey = "sk-test")
      : DesignAssistant(EngineConfiguration::claude(remoteConfiguration("http://127.0.0.1:9/v1/messages", apiKey)),
                        model, std::move(templates), budget) {}

  // Condenses every conversation to the same summary.
  ConversationState summarize(const ConversationState&) const override {
    ++summaryCount;
    return ConversationState{Transcript(), std::string("Résumé de la conversation.")};
  }
  AssistantReply designRecipe(std::string_view, const DesignContext&, const ConversationState&) const override {
    throw AssistantError::invalidOutput("chemin des recettes");
  }

  mutable int summaryCount = 0;
};

inline std::shared_ptr<ScriptedLanguageModel> scripted(std::vector<ScriptedLanguageModel::Turn> turns) {
  return std::make_shared<ScriptedLanguageModel>(std::move(turns));
}

inline ScriptedLanguageModel::Turn reply(const nlohmann::ordered_json& json) {
  return ScriptedLanguageModel::Text{json.dump()};
}

// The defaults of fakes::FakeBin, with `changes` laid over them.
inline nlohmann::ordered_json binParameters(const nlohmann::ordered_json& changes = nlohmann::ordered_json::object()) {
  nlohmann::ordered_json parameters = {{"unitsX", 1},
                                       {"unitsY", 1},
                                       {"unitsZ", 2},
                                       {"width", 1},
                                       {"depth", 1},
                                       {"height", 1},
                                       {"dividerThickness", 0.4},
                                       {"compartmentsX", 1},
                                       {"compartmentsY", 1},
                                       {"magnetHoles", false},
                                       {"lidStyle", "sliding"}};
  for (const auto& [key, value] : changes.items()) parameters[key] = value;
  return parameters;
}

inline ScriptedLanguageModel::Turn valuesReply(const std::string& message, const nlohmann::ordered_json& parameters) {
  return reply({{"message", message}, {"parameters", parameters}});
}

}  // namespace zelto::testing
