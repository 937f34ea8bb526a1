#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoFoundation/Json/JSON.hpp"

namespace zelto {

// The remote model's reply to one turn.
struct ClaudeMessage {
  struct ToolUse {
    std::string id;  // echoed back with the tool's result
    std::string name;
    std::optional<JSONValue> input;  // absent when the reply has none
    friend bool operator==(const ToolUse&, const ToolUse&) = default;
  };

  std::string text;  // the text blocks, concatenated in order
  std::vector<ToolUse> toolUses;
  std::optional<std::string> stopReason;
  std::int64_t inputTokens = 0;
  std::int64_t cachedTokens = 0;
  std::int64_t outputTokens = 0;

  // The reply of a successful exchange; nothing when "content" is not an array. Blocks of other
  // types, or missing the members they need, are skipped; missing counts are 0, fractional ones
  // are truncated toward zero and the rest clamped to 64 bits.
  static std::optional<ClaudeMessage> fromJSON(const JSONValue& json);

  friend bool operator==(const ClaudeMessage&, const ClaudeMessage&) = default;
};

}  // namespace zelto
