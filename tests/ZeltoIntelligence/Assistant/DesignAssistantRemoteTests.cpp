#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stop_token>
#include <string>
#include <thread>
#include <variant>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoIntelligence/Assistant/DesignAssistant.hpp"
#include "ZeltoIntelligence/Assistant/ReplySchemas.hpp"
#include "ZeltoIntelligence/Support/MessageService.hpp"
#include "ZeltoIntelligence/Support/RemoteModelFixtures.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto {
namespace designAssistantRemoteTests {

using nlohmann::json;
using testing::MessageService;
using testing::remoteConfiguration;
using testing::serviceReply;
using testing::textBlock;

// The defaults of a template as the model would write them, stepped lengths as texts.
json defaultParameters(const TemplateDescriptor& descriptor) {
  json parameters = json::object();
  const ParameterValues defaults = descriptor.schema().defaults();
  for (const ParameterField& field : descriptor.schema().fields) {
    const ParameterValue value = *defaults[field.key];
    if (auto length = value.asLength()) {
      parameters[field.key] = lengthSteps(field) ? json(lengthSteps(field)->front()) : json(length->value);
    } else if (auto integer = value.asInteger()) {
      parameters[field.key] = *integer;
    } else if (auto toggle = value.asToggle()) {
      parameters[field.key] = *toggle;
    } else if (auto choice = value.asChoice()) {
      parameters[field.key] = *choice;
    } else {
      parameters[field.key] = value.asAngle()->value;
    }
  }
  return parameters;
}

json structuredReply(const json& content) { return serviceReply(json::array({textBlock(content.dump())})); }

TemplateDescriptor gridfinityBin() { return *TemplateRegistry::descriptor(TemplateID("gridfinity.bin")); }

DesignAssistant remoteAssistant(const std::string& url) {
  return DesignAssistant(EngineConfiguration::claude(remoteConfiguration(url)), TemplateRegistry::all());
}

TEST(DesignAssistantRemoteTests, KeywordRequestIsOneRequestWithTheRequestsValuesOverTheModels) {
  json parameters = defaultParameters(gridfinityBin());
  parameters["unitsX"] = 1;
  parameters["unitsY"] = 1;
  parameters["magnetHoles"] = false;
  MessageService service(json::array({structuredReply({{"message", "Voici un bac."}, {"parameters", parameters}})}));
  const AssistantReply answer = remoteAssistant(service.url()).respond("bac gridfinity 3 x 2 avec aimants", {}, {});

  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 1U);
  const json body = json::parse(requests[0]["body"].get<std::string>());
  EXPECT_TRUE(body["system"].get<std::string>().starts_with("Tu es l'assistant de conception de Zelto"));
  const json& schema = body["output_config"]["format"]["schema"];
  EXPECT_EQ(schema["required"], json::array({"message", "parameters"}));
  EXPECT_EQ(schema["properties"]["parameters"]["description"], "Toutes les valeurs du gabarit gridfinity.bin");

  const auto* proposal = answer.proposal.asTemplate();
  ASSERT_NE(proposal, nullptr);
  EXPECT_EQ(proposal->templateID.rawValue, "gridfinity.bin");
  EXPECT_EQ(proposal->values["unitsX"], ParameterValue::integer(3));
  EXPECT_EQ(proposal->values["unitsY"], ParameterValue::integer(2));
  EXPECT_EQ(proposal->values["magnetHoles"], ParameterValue::toggle(true));
  EXPECT_EQ(answer.message, "Voici un bac.");
}

TEST(DesignAssistantRemoteTests, RequestWithoutKeywordAsksFamilyTemplateAndValues) {
  MessageService service(json::array({
      structuredReply({{"family", "storage"}}),
      structuredReply({{"templateID", "gridfinity.bin"}}),
      structuredReply({{"message", "Un bac."}, {"parameters", defaultParameters(gridfinityBin())}}),
  }));
  const AssistantReply answer = remoteAssistant(service.url()).respond("quelque chose de pratique", {}, {});
  EXPECT_EQ(service.requests().size(), 3U);
  EXPECT_EQ(answer.templateID(), TemplateID("gridfinity.bin"));
}

