#include "ZeltoIntelligence/Assistant/DesignAssistant.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include <string>
#include <vector>

#include "ZeltoIntelligence/Assistant/ReplySchemas.hpp"
#include "ZeltoIntelligence/Prompts/AssistantInstructions.hpp"
#include "ZeltoIntelligence/Support/AssistantFixtures.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto {
namespace designAssistantTests {

using fakes::FakeBin;
using fakes::FakeGear;
using fakes::FakeTray;
using testing::binParameters;
using testing::reply;
using testing::scripted;
using testing::TestAssistant;
using testing::valuesReply;

AssistantError errorOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const AssistantError& error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return AssistantError::failed("none");
}

DesignContext openTemplate(const char* id) {
  DesignContext context;
  context.templateID = TemplateID(id);
  return context;
}

Transcript::Segment text(const char* content) { return Transcript::TextSegment{content}; }

TEST(DesignAssistantTests, UnavailableEngineOrEmptyRequestNeverReachTheModel) {
  const auto model = scripted({});
  const TestAssistant withoutKey(model, {descriptor<FakeBin>()}, std::nullopt, "  ");
  EXPECT_EQ(errorOf([&] { withoutKey.respond("  \n", {}, {}); }),
            AssistantError::unavailable(AssistantAvailability::missingAPIKey));
  const TestAssistant assistant(model, {descriptor<FakeBin>()});
  EXPECT_EQ(errorOf([&] { assistant.respond(" \n\t\u00a0", {}, {}); }), AssistantError::invalidOutput("demande vide"));
  EXPECT_TRUE(model->requests().empty());
  // This platform has no on-device model.
  EXPECT_EQ(DesignAssistant::currentAvailability(), AssistantAvailability::deviceNotEligible);
  EXPECT_EQ(errorOf([&] { DesignAssistant(EngineConfiguration::onDevice(), {}).respond("un bac", {}, {}); }),
            AssistantError::unavailable(AssistantAvailability::deviceNotEligible));
}

TEST(DesignAssistantTests, DefaultBudgetsByEngine) {
  EXPECT_EQ(DesignAssistant(EngineConfiguration::onDevice(), {}).historyTokenBudget(), 1500);
  EXPECT_EQ(DesignAssistant(EngineConfiguration::privateCloud(), {}).historyTokenBudget(), 12000);
  EXPECT_EQ(TestAssistant(scripted({}), {}).historyTokenBudget(), 60000);
  EXPECT_EQ(TestAssistant(scripted({}), {}, 42).historyTokenBudget(), 42);
}

TEST(DesignAssistantTests, TokenEstimateCountsCharactersOfWhatWasSaidDividedByThree) {
  const TestAssistant assistant(scripted({}), {});
  const struct {
    const char* name;
    std::vector<Transcript::Entry> entries;
    std::int64_t estimate;
  } cases[] = {
      {"empty", {}, 0},
      {"prompt and response", {Transcript::Prompt{{text("0123456789")}}, Transcript::Response{{text("abcde")}}}, 5},
      {"instructions and tool calls are free",
       {Transcript::Instructions{{text("Tu es un assistant très bavard.")}, {}},
        Transcript::Prompt{{text("0123456789")}}, Transcript::ToolCalls{{{"1", "lookup", R"({"size":"M3"})"}}},
        Transcript::Response{{text("abcde")}}},
       5},
      {"tool output and structured reply",
       {Transcript::ToolOutput{"1", "lookup", {text("abc")}},
        Transcript::Response{{Transcript::StructuredSegment{"Reply", R"({"a":1})"}}}},
       3},
      // An e with a combining accent is one character; so is a flag of two regional indicators.
      {"user-perceived characters", {Transcript::Prompt{{text("e\u0301e\u0301e\u0301\U0001F1EB\U0001F1F7é")}}}, 1},
      {"rounded down", {Transcript::Prompt{{text("12345678")}}}, 2},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(assistant.estimatedTokenCount({Transcript(testCase.entries), "un résumé qui ne compte pas"}),
              testCase.estimate);
  }
}

