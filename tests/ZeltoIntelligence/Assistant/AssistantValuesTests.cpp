#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoIntelligence/Assistant/AssistantAvailability.hpp"
#include "ZeltoIntelligence/Assistant/AssistantError.hpp"
#include "ZeltoIntelligence/Assistant/AssistantReply.hpp"
#include "ZeltoIntelligence/Assistant/ConversationState.hpp"
#include "ZeltoIntelligence/Assistant/DesignContext.hpp"

namespace zelto {
namespace assistantValuesTests {

using Case = AssistantError::Case;

TEST(AssistantValuesTests, AvailabilityExplanations) {
  const struct {
    AssistantAvailability availability;
    std::optional<std::string> text;
  } cases[] = {
      {AssistantAvailability::available, std::nullopt},
      {AssistantAvailability::deviceNotEligible,
       "Cet ordinateur ne prend pas en charge l’intelligence intégrée : utilisez les curseurs et le catalogue."},
      {AssistantAvailability::appleIntelligenceDisabled,
       "Activez les fonctions d’intelligence dans les réglages de l’ordinateur pour décrire vos objets."},
      {AssistantAvailability::modelNotReady,
       "Le modèle se prépare (téléchargement en cours). Réessayez dans quelques minutes."},
      {AssistantAvailability::serviceNotReady,
       "Le cloud privé n’est pas prêt. Réessayez plus tard, ou revenez au modèle sur l’appareil."},
      {AssistantAvailability::missingAPIKey, "Saisissez votre clé API Claude dans Réglages > Intelligence."},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(static_cast<int>(testCase.availability));
    EXPECT_EQ(explanation(testCase.availability), testCase.text);
    EXPECT_EQ(isAvailable(testCase.availability), !testCase.text.has_value());
  }
}

TEST(AssistantValuesTests, ErrorExplanationsAndLocalFallback) {
  // `withoutDevice`: the text when the device cannot answer, where it differs.
  const struct {
    AssistantError error;
    const char* text;
    bool fallback;
    const char* withoutDevice = nullptr;
  } cases[] = {
      {AssistantError::unavailable(AssistantAvailability::available), "L’assistant est indisponible.", false},
      {AssistantError::unavailable(AssistantAvailability::missingAPIKey),
       "Saisissez votre clé API Claude dans Réglages > Intelligence.", false},
      {AssistantError::refused("contenu sensible"),
       "Je ne peux pas répondre à cette demande. Décrivez l’objet à fabriquer.", false},
      {AssistantError::refused(), "Je ne peux pas répondre à cette demande. Décrivez l’objet à fabriquer.", false},
      {AssistantError::invalidOutput("demande vide"), "Je n’ai pas compris. Pouvez-vous reformuler ?", false},
      {AssistantError::quotaReached(AssistantError::Date{}),
       "Vous avez atteint la limite quotidienne du cloud privé. Réessayez sur l’appareil, ou plus tard.", true,
       "Vous avez atteint la limite quotidienne du cloud privé. Réessayez plus tard."},
      {AssistantError::failed("délai"), "L’assistant a rencontré un problème. Réessayez.", false},
      {AssistantError(Case::contextTooLong),
       "La conversation est trop longue. Recommencez avec une demande plus courte.", false},
      {AssistantError(Case::unsupportedLanguage),
       "Cette langue n’est pas prise en charge par le modèle sur l’appareil.", false},
      {AssistantError(Case::network),
       "Le moteur distant est injoignable. Vérifiez la connexion à Internet, ou réessayez sur l’appareil.", true,
       "Le moteur distant est injoignable. Vérifiez la connexion à Internet."},
      {AssistantError(Case::serviceUnavailable),
       "Le moteur distant est momentanément indisponible. Réessayez sur l’appareil, ou plus tard.", true,
       "Le moteur distant est momentanément indisponible. Réessayez plus tard."},
      {AssistantError(Case::rateLimited),
       "Trop de demandes en peu de temps. Patientez un instant, ou réessayez sur l’appareil.", true,
       "Trop de demandes en peu de temps. Patientez un instant."},
      {AssistantError(Case::authenticationFailed),
       "La clé API Claude est refusée. Vérifiez-la dans Réglages > Intelligence.", true},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.error.what());
    EXPECT_EQ(testCase.error.explanation(), testCase.text);
    EXPECT_EQ(testCase.error.explanation(true), testCase.text);
    EXPECT_EQ(testCase.error.explanation(false),
              testCase.withoutDevice != nullptr ? testCase.withoutDevice : testCase.text);
    EXPECT_EQ(testCase.error.suggestsLocalFallback(), testCase.fallback);
  }
  EXPECT_NE(AssistantError::refused("contenu sensible"), AssistantError::refused());
  EXPECT_EQ(AssistantError::refused("x"), AssistantError::refused("x"));
  EXPECT_NE(AssistantError::quotaReached(), AssistantError::quotaReached(AssistantError::Date{}));
  EXPECT_NE(AssistantError::invalidOutput("a"), AssistantError::failed("a"));
}

TEST(AssistantValuesTests, ChangesAndProposalsCompareByValueAndOrder) {
  const ParameterChange withOld{"width", ParameterValue::length(Millimeters(40)),
                                ParameterValue::length(Millimeters(80))};
  const ParameterChange withoutOld{"width", std::nullopt, ParameterValue::length(Millimeters(80))};
  EXPECT_NE(withOld, withoutOld);
  EXPECT_NE(std::hash<ParameterChange>{}(withOld), std::hash<ParameterChange>{}(withoutOld));
  EXPECT_EQ(std::hash<ParameterChange>{}(withOld), std::hash<ParameterChange>{}(ParameterChange(withOld)));

  const ParameterChange count{"count", std::nullopt, ParameterValue::integer(3)};
  const DesignProposal inOrder = DesignProposal::templated(TemplateID("box"), ParameterValues(), {withOld, count});
  const DesignProposal reordered = DesignProposal::templated(TemplateID("box"), ParameterValues(), {count, withOld});
  EXPECT_NE(inOrder, reordered);
  EXPECT_EQ(inOrder, DesignProposal::templated(TemplateID("box"), ParameterValues(), {withOld, count}));

  const DesignProposal recipe = DesignProposal::recipe(Recipe{"Support", {}});
  EXPECT_NE(recipe, inOrder);
  const AssistantReply recipeReply{recipe, "Voici un support.", {}, ConversationState::empty()};
  EXPECT_EQ(recipeReply.templateID(), std::nullopt);
  const AssistantReply templateReply{inOrder, "Voici une boîte.", {"width"}, ConversationState::empty()};
  EXPECT_EQ(templateReply.templateID(), TemplateID("box"));
}

TEST(AssistantValuesTests, ConversationStateCoding) {
  const nlohmann::json emptyCoded = ConversationState::empty();
  ASSERT_TRUE(emptyCoded.is_object());
  EXPECT_EQ(emptyCoded.size(), 1u);
  EXPECT_TRUE(emptyCoded.contains("transcript"));
  EXPECT_EQ(nlohmann::json::parse(emptyCoded.dump()).get<ConversationState>(), ConversationState::empty());

  nlohmann::json withNull = emptyCoded;
  withNull["summary"] = nullptr;
  EXPECT_EQ(withNull.get<ConversationState>(), ConversationState::empty());

  const ConversationState summarised{Transcript({Transcript::Prompt{{Transcript::TextSegment{"Une boîte"}}}}),
                                     "L’utilisateur veut une boîte."};
  const nlohmann::json coded = summarised;
  EXPECT_EQ(coded.at("summary"), "L’utilisateur veut une boîte.");
  EXPECT_EQ(nlohmann::json::parse(coded.dump()).get<ConversationState>(), summarised);
  EXPECT_NE(summarised, (ConversationState{summarised.transcript, std::nullopt}));

  for (const char* stored : {R"({"summary":"x"})", R"({"transcript":[]})", R"({"transcript":{"version":1}})"}) {
    SCOPED_TRACE(stored);
    EXPECT_THROW((void)nlohmann::json::parse(stored).get<ConversationState>(), DecodingError);
  }
}

TEST(AssistantValuesTests, EmptyConversationIsOneConstantAcrossThreads) {
  std::vector<const ConversationState*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t index = 0; index < seen.size(); ++index) {
    threads.emplace_back([&seen, index] { seen[index] = &ConversationState::empty(); });
  }
  for (auto& thread : threads) thread.join();
  for (const ConversationState* state : seen) {
    EXPECT_EQ(state, seen.front());
    EXPECT_TRUE(state->transcript.empty());
    EXPECT_FALSE(state->summary);
  }
}

}  // namespace assistantValuesTests
}  // namespace zelto
