#include "ZeltoIntelligence/RemoteModel/ClaudeMessage.hpp"

#include <cmath>
#include <limits>

namespace zelto {

namespace {

std::int64_t tokenCount(const JSONValue* usage, const char* key) {
  const JSONValue* member = usage != nullptr ? (*usage)[key] : nullptr;
  const std::optional<double> number = member != nullptr ? member->number() : std::nullopt;
  if (!number) return 0;
  // 2^63 is exactly representable; every double below it converts without overflow.
  constexpr double limit = 9223372036854775808.0;
  if (*number >= limit) return std::numeric_limits<std::int64_t>::max();
  if (*number < -limit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::trunc(*number));
}

}  // namespace

std::optional<ClaudeMessage> ClaudeMessage::fromJSON(const JSONValue& json) {
  const JSONValue* content = json["content"];
  if (content == nullptr || content->array() == nullptr) return std::nullopt;
  ClaudeMessage message;
  for (const JSONValue& block : *content->array()) {
    const JSONValue* type = block["type"];
    if (type == nullptr || type->string() == nullptr) continue;
    if (*type->string() == "text") {
      const JSONValue* text = block["text"];
      if (text != nullptr && text->string() != nullptr) message.text += *text->string();
    } else if (*type->string() == "tool_use") {
      const JSONValue* id = block["id"];
      const JSONValue* name = block["name"];
      if (id == nullptr || id->string() == nullptr || name == nullptr || name->string() == nullptr) continue;
      const JSONValue* input = block["input"];
      message.toolUses.push_back(
          {*id->string(), *name->string(), input != nullptr ? std::optional<JSONValue>(*input) : std::nullopt});
    }
  }
  if (const JSONValue* stopReason = json["stop_reason"]; stopReason != nullptr && stopReason->string() != nullptr) {
    message.stopReason = *stopReason->string();
  }
  const JSONValue* usage = json["usage"];
  message.inputTokens = tokenCount(usage, "input_tokens");
  message.cachedTokens = tokenCount(usage, "cache_read_input_tokens");
  message.outputTokens = tokenCount(usage, "output_tokens");
  return message;
}

}  // namespace zelto
