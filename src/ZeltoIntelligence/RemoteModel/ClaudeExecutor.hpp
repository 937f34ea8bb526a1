#pragma once

#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoFoundation/Json/JSON.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelExecutor.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeConfiguration.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeMessage.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeTransport.hpp"

namespace zelto {

class ClaudeAPIError;

// Runs the turns of the remote model: each turn is one HTTPS request to the messages API that
// carries the whole transcript, and its complete reply. Nothing is kept between turns.
class ClaudeExecutor : public LanguageModelExecutor {
 public:
  // The system text and the messages of a transcript.
  struct Conversation {
    std::string system;
    JSONValue::Array messages;
  };

  explicit ClaudeExecutor(ClaudeConfiguration configuration) : configuration_(std::move(configuration)) {}

  const ClaudeConfiguration& configuration() const noexcept { return configuration_; }

  void respond(const LanguageModelRequest& request, LanguageModelChannel& channel) override {
    respond(request, channel, request.stop);
  }
  // Writes the reply's text, or its tool calls, then the usage into `channel`. Throws
  // ClaudeAPIError; LanguageModelError (refusal) when the model declines; CancellationError when
  // `stop` is requested before the reply is in; and the errors of building the body.
  void respond(const LanguageModelRequest& request, LanguageModelChannel& channel, std::stop_token stop);

  // JSON Schema keywords the service's structured output does not accept.
  static const std::set<std::string, std::less<>>& unsupportedSchemaKeywords();

  // The turn's enabled tools, then those of the transcript's instructions not offered yet (by name).
  static std::vector<Transcript::ToolDefinition> toolDefinitions(const LanguageModelRequest& request);
  static Conversation conversation(const Transcript& transcript, bool toolsEnabled);
  // Text segments as they are, structured ones as their JSON text, joined with line feeds.
  static std::string segmentsText(const std::vector<Transcript::Segment>& segments);
  static JSONValue schemaJSON(const GenerationSchema& schema);
  // A schema brought to what the service accepts: unsupported keywords dropped, "oneOf" renamed
  // "anyOf", objects closed, numeric bounds moved into the description as a sentence.
  static JSONValue convertedSchema(const JSONValue& schema);
  static std::optional<std::string> rangeDescription(const JSONValue::Object& schema);
  // Up to three decimals, a point as separator, no trailing zeros: 0.333, 2.5, 5.
  static std::string decimalText(double value);

  JSONValue requestBody(const LanguageModelRequest& request) const;
  // Throws ClaudeAPIError (authentication) for a key that still holds a control or non-ASCII
  // character once trimmed: such a key is never sent.
  ClaudeTransport::Request urlRequest(const JSONValue& body) const;
  ClaudeMessage exchange(const JSONValue& body, std::stop_token stop = {}) const;
  static ClaudeAPIError apiError(int status, std::string_view body, std::optional<double> retryAfter);
  // The whole header text as a decimal number of seconds; nothing for any other form.
  static std::optional<double> retryDelay(std::string_view headerText);

 private:
  ClaudeConfiguration configuration_;
};

}  // namespace zelto
