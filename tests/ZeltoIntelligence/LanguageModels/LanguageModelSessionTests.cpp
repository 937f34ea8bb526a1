#include "ZeltoIntelligence/LanguageModels/LanguageModelSession.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZeltoIntelligence/LanguageModels/LanguageModelError.hpp"
#include "ZeltoIntelligence/LanguageModels/PrivateCloudComputeLanguageModel.hpp"
#include "ZeltoIntelligence/LanguageModels/SystemLanguageModel.hpp"
#include "ZeltoIntelligence/Support/ScriptedLanguageModel.hpp"

namespace zelto {
namespace languageModelSessionTests {

using testing::ScriptedLanguageModel;

// Looks up a screw clearance; throws for an unknown size.
class ClearanceTool : public Tool {
 public:
  std::string name() const override { return "clearance"; }
  std::string description() const override { return "Perçage de passage d'une vis."; }
  GenerationSchema parameters() const override {
    return GenerationSchema::object("Arguments", "", {{"size", "", GenerationSchema::stringChoice({"M3", "M4"})}});
  }
  std::string call(const GeneratedContent& arguments) override {
    ++calls;
    const std::string size = arguments.string("size");
    if (size == "M3") return "3,4 mm";
    throw std::runtime_error("taille inconnue");
  }
  int calls = 0;
};

ScriptedLanguageModel::Turn clearanceCall(const std::string& id, const std::string& size = "M3") {
  return ScriptedLanguageModel::ToolCalls{{{id, "clearance", R"({"size":")" + size + R"("})"}}};
}

struct SessionTests : ::testing::Test {
  std::shared_ptr<ClearanceTool> tool = std::make_shared<ClearanceTool>();
  std::shared_ptr<ScriptedLanguageModel> model;

