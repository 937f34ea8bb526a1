#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>
#include <vector>

namespace zelto {

// The exchange of a session with its model, entry by entry, as the session keeps it and as the
// conversation stored with a project carries it.
class Transcript {
 public:
  struct TextSegment {
    std::string content;
    friend bool operator==(const TextSegment&, const TextSegment&) = default;
  };
  // Content generated under a schema: `source` names the schema, `contentJSON` is the JSON text.
  struct StructuredSegment {
    std::string source;
    std::string contentJSON;
    friend bool operator==(const StructuredSegment&, const StructuredSegment&) = default;
  };
  using Segment = std::variant<TextSegment, StructuredSegment>;

  // A tool as offered to the model: `parametersJSON` is the JSON Schema text of its arguments.
  struct ToolDefinition {
    std::string name;
    std::string description;
    std::string parametersJSON;
    friend bool operator==(const ToolDefinition&, const ToolDefinition&) = default;
  };

  struct Instructions {
    std::vector<Segment> segments;
    std::vector<ToolDefinition> toolDefinitions;
    friend bool operator==(const Instructions&, const Instructions&) = default;
  };
  struct Prompt {
    std::vector<Segment> segments;
    friend bool operator==(const Prompt&, const Prompt&) = default;
  };
  struct Response {
    std::vector<Segment> segments;
    friend bool operator==(const Response&, const Response&) = default;
  };
  struct ToolCall {
    std::string id;
    std::string toolName;
    std::string argumentsJSON;
    friend bool operator==(const ToolCall&, const ToolCall&) = default;
  };
  // The calls the model asked for in one turn.
  struct ToolCalls {
    std::vector<ToolCall> calls;
    friend bool operator==(const ToolCalls&, const ToolCalls&) = default;
  };
  struct ToolOutput {
    std::string id;
    std::string toolName;
    std::vector<Segment> segments;
    friend bool operator==(const ToolOutput&, const ToolOutput&) = default;
  };
  using Entry = std::variant<Instructions, Prompt, ToolCalls, ToolOutput, Response>;

  // The version written in the coded form; reading accepts this one only.
  static constexpr int codingVersion = 1;

  Transcript() = default;
  explicit Transcript(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  const std::vector<Entry>& entries() const noexcept { return entries_; }
  bool empty() const noexcept { return entries_.empty(); }
  void append(Entry entry) { entries_.push_back(std::move(entry)); }
  // The entries other than instructions, in order: what a conversation carries to its next
  // session, which brings its own instructions.
  Transcript withoutInstructions() const;

  // The text of a segment list: text segments as they are, structured ones as their JSON text.
  static std::string text(const std::vector<Segment>& segments);

  friend bool operator==(const Transcript&, const Transcript&) = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace zelto

// Coded form: {"version":1,"entries":[{"prompt":{"segments":[{"text":{"content":"…"}}]}}, …]}.
// Each entry and segment is one member named after its kind; reading is strict and fails with a
// DecodingError for an unknown kind, a missing field or another version.
template <>
struct nlohmann::adl_serializer<zelto::Transcript> {
  static zelto::Transcript from_json(const nlohmann::json& json);
  static void to_json(nlohmann::json& json, const zelto::Transcript& transcript);
};
