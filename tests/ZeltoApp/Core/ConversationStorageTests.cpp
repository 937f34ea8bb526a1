#include <gtest/gtest.h>

#include "ZeltoApp/Core/ConversationStorage.hpp"

namespace zelto::conversationStorageTests {

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ConversationStorageTests, MessagesRoundTripAndUnreadableListsOpenEmpty) {
  const std::vector<ChatMessage> messages{ChatMessage::make(ChatMessage::Role::user, "Un bac « 3 × 2 »"),
                                          ChatMessage::make(ChatMessage::Role::error, "Échec"),
                                          ChatMessage::make(ChatMessage::Role::assistant, "Voilà.")};
  const auto encoded = encodeMessages(messages);
  EXPECT_EQ(decodeMessages(encoded), messages);
  const std::string text(encoded.begin(), encoded.end());
  EXPECT_NE(text.find(messages[0].id.toString(QUuid::WithoutBraces).toUpper().toStdString()), std::string::npos);

  const std::string id = "\"id\":\"1f0e3dad-99a8-4e3f-8d25-0b3c1f2a6b7c\"";
  EXPECT_EQ(decodeMessages(bytes("[{" + id + ",\"role\":\"user\",\"text\":\"x\",\"extra\":1}]")).size(), 1U)
      << "lower-case UUID and extra keys";
  for (const std::string& broken :
       {"[{" + id + ",\"role\":\"system\",\"text\":\"x\"}]", std::string("[{\"role\":\"user\",\"text\":\"x\"}]"),
        std::string("[{\"id\":\"xyz\",\"role\":\"user\",\"text\":\"x\"}]"), std::string("not json")}) {
    EXPECT_TRUE(decodeMessages(bytes(broken)).empty()) << broken;
  }
  EXPECT_TRUE(decodeMessages(std::nullopt).empty());
}

TEST(ConversationStorageTests, StateRoundTripsAndGarbageOpensEmpty) {
  ConversationState state;
  state.summary = "Un bac pour des vis";
  EXPECT_EQ(decodeConversationState(encodeConversationState(state)), state);
  EXPECT_EQ(decodeConversationState(bytes("{]")), ConversationState::empty());
  EXPECT_EQ(decodeConversationState(std::nullopt), ConversationState::empty());
}

TEST(ConversationStorageTests, DocumentsKeepTheUsersAndTheAssistantsMessages) {
  const auto kept = documentMessages({ChatMessage::make(ChatMessage::Role::user, "a"),
                                      ChatMessage::make(ChatMessage::Role::error, "b"),
                                      ChatMessage::make(ChatMessage::Role::assistant, "c")});
  EXPECT_EQ(kept, (std::vector<ZeltoDocument::Message>{{ZeltoDocument::Message::Role::user, "a"},
                                                       {ZeltoDocument::Message::Role::assistant, "c"}}));
}

}  // namespace zelto::conversationStorageTests
