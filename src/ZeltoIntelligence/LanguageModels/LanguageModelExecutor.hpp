#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "ZeltoIntelligence/LanguageModels/GenerationOptions.hpp"
#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"
#include "ZeltoIntelligence/LanguageModels/Transcript.hpp"

namespace zelto {

// One generation turn as a model receives it.
struct LanguageModelRequest {
  Transcript transcript;
  std::vector<Transcript::ToolDefinition> enabledTools;
  std::optional<GenerationSchema> outputSchema;
  GenerationOptions options;
  // Once a stop is requested the executor may give the turn up with CancellationError.
  std::stop_token stop;
};

// Where a model sends what it generates during one turn.
class LanguageModelChannel {
 public:
  struct Usage {
    std::int64_t inputTokens = 0;
    std::int64_t outputTokens = 0;
    std::int64_t cachedInputTokens = 0;  // of the input, read from the model's prompt cache
  };

  void appendText(const std::string& text, std::int64_t tokenCount);
  void toolCall(std::string id, std::string toolName, std::string argumentsJSON);
  void updateUsage(Usage usage) { usage_ = usage; }

  const std::string& text() const noexcept { return text_; }
  std::int64_t textTokenCount() const noexcept { return textTokenCount_; }
  const std::vector<Transcript::ToolCall>& toolCalls() const noexcept { return toolCalls_; }
  const Usage& usage() const noexcept { return usage_; }

 private:
  std::string text_;
  std::int64_t textTokenCount_ = 0;
  std::vector<Transcript::ToolCall> toolCalls_;
  Usage usage_;
};

// The working part of a model: answers one turn at a time. Failures are LanguageModelErrors.
class LanguageModelExecutor {
 public:
  virtual ~LanguageModelExecutor() = default;
  virtual void respond(const LanguageModelRequest& request, LanguageModelChannel& channel) = 0;
};

}  // namespace zelto