TEST(DesignAssistantTests, HistoryAboveTheBudgetIsSummarisedFirst) {
  const ConversationState conversation{
      Transcript({Transcript::Prompt{{text("0123456789")}}, Transcript::Response{{text("abcde")}}}), std::nullopt};
  for (const std::int64_t budget : {5, 4}) {
    SCOPED_TRACE(budget);
    const auto model = scripted({reply({{"templateID", "gridfinity.fakebin"}}), valuesReply("Fait.", binParameters())});
    const TestAssistant assistant(model, {descriptor<FakeBin>()}, budget);
    const AssistantReply answer = assistant.respond("plus grand", openTemplate("storage.faketray"), conversation);
    const bool summarised = budget < 5;
    EXPECT_EQ(assistant.summaryCount, summarised ? 1 : 0);
    ASSERT_EQ(model->requests().size(), 2U);
    const auto& entries = model->requests()[1].transcript.entries();
    // The summary replaces the history: instructions and the prompt alone are sent.
    EXPECT_EQ(entries.size(), summarised ? 2U : 4U);
    EXPECT_EQ(answer.conversation.summary,
              summarised ? std::optional<std::string>("Résumé de la conversation.") : std::nullopt);
  }
}

TEST(DesignAssistantTests, CurrentValuesComeFromTheOpenPartOnlyForItsOwnTemplate) {
  const ParameterValues defaults = descriptor<FakeBin>().schema().defaults();
  {
    const auto model = scripted({reply({{"templateID", "gridfinity.fakebin"}}), valuesReply("Rien.", binParameters())});
    const AssistantReply answer =
        TestAssistant(model, {descriptor<FakeBin>()}).respond("le même", openTemplate("gridfinity.fakebin"), {});
    EXPECT_EQ(answer.proposal, DesignProposal::templated(TemplateID("gridfinity.fakebin"), defaults, {}));
    EXPECT_EQ(answer.message,
              "Aucun paramètre n’a changé. Précisez la valeur à modifier, par exemple « largeur 90 mm ».");
  }
  {
    const auto model =
        scripted({reply({{"templateID", "gridfinity.fakebin"}}), valuesReply(" Un bac. ", binParameters())});
    const AssistantReply answer = TestAssistant(model, {descriptor<FakeBin>(), descriptor<FakeTray>()})
                                      .respond("un bac", openTemplate("storage.faketray"), {});
    const auto* proposal = answer.proposal.asTemplate();
    ASSERT_NE(proposal, nullptr);
    EXPECT_EQ(proposal->values, defaults);
    ASSERT_EQ(proposal->changes.size(), descriptor<FakeBin>().schema().fields.size());
    for (const ParameterChange& change : proposal->changes) EXPECT_EQ(change.oldValue, std::nullopt) << change.key;
    EXPECT_EQ(proposal->changes.front().key, "unitsX");
    EXPECT_EQ(answer.message, "Un bac.");
  }
}

TEST(DesignAssistantTests, StoppedRequestFailsBeforeAskingTheModel) {
  const auto model = scripted({});
  std::stop_source source;
  source.request_stop();
  EXPECT_EQ(
      errorOf([&] { TestAssistant(model, {descriptor<FakeBin>()}).respond("un bac", {}, {}, source.get_token()); }),
      AssistantError::failed("requête annulée"));
  EXPECT_TRUE(model->requests().empty());
}

// Choice.

std::vector<TemplateDescriptor> firstTemplates(std::size_t count) {
  const auto& all = TemplateRegistry::all();
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)};
}

TEST(DesignAssistantTests, NothingOpenTriesKeywordsAndOffCatalogueWithoutTheModel) {
  const auto model = scripted({});
  const TestAssistant assistant(model, TemplateRegistry::all());
  const auto chosen = assistant.chooseTemplate("bac gridfinity 3 x 2 avec aimants", {});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->id().rawValue, "gridfinity.bin");
  EXPECT_EQ(assistant.chooseTemplate("porte-clé", {}), std::nullopt);
  EXPECT_TRUE(model->requests().empty());
}

TEST(DesignAssistantTests, FifteenTemplatesAreOneQuestionSixteenAskTheFamilyFirst) {
  const auto fifteen = firstTemplates(15);
  const std::string open = fifteen.front().id().rawValue;
  const std::string other = fifteen[1].id().rawValue;
  {
    const auto model = scripted({reply({{"templateID", other}})});
    const auto chosen = TestAssistant(model, fifteen).chooseTemplate("bac gridfinity", openTemplate(open.c_str()));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id().rawValue, other);
    ASSERT_EQ(model->requests().size(), 1U);
    const LanguageModelRequest& question = model->requests().front();
    EXPECT_EQ(question.options.temperature, 0.0);
    EXPECT_EQ(question.options.maximumResponseTokens, std::nullopt);
    EXPECT_TRUE(question.enabledTools.empty());
    EXPECT_EQ(question.outputSchema, templateSelectionSchema(fifteen));
    // No history: the instructions naming the open template, then the request.
    const auto& entries = question.transcript.entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(Transcript::text(std::get<Transcript::Instructions>(entries[0]).segments),
              templateChoiceInstructions(fifteen, open));
  }
  {
    const auto sixteen = firstTemplates(16);
    const std::string family(rawValue(sixteen[1].family()));
    const auto model = scripted({reply({{"family", family}}), reply({{"templateID", other}})});
    const std::stop_source source;
    const auto chosen =
        TestAssistant(model, sixteen).chooseTemplate("bac gridfinity", openTemplate(open.c_str()), source.get_token());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id().rawValue, other);
    ASSERT_EQ(model->requests().size(), 2U);
    // A stop reaches both questions while they are asked.
    for (const LanguageModelRequest& question : model->requests()) EXPECT_EQ(question.stop, source.get_token());
    EXPECT_EQ(model->requests()[0].outputSchema, familyChoiceSchema(sixteen));
    EXPECT_EQ(model->requests()[0].options.temperature, 0.0);
    EXPECT_EQ(
        Transcript::text(std::get<Transcript::Instructions>(model->requests()[0].transcript.entries()[0]).segments),
        familyChoiceInstructions(sixteen, sixteen.front().family(), false));
  }
}

