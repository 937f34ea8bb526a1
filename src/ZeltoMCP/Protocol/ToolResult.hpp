#pragma once

#include <optional>
#include <string>
#include <utility>

#include "ZeltoFoundation/Json/JSON.hpp"

namespace zelto {

// The outcome of one tool call: an English text for the model, optional machine-readable content,
// and whether the tool refused or failed. A tool reports its failures here, never as a protocol
// error.
struct ToolResult {
  std::string text;
  std::optional<JSON> structured;
  bool isError = false;

  ToolResult(std::string text, std::optional<JSON> structured, bool isError)
      : text(std::move(text)), structured(std::move(structured)), isError(isError) {}

  // A tool's answer that it cannot do what was asked, with the reason.
  static ToolResult refusal(std::string text) { return ToolResult(std::move(text), std::nullopt, true); }

  // {"content": [{"type": "text", "text": text}], "isError": isError, "structuredContent": structured},
  // the last member only when there is structured content.
  JSON json() const;

  friend bool operator==(const ToolResult&, const ToolResult&) = default;
};

}  // namespace zelto
