#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "ZeltoIntelligence/LanguageModels/GeneratedContent.hpp"
#include "ZeltoIntelligence/LanguageModels/GenerationOptions.hpp"
#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModel.hpp"
#include "ZeltoIntelligence/LanguageModels/Tool.hpp"
#include "ZeltoIntelligence/LanguageModels/Transcript.hpp"

namespace zelto {

// A conversation with one model: each request appends its prompt, the tool calls the model makes
// with their outputs, and the response to the transcript. Failed requests leave it unchanged.
class LanguageModelSession {
 public:
  // What a session is made of when it continues a stored conversation.
  struct DynamicProfile {
    std::optional<std::string> instructions;
    std::shared_ptr<LanguageModel> model;
    std::optional<double> temperature;
    std::vector<std::shared_ptr<Tool>> tools;
  };

  // A tool threw while answering a call the model made.
  class ToolCallError : public std::exception {
   public:
    ToolCallError(std::string toolName, std::exception_ptr underlyingError);
    const std::string& toolName() const noexcept { return toolName_; }
    const std::exception_ptr& underlyingError() const noexcept { return underlyingError_; }
    const char* what() const noexcept override { return message_.c_str(); }

   private:
    std::string toolName_;
    std::exception_ptr underlyingError_;
    std::string message_;
  };

  // Rounds of tool calls one request may take before it fails: a model that keeps calling tools
  // would otherwise never answer.
  static constexpr std::size_t maximumToolRounds = 8;
  // Calls one turn may ask for: each one runs a tool, and the model's word is outside input.
  static constexpr std::size_t maximumToolCallsPerRound = 16;

  LanguageModelSession(std::shared_ptr<LanguageModel> model, std::vector<std::shared_ptr<Tool>> tools = {},
                       std::optional<std::string> instructions = {});
  // The history's own instructions give way to the profile's, which come first.
  LanguageModelSession(DynamicProfile profile, const Transcript& history);

  // A text answer. Throws LanguageModelError or ToolCallError.
  std::string respond(const std::string& prompt, const GenerationOptions& options = {});
  // An answer shaped by `schema`; `includeSchemaInPrompt` also writes the schema into the prompt.
  GeneratedContent respond(const std::string& prompt, const GenerationSchema& schema, bool includeSchemaInPrompt = true,
                           const GenerationOptions& options = {});

  const Transcript& transcript() const noexcept { return transcript_; }

  // Requests after a stop is requested fail with CancellationError before the next turn, and
  // turns under way are handed the token.
  void stopWhen(std::stop_token stop) { stop_ = std::move(stop); }

 private:
  std::string run(Transcript::Prompt prompt, const std::optional<GenerationSchema>& schema,
                  const GenerationOptions& options);
  Tool& toolNamed(const std::string& name) const;
  std::vector<Transcript::ToolDefinition> toolDefinitions() const;

  std::shared_ptr<LanguageModel> model_;
  std::vector<std::shared_ptr<Tool>> tools_;
  std::optional<double> temperature_;
  Transcript transcript_;
  std::stop_token stop_;
};

}  // namespace zelto
