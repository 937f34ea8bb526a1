#include "ZeltoIntelligence/Assistant/AssistantEngine.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ZeltoFoundation/Json/DecodingError.hpp"

namespace zelto {
namespace assistantEngineTests {

struct EngineCase {
  AssistantEngine engine;
  const char* raw;
  const char* label;
  const char* badge;
  bool remote;
};

TEST(AssistantEngineTests, EachEngineHasItsRawValueTitlesAndPlace) {
  const std::vector<EngineCase> cases{
      {AssistantEngine::onDevice, "onDevice", "Modèle sur l’appareil", "sur l’appareil", false},
      {AssistantEngine::privateCloud, "privateCloud", "Modèle sur le cloud privé", "Cloud privé", true},
      {AssistantEngine::claude, "claude", "Claude, avec votre clé API", "Claude", true},
  };
  ASSERT_EQ(allAssistantEngines.size(), cases.size());
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const EngineCase& example = cases[index];
    EXPECT_EQ(allAssistantEngines[index], example.engine);
    EXPECT_EQ(rawValue(example.engine), example.raw);
    EXPECT_EQ(assistantEngineFromRawValue(example.raw), example.engine);
    EXPECT_EQ(label(example.engine), example.label);
    EXPECT_EQ(badge(example.engine), example.badge);
    EXPECT_EQ(isRemote(example.engine), example.remote);
    EXPECT_EQ(nlohmann::json(example.engine), example.raw);
    EXPECT_EQ(nlohmann::json(example.raw).get<AssistantEngine>(), example.engine);
  }
}

TEST(AssistantEngineTests, OnlyTheExactRawValuesMakeAnEngine) {
  for (const char* text : {"Claude", "ONDEVICE", "privatecloud", "", " claude", "claude "}) {
    EXPECT_EQ(assistantEngineFromRawValue(text), std::nullopt) << text;
    EXPECT_THROW((void)nlohmann::json(text).get<AssistantEngine>(), DecodingError) << text;
  }
}

}  // namespace assistantEngineTests
}  // namespace zelto
