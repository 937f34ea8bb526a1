#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoIntelligence/LanguageModels/LanguageModelExecutor.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeConfiguration.hpp"

namespace zelto::testing {

// The application's ceiling of output tokens per turn.
inline constexpr std::int64_t applicationCeiling = 16000;

inline ClaudeConfiguration remoteConfiguration(const std::string& endpoint, std::string key = "sk-test") {
  return ClaudeConfiguration(std::move(key), "claude-test", endpoint, applicationCeiling);
}

// A successful reply of the service with these content blocks.
inline nlohmann::json serviceReply(nlohmann::json content, std::string stopReason = "end_turn") {
  return {{"status", 200},
          {"json",
           {{"id", "msg_1"},
            {"type", "message"},
            {"role", "assistant"},
            {"content", std::move(content)},
            {"stop_reason", std::move(stopReason)},
            {"usage", {{"input_tokens", 12}, {"output_tokens", 5}, {"cache_read_input_tokens", 3}}}}}};
}

inline nlohmann::json textBlock(const std::string& text) { return {{"type", "text"}, {"text", text}}; }

inline Transcript::Segment text(std::string content) { return Transcript::TextSegment{std::move(content)}; }

inline Transcript::Instructions instructions(std::vector<Transcript::Segment> segments,
                                             std::vector<Transcript::ToolDefinition> tools = {}) {
  return Transcript::Instructions{std::move(segments), std::move(tools)};
}

inline LanguageModelRequest requestWith(std::vector<Transcript::Entry> entries) {
  LanguageModelRequest request;
  request.transcript = Transcript(std::move(entries));
  return request;
}

}  // namespace zelto::testing
