#pragma once

#include <memory>
#include <string>

#include <QString>

#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/MockProjectRepository.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Main/PartFabricator.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/ScriptedAssistant.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto::testing {

// A 40 × 20 × 5 mm box recipe with the given title.
inline Recipe titledBoxRecipe(const std::string& title) {
  return JsonReader(parseJson(R"({"title":)" + nlohmann::json(title).dump() +
                              R"(,"steps":[{"operation":"box","inputs":[],"width":40,"depth":20,"height":5}]})"))
      .decode<Recipe>();
}

// The application's own fabricator, whose assistant answers every request with that box titled by
// the request itself, over settings in memory (lengths in millimetres) and a project store in memory.
struct TitledBoxFabricator {
  TitledBoxFabricator() {
    defaults.setString(QString::fromLatin1(displayUnitDefaultsKey), QStringLiteral("millimeters"));
  }

  MemoryUserDefaults defaults;
  PrintProfileStore profiles{defaults};
  TemplateModelGenerator generator;
  std::shared_ptr<MockProjectRepository> repository = std::make_shared<MockProjectRepository>();
  std::shared_ptr<ScriptedAssistant> assistant = std::make_shared<ScriptedAssistant>([](const std::string& request) {
    return AssistantReply{DesignProposal::recipe(titledBoxRecipe(request)), "Voici.", {}, {}};
  });
  ScriptedEngines engines{AssistantEngine::onDevice, assistant};
  PartFabricator fabricator{engines, profiles, generator, repository, defaults};
};

}  // namespace zelto::testing