  LanguageModelSession session(std::vector<ScriptedLanguageModel::Turn> turns) {
    model = std::make_shared<ScriptedLanguageModel>(std::move(turns));
    return LanguageModelSession(model, {tool}, "Réponds en français.");
  }
};

TEST_F(SessionTests, ToolCallIsRecordedAndSeenByTheNextTurn) {
  auto chat = session({clearanceCall("c1"), ScriptedLanguageModel::Text{"Percez à 3,4 mm."}});
  EXPECT_EQ(chat.respond("Quel perçage pour une M3 ?"), "Percez à 3,4 mm.");
  const auto& entries = chat.transcript().entries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_TRUE(std::holds_alternative<Transcript::Instructions>(entries[0]));
  EXPECT_TRUE(std::holds_alternative<Transcript::Prompt>(entries[1]));
  EXPECT_EQ(std::get<Transcript::ToolCalls>(entries[2]).calls.at(0).id, "c1");
  const auto& output = std::get<Transcript::ToolOutput>(entries[3]);
  EXPECT_EQ(output.id, "c1");
  EXPECT_EQ(Transcript::text(output.segments), "3,4 mm");
  EXPECT_EQ(Transcript::text(std::get<Transcript::Response>(entries[4]).segments), "Percez à 3,4 mm.");
  ASSERT_EQ(model->requests().size(), 2u);
  EXPECT_EQ(model->requests()[1].transcript.entries().size(), 4u);
  EXPECT_EQ(model->requests()[1].transcript.entries()[3], entries[3]);
}

TEST_F(SessionTests, ToolRoundsAreBounded) {
  for (std::size_t rounds : {LanguageModelSession::maximumToolRounds, LanguageModelSession::maximumToolRounds + 1}) {
    SCOPED_TRACE(rounds);
    std::vector<ScriptedLanguageModel::Turn> turns;
    for (std::size_t round = 0; round < rounds; ++round) turns.push_back(clearanceCall("c" + std::to_string(round)));
    turns.emplace_back(ScriptedLanguageModel::Text{"fini"});
    auto chat = session(std::move(turns));
    const Transcript before = chat.transcript();
    if (rounds <= LanguageModelSession::maximumToolRounds) {
      EXPECT_EQ(chat.respond("Vis ?"), "fini");
    } else {
      try {
        (void)chat.respond("Vis ?");
        ADD_FAILURE() << "answered";
      } catch (const LanguageModelError& error) {
        EXPECT_EQ(error.kind(), LanguageModelError::Kind::other);
      }
      EXPECT_EQ(chat.transcript(), before);
      EXPECT_EQ(model->requests().size(), LanguageModelSession::maximumToolRounds + 1);
    }
  }
}

TEST_F(SessionTests, BadTurnsFailWithoutChangingTheTranscript) {
  const auto schema = GenerationSchema::object("Answer", "", {{"n", "", GenerationSchema::integer()}});
  {
    auto chat = session({ScriptedLanguageModel::ToolCalls{{{"c1", "drill", "{}"}}}});
    EXPECT_THROW((void)chat.respond("Vis ?"), LanguageModelError);
    EXPECT_EQ(chat.transcript().entries().size(), 1u);
  }
  {
    ScriptedLanguageModel::ToolCalls flood;
    for (std::size_t index = 0; index <= LanguageModelSession::maximumToolCallsPerRound; ++index) {
      flood.calls.push_back({"c" + std::to_string(index), "clearance", R"({"size":"M3"})"});
    }
    auto chat = session({flood, ScriptedLanguageModel::Text{"fini"}});
    EXPECT_THROW((void)chat.respond("Vis ?"), LanguageModelError);
    EXPECT_EQ(tool->calls, 0);
  }
  {
    auto chat = session({ScriptedLanguageModel::Text{"Je pense que 3."}});
    EXPECT_THROW((void)chat.respond("Combien ?", schema), LanguageModelError);
    EXPECT_EQ(chat.transcript().entries().size(), 1u);
  }
  {
    auto chat = session({LanguageModelError(LanguageModelError::Kind::guardrailViolation)});
    try {
      (void)chat.respond("Combien ?");
      ADD_FAILURE() << "answered";
    } catch (const LanguageModelError& error) {
      EXPECT_EQ(error.kind(), LanguageModelError::Kind::guardrailViolation);
    }
  }
  for (const char* arguments : {R"({"size":"M9"})", "pas du JSON"}) {
    SCOPED_TRACE(arguments);
    auto chat = session({ScriptedLanguageModel::ToolCalls{{{"c1", "clearance", arguments}}}});
    try {
      (void)chat.respond("Vis ?");
      ADD_FAILURE() << "answered";
    } catch (const LanguageModelSession::ToolCallError& error) {
      EXPECT_EQ(error.toolName(), "clearance");
      EXPECT_TRUE(error.underlyingError());
    }
  }
}

TEST_F(SessionTests, SchemaAnswerIsReadAndRecordedAsStructure) {
  const auto schema = GenerationSchema::object("Answer", "", {{"n", "", GenerationSchema::integer(1, 10)}});
  auto chat = session({ScriptedLanguageModel::Text{R"({"n":4})"}});
  EXPECT_EQ(chat.respond("Combien ?", schema).integer("n"), 4);
  ASSERT_EQ(model->requests().size(), 1u);
  EXPECT_EQ(model->requests()[0].outputSchema, schema);
  const auto& response = std::get<Transcript::Response>(chat.transcript().entries().back());
  EXPECT_EQ(response.segments.at(0), Transcript::Segment(Transcript::StructuredSegment{"Answer", R"({"n":4})"}));
}

TEST_F(SessionTests, ProfileOptionsAndToolsReachTheModel) {
  model = std::make_shared<ScriptedLanguageModel>(
      std::vector<ScriptedLanguageModel::Turn>{ScriptedLanguageModel::Text{"a"}, ScriptedLanguageModel::Text{"b"}});
  const Transcript history({Transcript::Instructions{{Transcript::TextSegment{"anciennes"}}, {}},
                            Transcript::Prompt{{Transcript::TextSegment{"Bonjour"}}},
                            Transcript::Response{{Transcript::TextSegment{"Bonjour !"}}}});
  LanguageModelSession chat({"Nouvelles consignes", model, 0.2, {tool}}, history);
  (void)chat.respond("Une boîte", GenerationOptions{std::nullopt, 300});
  (void)chat.respond("Plus haute", GenerationOptions{0.7, std::nullopt});

  ASSERT_EQ(model->requests().size(), 2u);
  const LanguageModelRequest& first = model->requests()[0];
  EXPECT_EQ(first.options, (GenerationOptions{0.2, 300}));
  EXPECT_EQ(model->requests()[1].options, (GenerationOptions{0.7, std::nullopt}));
  ASSERT_EQ(first.enabledTools.size(), 1u);
  EXPECT_EQ(first.enabledTools[0].name, "clearance");
  EXPECT_EQ(first.enabledTools[0].parametersJSON, tool->parameters().jsonSchema().jsonString());

  const auto& entries = chat.transcript().entries();
  ASSERT_EQ(entries.size(), 7u);
  const auto& instructions = std::get<Transcript::Instructions>(entries[0]);
  EXPECT_EQ(Transcript::text(instructions.segments), "Nouvelles consignes");
  EXPECT_EQ(instructions.toolDefinitions, first.enabledTools);
  EXPECT_EQ(entries[1], history.entries()[1]);
}

TEST(StandInModelTests, ReportDeviceNotEligibleAndFail) {
  const std::vector<std::shared_ptr<LanguageModel>> models{SystemLanguageModel::defaultModel(),
                                                           std::make_shared<PrivateCloudComputeLanguageModel>()};
  for (const auto& model : models) {
    EXPECT_EQ(model->availability(), LanguageModel::Availability::deviceNotEligible);
    LanguageModelSession chat(model);
    try {
      (void)chat.respond("Bonjour");
      ADD_FAILURE() << "answered";
    } catch (const LanguageModelError& error) {
      EXPECT_EQ(error.kind(), LanguageModelError::Kind::other);
      EXPECT_EQ(error.debugDescription(), "modèle indisponible sur ce système");
    }
  }
  EXPECT_THROW((void)SystemLanguageModel::defaultModel()->tokenCount({}), LanguageModelError);
}

}  // namespace languageModelSessionTests
}  // namespace zelto
