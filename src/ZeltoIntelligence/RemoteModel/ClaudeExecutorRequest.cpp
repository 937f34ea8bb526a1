// The request side of a turn: tools, transcript to messages, body and HTTP request.

#include <algorithm>
#include <utility>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeAPIError.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeExecutor.hpp"

namespace zelto {

namespace {

using Object = JSONValue::Object;
using Array = JSONValue::Array;

// Consecutive blocks of one role form one message.
class TurnBuilder {
 public:
  void add(const char* role, JSONValue block) {
    if (turns_.empty() || turns_.back().first != role) turns_.emplace_back(role, Array{});
    turns_.back().second.push_back(std::move(block));
  }

  Array messages() && {
    // The service wants the conversation to open with the user.
    if (!turns_.empty() && turns_.front().first == std::string("assistant")) {
      turns_.insert(turns_.begin(), {"user", Array{textBlock("(suite de la conversation)")}});
    }
    Array messages;
    messages.reserve(turns_.size());
    for (auto& [role, blocks] : turns_) messages.push_back(Object{{"role", role}, {"content", std::move(blocks)}});
    return messages;
  }

  static JSONValue textBlock(std::string text) { return Object{{"type", "text"}, {"text", std::move(text)}}; }

 private:
  std::vector<std::pair<std::string, Array>> turns_;
};

JSONValue parsedArguments(const std::string& argumentsJSON) {
  try {
    return JSONValue::parse(argumentsJSON);
  } catch (const DecodingError&) {
    return Object{};
  }
}

void addToolCalls(TurnBuilder& turns, const Transcript::ToolCalls& entry, bool toolsEnabled) {
  for (const Transcript::ToolCall& call : entry.calls) {
    if (toolsEnabled) {
      turns.add("assistant", Object{{"type", "tool_use"},
                                    {"id", call.id},
                                    {"name", call.toolName},
                                    {"input", parsedArguments(call.argumentsJSON)}});
    } else {
      turns.add("assistant", TurnBuilder::textBlock("Appel de l'outil " + call.toolName + " : " + call.argumentsJSON));
    }
  }
}

void addToolOutput(TurnBuilder& turns, const Transcript::ToolOutput& entry, bool toolsEnabled) {
  std::string text = ClaudeExecutor::segmentsText(entry.segments);
  if (toolsEnabled) {
    turns.add("user", Object{{"type", "tool_result"}, {"tool_use_id", entry.id}, {"content", std::move(text)}});
  } else {
    turns.add("user", TurnBuilder::textBlock("Résultat de l'outil " + entry.toolName + " : " + text));
  }
}

// The key as it goes into the header: printable ASCII only, so that nothing can end the line.
bool isSendableKey(const std::string& key) {
  return std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

std::vector<Transcript::ToolDefinition> ClaudeExecutor::toolDefinitions(const LanguageModelRequest& request) {
  std::vector<Transcript::ToolDefinition> tools = request.enabledTools;
  for (const Transcript::Entry& entry : request.transcript.entries()) {
    const auto* instructions = std::get_if<Transcript::Instructions>(&entry);
    if (instructions == nullptr) continue;
    for (const Transcript::ToolDefinition& tool : instructions->toolDefinitions) {
      const bool offered =
          std::any_of(tools.begin(), tools.end(), [&](const auto& other) { return other.name == tool.name; });
      if (!offered) tools.push_back(tool);
    }
  }
  return tools;
}

std::string ClaudeExecutor::segmentsText(const std::vector<Transcript::Segment>& segments) {
  std::string text;
  for (std::size_t index = 0; index < segments.size(); ++index) {
    if (index > 0) text += '\n';
    text += Transcript::text({segments[index]});
  }
  return text;
}

ClaudeExecutor::Conversation ClaudeExecutor::conversation(const Transcript& transcript, bool toolsEnabled) {
  std::vector<std::string> systemParts;
  TurnBuilder turns;
  for (const Transcript::Entry& entry : transcript.entries()) {
    if (const auto* instructions = std::get_if<Transcript::Instructions>(&entry)) {
      if (std::string text = segmentsText(instructions->segments); !text.empty())
        systemParts.push_back(std::move(text));
    } else if (const auto* prompt = std::get_if<Transcript::Prompt>(&entry)) {
      if (std::string text = segmentsText(prompt->segments); !text.empty()) {
        turns.add("user", TurnBuilder::textBlock(std::move(text)));
      }
    } else if (const auto* response = std::get_if<Transcript::Response>(&entry)) {
      if (std::string text = segmentsText(response->segments); !text.empty()) {
        turns.add("assistant", TurnBuilder::textBlock(std::move(text)));
      }
    } else if (const auto* calls = std::get_if<Transcript::ToolCalls>(&entry)) {
      addToolCalls(turns, *calls, toolsEnabled);
    } else if (const auto* output = std::get_if<Transcript::ToolOutput>(&entry)) {
      addToolOutput(turns, *output, toolsEnabled);
    }
  }
  Conversation result;
  for (std::size_t index = 0; index < systemParts.size(); ++index) {
    if (index > 0) result.system += "\n\n";
    result.system += systemParts[index];
  }
  result.messages = std::move(turns).messages();
  return result;
}

JSONValue ClaudeExecutor::requestBody(const LanguageModelRequest& request) const {
  const std::vector<Transcript::ToolDefinition> tools = toolDefinitions(request);
  Conversation conversation = ClaudeExecutor::conversation(request.transcript, !tools.empty());
  Object body{{"model", configuration_.model},
              {"max_tokens", configuration_.maximumTokens},
              {"messages", std::move(conversation.messages)},
              {"fallbacks", "default"}};
  if (!conversation.system.empty()) body["system"] = std::move(conversation.system);
  if (!tools.empty()) {
    Array toolObjects;
    for (const Transcript::ToolDefinition& tool : tools) {
      // A schema that does not parse ends the turn with its DecodingError.
      toolObjects.push_back(Object{{"name", tool.name},
                                   {"description", tool.description},
                                   {"input_schema", convertedSchema(JSONValue::parse(tool.parametersJSON))}});
    }
    body["tools"] = std::move(toolObjects);
  }
  Object outputConfig{{"effort", "medium"}};
  if (request.outputSchema) {
    outputConfig["format"] =
        Object{{"type", "json_schema"}, {"schema", convertedSchema(schemaJSON(*request.outputSchema))}};
  }
  body["output_config"] = std::move(outputConfig);
  return body;
}

ClaudeTransport::Request ClaudeExecutor::urlRequest(const JSONValue& body) const {
  std::string key = configuration_.trimmedAPIKey();
  if (!isSendableKey(key)) throw ClaudeAPIError(ClaudeAPIError::Case::authentication);
  ClaudeTransport::Request request;
  request.url = configuration_.endpoint;
  request.method = "POST";
  request.headers = {{"content-type", "application/json"},
                     {"x-api-key", std::move(key)},
                     {"anthropic-version", "2023-06-01"},
                     {"anthropic-beta", "server-side-fallback-2026-07-01"}};
  request.body = body.jsonString();
  request.timeout = std::chrono::seconds(180);
  return request;
}

}  // namespace zelto
