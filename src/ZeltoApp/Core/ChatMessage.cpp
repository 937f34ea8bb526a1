#include "ZeltoApp/Core/ChatMessage.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

ChatMessage ChatMessage::make(Role role, std::string text) {
  return ChatMessage{QUuid::createUuid(), role, std::move(text)};
}

std::string_view rawValue(ChatMessage::Role role) {
  switch (role) {
    case ChatMessage::Role::user:
      return "user";
    case ChatMessage::Role::assistant:
      return "assistant";
    case ChatMessage::Role::error:
      return "error";
  }
  return "user";
}

void to_json(nlohmann::json& json, const ChatMessage& message) {
  json = nlohmann::json{{"id", message.id.toString(QUuid::WithoutBraces).toUpper().toStdString()},
                        {"role", rawValue(message.role)},
                        {"text", message.text}};
}

void from_json(const nlohmann::json& json, ChatMessage& message) {
  const JsonReader reader(json);
  const JsonReader id = reader.required("id");
  const QUuid uuid = QUuid::fromString(QString::fromStdString(id.string()));
  if (uuid.isNull()) {
    throw DecodingError::dataCorrupted(id.codingPath(), "Attempted to decode UUID from invalid UUID string.");
  }
  message.id = uuid;
  message.role = decodeRawValue(reader.required("role"), allChatMessageRoles, "Role");
  message.text = reader.decode<std::string>("text");
}

}  // namespace zelto
