#include "ZeltoIntelligence/LanguageModels/LanguageModelSession.hpp"

#include <utility>

#include "ZeltoIntelligence/LanguageModels/CancellationError.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelError.hpp"

namespace zelto {

LanguageModelSession::ToolCallError::ToolCallError(std::string toolName, std::exception_ptr underlyingError)
    : toolName_(std::move(toolName)), underlyingError_(std::move(underlyingError)) {
  message_ = "The tool \"" + toolName_ + "\" failed";
  try {
    if (underlyingError_) std::rethrow_exception(underlyingError_);
  } catch (const std::exception& error) {
    message_ += std::string(": ") + error.what();
  } catch (...) {
  }
}

namespace {

Transcript::Instructions instructionsEntry(const std::optional<std::string>& instructions,
                                           std::vector<Transcript::ToolDefinition> tools) {
  Transcript::Instructions entry;
  if (instructions) entry.segments.emplace_back(Transcript::TextSegment{*instructions});
  entry.toolDefinitions = std::move(tools);
  return entry;
}

}  // namespace

LanguageModelSession::LanguageModelSession(std::shared_ptr<LanguageModel> model,
                                           std::vector<std::shared_ptr<Tool>> tools,
                                           std::optional<std::string> instructions)
    : model_(std::move(model)), tools_(std::move(tools)) {
  if (instructions || !tools_.empty()) {
    transcript_.append(instructionsEntry(instructions, toolDefinitions()));
  }
}

LanguageModelSession::LanguageModelSession(DynamicProfile profile, const Transcript& history)
    : LanguageModelSession(std::move(profile.model), std::move(profile.tools), std::move(profile.instructions)) {
  temperature_ = profile.temperature;
  for (const auto& entry : history.entries()) {
    if (!std::holds_alternative<Transcript::Instructions>(entry)) transcript_.append(entry);
  }
}

std::vector<Transcript::ToolDefinition> LanguageModelSession::toolDefinitions() const {
  std::vector<Transcript::ToolDefinition> definitions;
  for (const auto& tool : tools_) {
    definitions.push_back({tool->name(), tool->description(), tool->parameters().jsonSchema().jsonString()});
  }
  return definitions;
}

Tool& LanguageModelSession::toolNamed(const std::string& name) const {
  for (const auto& tool : tools_) {
    if (tool->name() == name) return *tool;
  }
  throw LanguageModelError::other("The model called the tool \"" + name + "\", which it was not offered.");
}

std::string LanguageModelSession::respond(const std::string& prompt, const GenerationOptions& options) {
  return run(Transcript::Prompt{{Transcript::TextSegment{prompt}}}, std::nullopt, options);
}

GeneratedContent LanguageModelSession::respond(const std::string& prompt, const GenerationSchema& schema,
                                               bool includeSchemaInPrompt, const GenerationOptions& options) {
  Transcript::Prompt entry{{Transcript::TextSegment{prompt}}};
  if (includeSchemaInPrompt) {
    entry.segments.emplace_back(Transcript::StructuredSegment{schema.name(), schema.jsonSchema().jsonString()});
  }
  // run() has already checked that the answer is JSON.
  return GeneratedContent::parse(run(std::move(entry), schema, options));
}

std::string LanguageModelSession::run(Transcript::Prompt prompt, const std::optional<GenerationSchema>& schema,
                                      const GenerationOptions& options) {
  Transcript working = transcript_;
  working.append(std::move(prompt));
  LanguageModelRequest request{{}, toolDefinitions(), schema, options, stop_};
  if (!request.options.temperature) request.options.temperature = temperature_;
  const auto executor = model_ ? model_->executor() : nullptr;
  if (!executor) throw LanguageModelError::other("The session has no model.");
  for (std::size_t round = 0;; ++round) {
    if (stop_.stop_requested()) throw CancellationError();
    request.transcript = working;
    LanguageModelChannel channel;
    executor->respond(request, channel);
    if (channel.toolCalls().empty()) {
      if (schema) {
        try {
          const GeneratedContent content = GeneratedContent::parse(channel.text());
          working.append(Transcript::Response{{Transcript::StructuredSegment{schema->name(), content.jsonString()}}});
        } catch (const GeneratedContent::ParsingError& error) {
          throw LanguageModelError::other("The structured answer is not JSON: " + error.debugDescription());
        }
      } else {
        working.append(Transcript::Response{{Transcript::TextSegment{channel.text()}}});
      }
      transcript_ = std::move(working);
      return channel.text();
    }
    if (round == maximumToolRounds) {
      throw LanguageModelError::other("The model kept calling tools without answering.");
    }
    if (channel.toolCalls().size() > maximumToolCallsPerRound) {
      throw LanguageModelError::other("The model asked for too many tool calls in one turn.");
    }
    working.append(Transcript::ToolCalls{channel.toolCalls()});
    for (const auto& call : channel.toolCalls()) {
      Tool& tool = toolNamed(call.toolName);
      std::string output;
      try {
        output = tool.call(GeneratedContent::parse(call.argumentsJSON));
      } catch (...) {
        throw ToolCallError(call.toolName, std::current_exception());
      }
      working.append(Transcript::ToolOutput{call.id, call.toolName, {Transcript::TextSegment{std::move(output)}}});
    }
  }
}

}  // namespace zelto