// Every object schema under `schema`, branches of unions included, refuses other properties, and no
// list carries a count bound.
void expectClosedWithoutCounts(const json& schema) {
  if (schema.is_array()) {
    for (const json& element : schema) expectClosedWithoutCounts(element);
    return;
  }
  if (!schema.is_object()) return;
  if (schema.contains("properties")) {
    EXPECT_EQ(schema.value("additionalProperties", true), false) << schema.dump();
  }
  EXPECT_FALSE(schema.contains("minItems") || schema.contains("maxItems")) << schema.dump();
  for (const auto& [key, value] : schema.items()) {
    if (key != "enum" && key != "const") expectClosedWithoutCounts(value);
  }
}

TEST(DesignAssistantRemoteTests, OffCatalogueRequestBuildsAGeneratedDesign) {
  const json design = {
      {"title", "Cube percé"},
      {"message", "Un cube de 40 mm percé d'un trou de 6 mm."},
      {"base", {{"type", "box"}, {"width", 40}, {"depth", 40}, {"height", 40}}},
      {"features", json::array({{{"type", "hole"}, {"radius", 3}, {"x", 0}, {"y", 0}}})},
  };
  MessageService service(json::array({structuredReply(design)}));
  const AssistantReply answer = remoteAssistant(service.url()).respond("un cube de 40 mm avec un trou de 6 mm", {}, {});

  // No family or template question: the design request is the only one.
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 1U);
  const json body = json::parse(requests[0]["body"].get<std::string>());
  const json& schema = body["output_config"]["format"]["schema"];
  EXPECT_EQ(schema["required"], json::array({"title", "message", "base", "features"}));
  ASSERT_EQ(schema["properties"]["base"]["anyOf"].size(), 6U);
  ASSERT_EQ(schema["properties"]["features"]["items"]["anyOf"].size(), 8U);
  EXPECT_EQ(schema["properties"]["features"]["items"]["anyOf"][3]["properties"]["type"]["const"], "holeCircle");
  expectClosedWithoutCounts(schema);
  // The design's token limit stays with the engine's own.
  EXPECT_EQ(body["max_tokens"], testing::applicationCeiling);

  const Recipe* recipe = answer.proposal.asRecipe();
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(recipe->title, "Cube percé");
  EXPECT_EQ(answer.message, "Un cube de 40 mm percé d'un trou de 6 mm.");
  const Solid part = RecipeInterpreter::build(*recipe);
  testing::expectClosedSolid(part);
  EXPECT_EQ(part.genus(), 1);
  // The cube less a polygonal hole: within 0.2 % of the cube less a round one.
  const double expected = 40.0 * 40 * 40 - std::numbers::pi * 3 * 3 * 40;
  EXPECT_NEAR(part.volume().value, expected, 0.002 * expected);
}

TEST(DesignAssistantRemoteTests, StopEndsARequestWhoseReplyIsHeld) {
  json held = structuredReply({{"message", "Trop tard."}, {"parameters", defaultParameters(gridfinityBin())}});
  held["delay"] = 60;
  MessageService service(json::array({held}));
  std::stop_source stop;
  std::jthread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop.request_stop();
  });
  // Were the stop not handed to the turn, the reply would arrive after a minute.
  try {
    remoteAssistant(service.url()).respond("bac gridfinity 3 x 2", {}, {}, stop.get_token());
    ADD_FAILURE() << "the request succeeded";
  } catch (const AssistantError& error) {
    EXPECT_EQ(error, AssistantError::failed("requête annulée"));
  }
  EXPECT_EQ(service.requests().size(), 1U);
}

TEST(DesignAssistantRemoteTests, ServiceFailuresReachTheCallerAsOneExplainedError) {
  const struct {
    const char* name;
    std::optional<json> reply;  // none: no service at all
    AssistantError::Case expected;
  } cases[] = {
      {"429", json{{"status", 429}, {"headers", json::array()}}, AssistantError::Case::rateLimited},
      {"401", json{{"status", 401}, {"headers", json::array()}}, AssistantError::Case::authenticationFailed},
      {"no server", std::nullopt, AssistantError::Case::network},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    std::optional<MessageService> service;
    if (testCase.reply) service.emplace(json::array({*testCase.reply}));
    const std::string url =
        service ? service->url() : "http://127.0.0.1:" + std::to_string(testing::closedPort()) + "/v1/messages";
    try {
      remoteAssistant(url).respond("bac gridfinity 3 x 2", {}, {});
      ADD_FAILURE() << "the request succeeded";
    } catch (const AssistantError& error) {
      EXPECT_EQ(error.errorCase(), testCase.expected);
      EXPECT_FALSE(error.explanation().empty());
    }
  }
}

}  // namespace designAssistantRemoteTests
}  // namespace zelto
