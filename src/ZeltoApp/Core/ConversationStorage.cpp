#include "ZeltoApp/Core/ConversationStorage.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"

namespace zelto {

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

template <class T>
std::optional<T> decoded(const std::optional<std::vector<std::uint8_t>>& bytes) {
  if (!bytes) {
    return std::nullopt;
  }
  try {
    const nlohmann::json json =
        parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    return JsonReader(json).decode<T>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<std::uint8_t> encodeMessages(const std::vector<ChatMessage>& messages) {
  return bytesOf(jsonText(nlohmann::json(messages)));
}

std::vector<ChatMessage> decodeMessages(const std::optional<std::vector<std::uint8_t>>& bytes) {
  return decoded<std::vector<ChatMessage>>(bytes).value_or(std::vector<ChatMessage>{});
}

std::vector<std::uint8_t> encodeConversationState(const ConversationState& state) {
  return bytesOf(jsonText(nlohmann::json(state)));
}

ConversationState decodeConversationState(const std::optional<std::vector<std::uint8_t>>& bytes) {
  return decoded<ConversationState>(bytes).value_or(ConversationState::empty());
}

std::vector<ZeltoDocument::Message> documentMessages(const std::vector<ChatMessage>& messages) {
  std::vector<ZeltoDocument::Message> kept;
  for (const ChatMessage& message : messages) {
    if (message.role == ChatMessage::Role::user) {
      kept.push_back({ZeltoDocument::Message::Role::user, message.text});
    } else if (message.role == ChatMessage::Role::assistant) {
      kept.push_back({ZeltoDocument::Message::Role::assistant, message.text});
    }
  }
  return kept;
}

}  // namespace zelto
