#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ZeltoIntelligence/Assistant/DesignAssistant.hpp"
#include "ZeltoIntelligence/Prompts/AssistantInstructions.hpp"
#include "ZeltoIntelligence/Support/AssistantFixtures.hpp"
#include "ZeltoIntelligence/Support/RecipePrinting.hpp"

namespace zelto {
namespace designAssistantRecipePathTests {

using testing::scripted;
using testing::ScriptedLanguageModel;
using Shape = GeneratedShape;
using Feature = GeneratedFeature;
using ModelKind = LanguageModelError::Kind;

constexpr const char* offCatalogueRules =
    "Objet hors catalogue : choisis une forme de base (posée sur le plateau, centrée en x = 0, y = 0), puis ajoute "
    "dans l'ordre les seules opérations utiles : add et cut placent une autre forme dont la base est en (x, y, z) ; "
    "hole perce un trou vertical ; holeCircle répartit des trous sur un cercle ; chamferTop et filletTop adoucissent "
    "l'arête du haut ; shell évide en laissant le haut ouvert ; engraveTop grave un texte sur le dessus. Une cote "
    "seule donnée pour un objet rond est son diamètre : radius vaut la moitié. Les trous et les formes retirées "
    "restent à l'intérieur de l'objet. Ne répète jamais la forme de base. Cotes en mm, 8 opérations au plus.";
constexpr const char* reframing = "Conception d'une pièce en plastique imprimée en 3D, pour la maison ou l'atelier : ";

// An assistant whose own recipe path and summary run over a scripted model.
DesignAssistant assistantOver(std::shared_ptr<ScriptedLanguageModel> model,
                              std::optional<std::int64_t> budget = std::nullopt) {
  return DesignAssistant(EngineConfiguration::claude(testing::remoteConfiguration("http://127.0.0.1:9/v1/messages")),
                         std::move(model), {}, budget);
}

GeneratedDesign design(GeneratedShape base, std::vector<GeneratedFeature> features, std::string message = "Fait.") {
  return {"Pièce", std::move(message), std::move(base), std::move(features)};
}

ScriptedLanguageModel::Turn answer(const GeneratedDesign& design) {
  return ScriptedLanguageModel::Text{design.generatedContent().jsonString()};
}

const GeneratedDesign drilledCube = design({Shape::Box{40, 40, 40}}, {{Feature::Hole{3, 0, 0}}}, " Un cube percé.\n");
// Its recipe builds, but the hole lies outside.
const GeneratedDesign holeOutside = design({Shape::Box{40, 40, 40}}, {{Feature::Hole{3, 30, 0}}});
// The interpreter refuses a box of 400 mm.
const GeneratedDesign tooWide = design({Shape::Box{400, 40, 40}}, {});

Transcript::Segment text(const char* content) { return Transcript::TextSegment{content}; }

std::string instructionsOf(const LanguageModelRequest& request) {
  return Transcript::text(std::get<Transcript::Instructions>(request.transcript.entries().front()).segments);
}

// What one request sent: the text asked and the entries of history before it, instructions apart.
struct Sent {
  std::string prompt;
  std::size_t history;
  friend bool operator==(const Sent&, const Sent&) = default;
};

std::ostream& operator<<(std::ostream& stream, const Sent& sent) {
  return stream << "{" << sent.prompt << ", history " << sent.history << "}";
}

std::vector<Sent> sentRequests(const ScriptedLanguageModel& model) {
  std::vector<Sent> sent;
  for (const LanguageModelRequest& request : model.requests()) {
    std::size_t history = 0;
    std::string prompt;
    for (const Transcript::Entry& entry : request.transcript.entries()) {
      if (const auto* asked = std::get_if<Transcript::Prompt>(&entry)) prompt = Transcript::text({asked->segments[0]});
      if (!std::holds_alternative<Transcript::Instructions>(entry)) ++history;
    }
    sent.push_back({prompt, history - 1});
  }
  return sent;
}

const ConversationState earlier{
    Transcript({Transcript::Prompt{{text("un support")}}, Transcript::Response{{text("Voici un support.")}}}),
    std::string("Déjà dit.")};

TEST(DesignAssistantRecipePathTests, DesignSessionInstructionsAndOptions) {
  const Recipe open{"Plaque", {RecipeStep{.operation = RecipeOperation::box, .width = 50, .depth = 30, .height = 4}}};
  const std::string base = systemInstructions(PrintProfile::standard());
  const struct {
    const char* name;
    const char* request;
    std::optional<Recipe> recipe;
    ConversationState conversation;
    std::string expected;
  } cases[] = {
      {"new object, nothing more",
       "un porte-clé",
       std::nullopt,
       {},
       base + "\n" + offCatalogueRules + "\nNouvel objet hors catalogue."},
      {"open recipe, hint and summary", "une plaque de 12 mm", open, earlier,
       base + "\n" + offCatalogueRules +
           "\nObjet en cours : recette « Plaque ». Étapes actuelles :\n0: box width=50 depth=30 height=4"
           "\nRepères lus dans la demande : longueurs citées : 12 mm."
           "\nRésumé de la conversation précédente : Déjà dit."},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const auto model = scripted({answer(drilledCube)});
    DesignContext context;
    context.recipe = testCase.recipe;
    context.printProfile = PrintProfile::standard();
    assistantOver(model).designRecipe(testCase.request, context, testCase.conversation);
    ASSERT_EQ(model->requests().size(), 1U);
    const LanguageModelRequest& request = model->requests()[0];
    EXPECT_EQ(instructionsOf(request), testCase.expected);
    EXPECT_TRUE(request.enabledTools.empty());
    EXPECT_EQ(request.options, (GenerationOptions{0.2, 1000}));
    EXPECT_EQ(request.outputSchema, GeneratedDesign::generationSchema());
  }
}

TEST(DesignAssistantRecipePathTests, RepairsRetriesAndFailures) {
  const ScriptedLanguageModel::Turn guardrail = LanguageModelError(ModelKind::guardrailViolation);
  const ScriptedLanguageModel::Turn overflow = LanguageModelError(ModelKind::contextSizeExceeded);
  const ScriptedLanguageModel::Turn refusal = LanguageModelError::refusal("Non.");
  const std::string request = "un cube de 40 mm avec un trou de 6 mm";
  const std::string corrective = request + "\nUne première proposition n'allait pas : ";
  // A reply that is not a design, whose error text reads like a context overflow.
  const ScriptedLanguageModel::Turn overflowLike =
      ScriptedLanguageModel::Text{R"({"title":"A","message":"B","base":{"type":"maximum allowed"},"features":[]})"};
  const struct {
    const char* name;
    std::vector<ScriptedLanguageModel::Turn> turns;
    std::vector<Sent> sent;
    std::variant<std::size_t, AssistantError> outcome;  // the recipe's step count, or the error
  } cases[] = {
      {"valid at once", {answer(drilledCube)}, {{request, 2}}, std::size_t{4}},
      {"top fillet on a sphere dropped without asking again",
       {answer(design({Shape::Sphere{10}}, {{Feature::FilletTop{1}}}))},
       {{request, 2}},
       std::size_t{1}},
      {"unbuildable, then corrected",
       {answer(tooWide), answer(drilledCube)},
       {{request, 2}, {corrective + "width hors plage à l'étape 0. Propose un objet correct.", 0}},
       std::size_t{4}},
      {"misplaced twice",
       {answer(holeOutside), answer(tooWide)},
       {{request, 2}, {corrective + "le trou de l'opération 1 est hors de l'objet. Propose un objet correct.", 0}},
       AssistantError::invalidOutput("width hors plage à l'étape 0")},
      {"guardrail reworded without history",
       {guardrail, answer(drilledCube)},
       {{request, 2}, {reframing + request, 0}},
       std::size_t{4}},
      {"overflow reworded without history",
       {overflow, answer(drilledCube)},
       {{request, 2}, {reframing + request, 0}},
       std::size_t{4}},
      {"refused twice", {refusal, refusal}, {{request, 2}, {reframing + request, 0}}, AssistantError::refused()},
      {"another model failure at once",
       {LanguageModelError(ModelKind::rateLimited)},
       {{request, 2}},
       AssistantError(AssistantError::Case::rateLimited)},
      {"another kind of error, even one that mentions the context, at once",
       {overflowLike},
       {{request, 2}},
       AssistantError(AssistantError::Case::contextTooLong)},
      {"the corrected request reworded in turn",
       {answer(holeOutside), guardrail, answer(drilledCube)},
       {{request, 2},
        {corrective + "le trou de l'opération 1 est hors de l'objet. Propose un objet correct.", 0},
        {reframing + corrective + "le trou de l'opération 1 est hors de l'objet. Propose un objet correct.", 0}},
       std::size_t{4}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const auto model = scripted(testCase.turns);
    std::variant<std::size_t, AssistantError> outcome = std::size_t{0};
    std::optional<AssistantReply> reply;
    try {
      reply = assistantOver(model).designRecipe(request, {}, earlier);
      ASSERT_NE(reply->proposal.asRecipe(), nullptr);
      outcome = reply->proposal.asRecipe()->steps.size();
    } catch (const AssistantError& error) {
      outcome = error;
    }
    EXPECT_EQ(outcome, testCase.outcome);
    EXPECT_EQ(sentRequests(*model), testCase.sent);
    if (!reply) continue;
    // The transcript of the session that answered, without its instructions; the summary stays.
    const auto& entries = reply->conversation.transcript.entries();
    const std::size_t expectedEntries = testCase.sent.back().history + 2;
    ASSERT_EQ(entries.size(), expectedEntries);
    EXPECT_EQ(Transcript::text({std::get<Transcript::Prompt>(entries[expectedEntries - 2]).segments[0]}),
              testCase.sent.back().prompt);
    EXPECT_TRUE(std::holds_alternative<Transcript::Response>(entries.back()));
    for (const Transcript::Entry& entry : entries) {
      EXPECT_FALSE(std::holds_alternative<Transcript::Instructions>(entry));
    }
    EXPECT_EQ(reply->conversation.summary, earlier.summary);
    EXPECT_TRUE(reply->outOfRangeKeys.empty());
  }
}

TEST(DesignAssistantRecipePathTests, ReplyCarriesTheRecipeAndTheTrimmedMessage) {
  const auto model = scripted({answer(drilledCube)});
  const AssistantReply reply = assistantOver(model).designRecipe("un cube percé", {}, {});
  EXPECT_EQ(reply.proposal, DesignProposal::recipe(drilledCube.recipe()));
  EXPECT_EQ(reply.message, "Un cube percé.");
  EXPECT_EQ(reply.templateID(), std::nullopt);
}

TEST(DesignAssistantRecipePathTests, SummaryPromptAndState) {
  const Transcript exchange({testing::instructions({text("Règles.")}), Transcript::Prompt{{text("un cube")}},
                             Transcript::Response{{Transcript::StructuredSegment{"GeneratedDesign", R"({"a":1})"}}},
                             Transcript::ToolCalls{{{"c1", "lookup", "{}"}}},
                             Transcript::ToolOutput{"c1", "lookup", {text("M3")}},
                             Transcript::Prompt{{text("plus haut"), text(" encore")}}});
  const struct {
    const char* name;
    ConversationState conversation;
    std::string prompt;
  } cases[] = {
      {"with an earlier summary",
       {exchange, std::string("Un cube de 40 mm.")},
       "Résumé antérieur : Un cube de 40 mm.\nUtilisateur : un cube\nAssistant : {\"a\":1}\nUtilisateur : plus haut "
       "encore"},
      {"instructions alone", {Transcript({testing::instructions({text("Règles.")})}), std::nullopt}, ""},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const auto model = scripted({ScriptedLanguageModel::Text{" Un cube, puis plus haut. "}});
    const ConversationState summarised = assistantOver(model).summarize(testCase.conversation);
    EXPECT_EQ(summarised, (ConversationState{Transcript(), std::string(" Un cube, puis plus haut. ")}));
    ASSERT_EQ(model->requests().size(), 1U);
    const LanguageModelRequest& request = model->requests()[0];
    EXPECT_EQ(instructionsOf(request),
              "Résume en trois phrases au plus les demandes et les décisions de cette conversation de conception, "
              "cotes comprises.");
    EXPECT_EQ(Transcript::text(std::get<Transcript::Prompt>(request.transcript.entries().back()).segments),
              testCase.prompt);
    EXPECT_EQ(request.options, GenerationOptions{});
    EXPECT_FALSE(request.outputSchema.has_value());
  }
}

TEST(DesignAssistantRecipePathTests, SummaryOnlyBeyondTheBudget) {
  // 15 + 15 characters: 10 tokens at 3 characters a token.
  const ConversationState atBudget{
      Transcript({Transcript::Prompt{{text("aaaaaaaaaaaaaaa")}}, Transcript::Response{{text("bbbbbbbbbbbbbbb")}}}),
      std::nullopt};
  ConversationState beyond = atBudget;
  beyond.transcript.append(Transcript::Prompt{{text("ccc")}});

  const auto within = scripted({answer(drilledCube)});
  assistantOver(within, 10).designRecipe("un cube", {}, atBudget);
  EXPECT_EQ(sentRequests(*within), (std::vector<Sent>{{"un cube", 2}}));

  const auto over = scripted({ScriptedLanguageModel::Text{"Résumé."}, answer(drilledCube)});
  const AssistantReply reply = assistantOver(over, 10).designRecipe("un cube", {}, beyond);
  EXPECT_EQ(sentRequests(*over), (std::vector<Sent>{{"Utilisateur : aaaaaaaaaaaaaaa\nAssistant : bbbbbbbbbbbbbbb\n"
                                                     "Utilisateur : ccc",
                                                     0},
                                                    {"un cube", 0}}));
  EXPECT_TRUE(instructionsOf(over->requests()[1]).ends_with("\nRésumé de la conversation précédente : Résumé."));
  EXPECT_EQ(reply.conversation.summary, "Résumé.");

  // A summary that fails ends the request.
  const auto failing = scripted({LanguageModelError::other("panne")});
  try {
    assistantOver(failing, 10).designRecipe("un cube", {}, beyond);
    ADD_FAILURE() << "the request succeeded";
  } catch (const AssistantError& error) {
    EXPECT_EQ(error, AssistantError::failed(LanguageModelError::other("panne").what()));
  }
  EXPECT_EQ(failing->requests().size(), 1U);
}

}  // namespace designAssistantRecipePathTests
}  // namespace zelto
