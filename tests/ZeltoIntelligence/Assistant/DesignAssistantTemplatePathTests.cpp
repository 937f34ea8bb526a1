#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ZeltoIntelligence/Assistant/DesignAssistant.hpp"
#include "ZeltoIntelligence/Support/AssistantFixtures.hpp"

namespace zelto {
namespace designAssistantTemplatePathTests {

using fakes::FakeBin;
using fakes::FakeWasher;
using nlohmann::ordered_json;
using testing::binParameters;
using testing::reply;
using testing::scripted;
using testing::ScriptedLanguageModel;
using testing::TestAssistant;
using testing::valuesReply;
using ModelKind = LanguageModelError::Kind;

constexpr const char* reframing = "Conception d'une pièce en plastique imprimée en 3D, pour la maison ou l'atelier : ";
constexpr const char* compartmentsFollowUp =
    "La demande ajoute des cloisons : règle compartmentsX et compartmentsY pour obtenir au moins 2 cases.";

ordered_json washerParameters() {
  return {{"diameter", 3.2}, {"outerDiameter", 7},        {"screwSize", "M3"},
          {"marking", "M3"}, {"standardThickness", true}, {"thickness", 0.5}};
}

// The failure of reading a reply without parameters, as the flow reports it.
AssistantError readingFailure() {
  try {
    GeneratedContent::parse(R"({"message":"Bac."})").value("parameters");
  } catch (const GeneratedContent::ReadingError& error) {
    return AssistantError::failed(error.what());
  }
  return AssistantError::failed("read");
}

Transcript::Segment text(const char* content) { return Transcript::TextSegment{content}; }

// The history of one earlier exchange, with its summary.
const ConversationState earlier{
    Transcript({Transcript::Prompt{{text("un bac")}}, Transcript::Response{{text("Voici un bac.")}}}),
    std::string("Déjà dit.")};

// What one request of the path sent: the last prompt's text, the offered tools and the entries of history
// before it (instructions apart).
struct Sent {
  std::string prompt;
  std::size_t tools;
  std::size_t history;
  friend bool operator==(const Sent&, const Sent&) = default;
};

std::vector<Sent> sentRequests(const ScriptedLanguageModel& model) {
  std::vector<Sent> sent;
  // The first request is the template question.
  for (std::size_t index = 1; index < model.requests().size(); ++index) {
    const LanguageModelRequest& request = model.requests()[index];
    const auto& entries = request.transcript.entries();
    std::size_t history = 0;
    std::string prompt;
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
      if (const auto* asked = std::get_if<Transcript::Prompt>(&entries[entry])) {
        // The first segment is what was asked; the schema follows it.
        prompt = Transcript::text({asked->segments.front()});
      }
      if (!std::holds_alternative<Transcript::Instructions>(entries[entry])) ++history;
    }
    sent.push_back({prompt, request.enabledTools.size(), history - 1});
  }
  return sent;
}

std::ostream& operator<<(std::ostream& stream, const Sent& sent) {
  return stream << "{" << sent.prompt << ", tools " << sent.tools << ", history " << sent.history << "}";
}

TEST(DesignAssistantTemplatePathTests, RetriesFollowUpsAndTheReply) {
  const ScriptedLanguageModel::Turn refusal = LanguageModelError::refusal("Non.");
  const ScriptedLanguageModel::Turn guardrail = LanguageModelError(ModelKind::guardrailViolation);
  const ScriptedLanguageModel::Turn overflow = LanguageModelError(ModelKind::contextSizeExceeded);
  using Outcome = std::variant<std::string, AssistantError>;  // the message, or the error
  const struct {
    const char* name;
    TemplateDescriptor descriptor;
    const char* request;
    std::vector<ScriptedLanguageModel::Turn> turns;
    std::vector<Sent> sent;
    Outcome outcome;
    std::vector<std::string> outOfRange = {};
  } cases[] = {
      {"tool for fixings",
       descriptor<FakeWasher>(),
       "une rondelle",
       {valuesReply("Rondelle.", washerParameters())},
       {{"une rondelle", 1, 2}},
       std::string("Rondelle.")},
      {"no tool for storage",
       descriptor<FakeBin>(),
       "un bac",
       {valuesReply("Bac.", binParameters())},
       {{"un bac", 0, 2}},
       std::string("Bac.")},
      {"refusal reframed without tools",
       descriptor<FakeWasher>(),
       "une rondelle",
       {refusal, valuesReply("Rondelle.", washerParameters())},
       {{"une rondelle", 1, 2}, {std::string(reframing) + "une rondelle", 0, 2}},
       std::string("Rondelle.")},
      {"overflow sent fresh",
       descriptor<FakeBin>(),
       "un bac",
       {overflow, valuesReply("Bac.", binParameters())},
       {{"un bac", 0, 2}, {"un bac", 0, 0}},
       std::string("Bac.")},
      {"four attempts then refused",
       descriptor<FakeWasher>(),
       "une rondelle",
       {refusal, overflow, guardrail, refusal},
       {{"une rondelle", 1, 2},
        {std::string(reframing) + "une rondelle", 0, 2},
        {"une rondelle", 0, 0},
        {std::string(reframing) + "une rondelle", 0, 0}},
       AssistantError::refused()},
      {"second overflow",
       descriptor<FakeBin>(),
       "un bac",
       {overflow, overflow},
       {{"un bac", 0, 2}, {"un bac", 0, 0}},
       AssistantError(AssistantError::Case::contextTooLong)},
      {"other failure is not retried",
       descriptor<FakeBin>(),
       "un bac",
       {LanguageModelError::other("boom")},
       {{"un bac", 0, 2}},
       AssistantError::failed(LanguageModelError::other("boom").what())},
      {"unreadable reply",
       descriptor<FakeBin>(),
       "un bac",
       {reply({{"message", "Bac."}})},
       {{"un bac", 0, 2}},
       readingFailure()},
      {"four attempts and both follow-ups",
       descriptor<FakeBin>(),
       "un bac de 12 mm avec des compartiments",
       {refusal, overflow, guardrail, valuesReply("Un.", binParameters()),
        valuesReply("Deux.", binParameters({{"height", 12}})), valuesReply("Trois.", binParameters({{"height", 12}}))},
       {{"un bac de 12 mm avec des compartiments", 0, 2},
        {std::string(reframing) + "un bac de 12 mm avec des compartiments", 0, 2},
        {"un bac de 12 mm avec des compartiments", 0, 0},
        {std::string(reframing) + "un bac de 12 mm avec des compartiments", 0, 0},
        {"Tu n'as pas utilisé : 12 mm. Place chaque longueur citée dans le bon paramètre.", 0, 2},
        {compartmentsFollowUp, 0, 4}},
       std::string("Je n’ai pas pu ajouter les compartiments. Réglez les colonnes et les rangées dans les paramètres, "
                   "ou précisez leur nombre.")},
      {"lengths asked once",
       descriptor<FakeBin>(),
       "un bac avec un bord de 12 mm et un rebord de 7,5 mm",
       {valuesReply("Un.", binParameters()), valuesReply(" Deux. ", binParameters())},
       {{"un bac avec un bord de 12 mm et un rebord de 7,5 mm", 0, 2},
        {"Tu n'as pas utilisé : 12 mm, 7,5 mm. Place chaque longueur citée dans le bon paramètre.", 0, 4}},
       std::string("Deux.")},
      {"compartments asked once, imposed after",
       descriptor<FakeBin>(),
       "un bac avec 4 compartiments",
       {valuesReply("Un.", binParameters()), valuesReply("Deux.", binParameters())},
       {{"un bac avec 4 compartiments", 0, 2}, {compartmentsFollowUp, 0, 4}},
       std::string("Deux.")},
      {"template without compartments",
       descriptor<FakeWasher>(),
       "une rondelle avec des compartiments",
       {valuesReply("Rondelle.", washerParameters())},
       {{"une rondelle avec des compartiments", 1, 2}},
       std::string(
           "Ce gabarit n’a pas de compartiments. Choisissez la boîte à compartiments, la boîte avec couvercle ou "
           "un bac Gridfinity.")},
      {"compartments refused",
       descriptor<FakeWasher>(),
       "une rondelle sans compartiments",
       {valuesReply("Rondelle.", washerParameters())},
       {{"une rondelle sans compartiments", 1, 2}},
       std::string("Rondelle.")},
      {"out of range from the last reply",
       descriptor<FakeBin>(),
       "un bac 3 x 2",
       {valuesReply("Bac.", binParameters({{"unitsX", 20}, {"lidStyle", "magnetic"}}))},
       {{"un bac 3 x 2", 0, 2}},
       std::string("Bac."),
       {"unitsX", "lidStyle"}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    std::vector<ScriptedLanguageModel::Turn> turns = {reply({{"templateID", testCase.descriptor.id().rawValue}})};
    turns.insert(turns.end(), testCase.turns.begin(), testCase.turns.end());
    const auto model = scripted(turns);
    const TestAssistant assistant(model, {testCase.descriptor});
    DesignContext context;
    context.templateID = TemplateID("storage.other");
    Outcome outcome = std::string();
    std::optional<AssistantReply> answer;
    try {
      answer = assistant.respond(testCase.request, context, earlier);
      outcome = answer->message;
    } catch (const AssistantError& error) {
      outcome = error;
    }
    EXPECT_EQ(outcome, testCase.outcome);
    EXPECT_EQ(sentRequests(*model), testCase.sent);
    if (!answer) continue;
    EXPECT_EQ(answer->outOfRangeKeys, testCase.outOfRange);
    EXPECT_EQ(answer->conversation.summary, earlier.summary);
    for (const Transcript::Entry& entry : answer->conversation.transcript.entries()) {
      EXPECT_FALSE(std::holds_alternative<Transcript::Instructions>(entry));
    }
  }
}

TEST(DesignAssistantTemplatePathTests, ReplyKeepsTheExchangeAndTheRequestsOwnValues) {
  const auto model = scripted({reply({{"templateID", "gridfinity.fakebin"}}),
                               valuesReply("Bac.", binParameters({{"unitsX", 5}, {"unitsY", 5}, {"height", 40}}))});
  DesignContext context;
  context.templateID = TemplateID("gridfinity.fakebin");
  context.values = ParameterValues({{"unitsX", ParameterValue::integer(3)}, {"height", ParameterValue::length(40)}});
  const AssistantReply answer =
      TestAssistant(model, {descriptor<FakeBin>()}).respond("bac 3 x 2 avec aimants", context, earlier);
  // The request's own grid and keyword win over the model's; the open part's height stays.
  const auto* proposal = answer.proposal.asTemplate();
  ASSERT_NE(proposal, nullptr);
  EXPECT_EQ(proposal->changes, (std::vector<ParameterChange>{
                                   {"unitsY", ParameterValue::integer(1), ParameterValue::integer(2)},
                                   {"magnetHoles", ParameterValue::toggle(false), ParameterValue::toggle(true)},
                               }));
  EXPECT_EQ(proposal->values["unitsX"], ParameterValue::integer(3));
  // The earlier exchange, then this one.
  const auto& entries = answer.conversation.transcript.entries();
  ASSERT_EQ(entries.size(), 4U);
  EXPECT_EQ(Transcript::text({std::get<Transcript::Prompt>(entries[2]).segments.front()}), "bac 3 x 2 avec aimants");
  EXPECT_TRUE(std::holds_alternative<Transcript::Response>(entries[3]));
}

TEST(DesignAssistantTemplatePathTests, ReferenceTableCallsStayInTheConversation) {
  const auto model = scripted({reply({{"templateID", "fixing.fakewasher"}}),
                               ScriptedLanguageModel::ToolCalls{
                                   {{"call1", "lookupReferenceTable", R"({"table":"clearanceHole","size":"M3"})"}}},
                               valuesReply("Rondelle M3.", washerParameters())});
  const AssistantReply answer =
      TestAssistant(model, {descriptor<FakeWasher>()}).respond("rondelle M3", {}, ConversationState());
  const auto& entries = answer.conversation.transcript.entries();
  ASSERT_EQ(entries.size(), 4U);
  const auto& output = std::get<Transcript::ToolOutput>(entries[2]);
  EXPECT_EQ(Transcript::text(output.segments),
            "Trou de passage M3 (ISO 273) : fin 3,2 mm, moyen 3,4 mm, large 3,6 mm.");
  EXPECT_EQ(answer.message, "Rondelle M3.");
}

}  // namespace designAssistantTemplatePathTests
}  // namespace zelto
