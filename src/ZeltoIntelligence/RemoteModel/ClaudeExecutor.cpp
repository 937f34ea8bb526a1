#include "ZeltoIntelligence/RemoteModel/ClaudeExecutor.hpp"

#include <charconv>
#include <cmath>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Text/NumberText.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelError.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeAPIError.hpp"

namespace zelto {

void ClaudeExecutor::respond(const LanguageModelRequest& request, LanguageModelChannel& channel, std::stop_token stop) {
  const ClaudeMessage message = exchange(requestBody(request), stop);
  if (message.stopReason == "refusal") throw LanguageModelError::refusal(message.text, "Claude : refus");
  if (message.stopReason == "max_tokens") {
    throw ClaudeAPIError::invalidResponse("réponse coupée au plafond de " + integerText(configuration_.maximumTokens) +
                                          " jetons");
  }
  if (message.toolUses.empty()) {
    channel.appendText(message.text, message.outputTokens);
  } else {
    // With tool calls, the reply's text is only the model thinking aloud: the calls are the answer.
    for (const ClaudeMessage::ToolUse& use : message.toolUses) {
      channel.toolCall(use.id, use.name, use.input ? use.input->jsonString() : "{}");
    }
  }
  channel.updateUsage({message.inputTokens, message.outputTokens, message.cachedTokens});
}

ClaudeMessage ClaudeExecutor::exchange(const JSONValue& body, std::stop_token stop) const {
  const ClaudeTransport::Request request = urlRequest(body);
  ClaudeTransport::Response response;
  try {
    response = configuration_.transport()->send(request, stop);
  } catch (const ClaudeTransport::NetworkError& error) {
    throw ClaudeAPIError::network(error.what());
  }
  if (!response.status) throw ClaudeAPIError::invalidResponse("réponse non HTTP");
  if (*response.status < 200 || *response.status > 299) {
    const std::string* retryAfter = response.header("retry-after");
    throw apiError(*response.status, response.body, retryAfter ? retryDelay(*retryAfter) : std::nullopt);
  }
  std::optional<ClaudeMessage> message;
  try {
    message = ClaudeMessage::fromJSON(JSONValue::parse(response.body));
  } catch (const DecodingError&) {
  }
  if (!message) throw ClaudeAPIError::invalidResponse("JSON illisible");
  return std::move(*message);
}

ClaudeAPIError ClaudeExecutor::apiError(int status, std::string_view body, std::optional<double> retryAfter) {
  switch (status) {
    case 401:
      return ClaudeAPIError(ClaudeAPIError::Case::authentication);
    case 403:
      return ClaudeAPIError(ClaudeAPIError::Case::permission);
    case 404:
      return ClaudeAPIError(ClaudeAPIError::Case::notFound);
    case 429:
      return ClaudeAPIError::rateLimited(retryAfter);
    case 503:
    case 529:
      return ClaudeAPIError(ClaudeAPIError::Case::overloaded);
    default:
      break;
  }
  if (status >= 500) return ClaudeAPIError::server(status);
  std::string message = "HTTP " + integerText(status);
  try {
    const JSONValue json = JSONValue::parse(body);
    const JSONValue* error = json["error"];
    const JSONValue* text = error != nullptr ? (*error)["message"] : nullptr;
    if (text != nullptr && text->string() != nullptr) message = *text->string();
  } catch (const DecodingError&) {
  }
  return ClaudeAPIError::invalidRequest(std::move(message));
}

std::optional<double> ClaudeExecutor::retryDelay(std::string_view headerText) {
  double value = 0;
  const char* end = headerText.data() + headerText.size();
  const auto [stop, error] = std::from_chars(headerText.data(), end, value);
  // A delay is a finite count of seconds; "inf", "nan" and negative numbers say nothing usable.
  if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

}  // namespace zelto