std::vector<TemplateDescriptor> fifteenBinsAndAGear() {
  std::vector<TemplateDescriptor> templates(15, descriptor<FakeBin>());
  templates.push_back(descriptor<FakeGear>());
  return templates;
}

TEST(DesignAssistantTests, FamilyWithOneTemplateNeedsNoSecondQuestion) {
  const auto model = scripted({reply({{"family", "mechanics"}})});
  const auto chosen = TestAssistant(model, fifteenBinsAndAGear()).chooseTemplate("un engrenage", openTemplate("x.y"));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->id().rawValue, "mech.fakegear");
  EXPECT_EQ(model->requests().size(), 1U);
}

TEST(DesignAssistantTests, RecipeOpenWithATemplateIdentifierIsARecipeToTheFamilyQuestion) {
  const auto model = scripted({reply({{"family", "recipe"}})});
  DesignContext context = openTemplate("gridfinity.fakebin");
  context.recipe = Recipe{};
  const auto templates = fifteenBinsAndAGear();
  EXPECT_EQ(TestAssistant(model, templates).chooseTemplate("plus haut", context), std::nullopt);
  ASSERT_EQ(model->requests().size(), 1U);
  EXPECT_EQ(Transcript::text(std::get<Transcript::Instructions>(model->requests()[0].transcript.entries()[0]).segments),
            familyChoiceInstructions(templates, std::nullopt, true));
}

TEST(DesignAssistantTests, ChoiceAnswersAreTakenExactly) {
  using Result = std::variant<std::optional<std::string>, AssistantError>;
  const struct {
    const char* name;
    std::vector<TemplateDescriptor> templates;
    std::vector<nlohmann::ordered_json> answers;
    Result expected;
  } cases[] = {
      {"template recipe", {descriptor<FakeBin>()}, {{{"templateID", "recipe"}}}, std::optional<std::string>()},
      {"template Recipe",
       {descriptor<FakeBin>()},
       {{{"templateID", "Recipe"}}},
       AssistantError::invalidOutput("gabarit inconnu « Recipe »")},
      {"template space",
       {descriptor<FakeBin>()},
       {{{"templateID", " recipe"}}},
       AssistantError::invalidOutput("gabarit inconnu «  recipe »")},
      {"family recipe", fifteenBinsAndAGear(), {{{"family", "recipe"}}}, std::optional<std::string>()},
      {"family Recipe",
       fifteenBinsAndAGear(),
       {{{"family", "Recipe"}}},
       AssistantError::invalidOutput("famille inconnue « Recipe »")},
      {"family without templates",
       fifteenBinsAndAGear(),
       {{{"family", "plates"}}},
       AssistantError::invalidOutput("famille inconnue « plates »")},
      {"template outside the family",
       [] {
         auto templates = fifteenBinsAndAGear();
         templates.push_back(descriptor<FakeTray>());
         return templates;
       }(),
       {{{"family", "storage"}}, {{"templateID", "mech.fakegear"}}},
       AssistantError::invalidOutput("gabarit inconnu « mech.fakegear »")},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    std::vector<testing::ScriptedLanguageModel::Turn> turns;
    for (const auto& answer : testCase.answers) turns.push_back(reply(answer));
    const TestAssistant assistant(scripted(turns), testCase.templates);
    Result result = std::optional<std::string>();
    try {
      const auto chosen = assistant.chooseTemplate("quelque chose", openTemplate("gridfinity.fakebin"));
      if (chosen) result = std::optional<std::string>(chosen->id().rawValue);
    } catch (const AssistantError& error) {
      result = error;
    }
    EXPECT_EQ(result, testCase.expected);
  }
}

}  // namespace designAssistantTests
}  // namespace zelto
