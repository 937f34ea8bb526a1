#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoIntelligence/Assistant/DesignProposal.hpp"

namespace zelto::conversationViewModelTests {

using E = AssistantEngine;

std::vector<ChatMessage::Role> roles(const ConversationViewModel& conversation) {
  std::vector<ChatMessage::Role> result;
  for (const ChatMessage& message : conversation.messages()) {
    result.push_back(message.role);
  }
  return result;
}

TEST(ConversationViewModelTests, CanSendOnlyATextWhileIdle) {
  ConversationViewModel conversation({}, ConversationState::empty());
  for (const auto& [draft, expected] : {std::pair{"", false}, std::pair{" \n", false}, std::pair{"x", true}}) {
    conversation.setDraft(draft);
    EXPECT_EQ(conversation.canSend(), expected) << draft;
  }
  conversation.setThinking(true);
  EXPECT_FALSE(conversation.canSend());
}

TEST(ConversationViewModelTests, AFailureOffersARetryOnAnotherEngine) {
  ConversationViewModel conversation({}, ConversationState::empty());
  conversation.appendUserMessage("a", E::claude);
  EXPECT_EQ(roles(conversation), std::vector{ChatMessage::Role::user});
  EXPECT_EQ(conversation.engine(), E::claude);
  EXPECT_TRUE(conversation.isThinking());

  conversation.fail(AssistantError(AssistantError::Case::network), "a", {E::onDevice});
  EXPECT_EQ(conversation.messages().back().text,
            "Le moteur distant est injoignable. Vérifiez la connexion à Internet, ou réessayez sur l’appareil.");
  EXPECT_EQ(conversation.failedRequest(), "a");
  EXPECT_FALSE(conversation.isThinking());

  QSignalSpy messages(&conversation, &ConversationViewModel::messagesChanged);
  EXPECT_EQ(conversation.retry(E::onDevice), "a");
  EXPECT_EQ(roles(conversation), std::vector{ChatMessage::Role::user}) << "the request is not repeated";
  EXPECT_EQ(messages.count(), 1);
  EXPECT_EQ(conversation.engine(), E::onDevice);
  EXPECT_EQ(conversation.failedRequest(), std::nullopt);
  EXPECT_TRUE(conversation.retryEngines().empty());
  EXPECT_TRUE(conversation.isThinking());
  EXPECT_EQ(conversation.retry(E::claude), std::nullopt) << "nothing while a request runs";
}

// A distant engine's failure tells the user to try the device only when the device is offered.
TEST(ConversationViewModelTests, AFailureAdvisesTheDeviceOnlyWhenItIsOffered) {
  struct Case {
    AssistantError error;
    std::vector<AssistantEngine> offered;
    const char* text;
  };
  const Case cases[] = {
      {AssistantError(AssistantError::Case::network), {E::onDevice},
       "Le moteur distant est injoignable. Vérifiez la connexion à Internet, ou réessayez sur l’appareil."},
      {AssistantError(AssistantError::Case::network), {},
       "Le moteur distant est injoignable. Vérifiez la connexion à Internet."},
      {AssistantError(AssistantError::Case::rateLimited), {E::privateCloud},
       "Trop de demandes en peu de temps. Patientez un instant."},
      {AssistantError(AssistantError::Case::authenticationFailed), {},
       "La clé API Claude est refusée. Vérifiez-la dans Réglages > Intelligence."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.what());
    ConversationViewModel conversation({}, ConversationState::empty());
    conversation.appendUserMessage("a", E::claude);
    conversation.fail(c.error, "a", c.offered);
    EXPECT_EQ(conversation.messages().back().text, c.text);
    EXPECT_EQ(conversation.retryEngines(), c.offered);
  }
}

TEST(ConversationViewModelTests, AFailureWithoutEnginesKeepsNoRequest) {
  ConversationViewModel conversation({}, ConversationState::empty());
  conversation.fail(AssistantError::unavailable(AssistantAvailability::available), std::nullopt, {});
  EXPECT_EQ(conversation.messages().back().text, "L’assistant est indisponible.");
  EXPECT_EQ(conversation.failedRequest(), std::nullopt);
  EXPECT_EQ(conversation.retry(E::onDevice), std::nullopt);
  EXPECT_EQ(conversation.messages().size(), 1U);
}

TEST(ConversationViewModelTests, ARetryRemovesOnlyATrailingError) {
  ConversationViewModel conversation({}, ConversationState::empty());
  conversation.appendUserMessage("a", E::claude);
  conversation.fail(AssistantError(AssistantError::Case::network), "a", {E::onDevice});
  conversation.setMessages([&] {
    auto messages = conversation.messages();
    messages.push_back(ChatMessage::make(ChatMessage::Role::assistant, "entre-temps"));
    return messages;
  }());
  EXPECT_EQ(conversation.retry(E::onDevice), "a");
  EXPECT_EQ(conversation.messages().size(), 3U);
}

TEST(ConversationViewModelTests, AnAnswerReplacesTheStateEvenWhenEmpty) {
  ConversationViewModel conversation({}, ConversationState::empty());
  conversation.appendUserMessage("a", E::onDevice);
  ConversationState next;
  next.summary = "résumé";
  conversation.receive(AssistantReply{DesignProposal::recipe(Recipe{}), "", {}, next});
  EXPECT_EQ(conversation.messages().back().role, ChatMessage::Role::assistant);
  EXPECT_EQ(conversation.messages().back().text, "");
  EXPECT_EQ(conversation.state(), next);
  EXPECT_FALSE(conversation.isThinking());

  conversation.fail(AssistantError(AssistantError::Case::failed), "b", {});
  EXPECT_EQ(conversation.state(), next) << "a failure keeps the memory of the last answer";
}

}  // namespace zelto::conversationViewModelTests
