#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <QUuid>
#include <nlohmann/json_fwd.hpp>

namespace zelto {

// One message of a window's conversation with the assistant.
struct ChatMessage {
  enum class Role { user, assistant, error };

  QUuid id;
  Role role;
  std::string text;

  // A message with a new identifier.
  static ChatMessage make(Role role, std::string text);

  friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

inline constexpr std::array<ChatMessage::Role, 3> allChatMessageRoles = {
    ChatMessage::Role::user, ChatMessage::Role::assistant, ChatMessage::Role::error};

// "user", "assistant", "error".
std::string_view rawValue(ChatMessage::Role role);

// JSON form: {"id": "<UUID in upper case>", "role": "…", "text": "…"}; reading requires all three
// keys, takes the UUID in any case and ignores other keys.
void to_json(nlohmann::json& json, const ChatMessage& message);
void from_json(const nlohmann::json& json, ChatMessage& message);

}  // namespace zelto
