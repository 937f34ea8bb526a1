#include "ZeltoIntelligence/LanguageModels/Transcript.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"

namespace zelto {

Transcript Transcript::withoutInstructions() const {
  Transcript kept;
  for (const Entry& entry : entries_) {
    if (!std::holds_alternative<Instructions>(entry)) kept.append(entry);
  }
  return kept;
}

std::string Transcript::text(const std::vector<Segment>& segments) {
  std::string result;
  for (const Segment& segment : segments) {
    if (const auto* text = std::get_if<TextSegment>(&segment)) {
      result += text->content;
    } else {
      result += std::get<StructuredSegment>(segment).contentJSON;
    }
  }
  return result;
}

namespace {

using Entry = Transcript::Entry;
using Segment = Transcript::Segment;

nlohmann::json encodeSegments(const std::vector<Segment>& segments) {
  nlohmann::json array = nlohmann::json::array();
  for (const Segment& segment : segments) {
    if (const auto* text = std::get_if<Transcript::TextSegment>(&segment)) {
      array.push_back(encodeKeyedCase("text", {{"content", text->content}}));
    } else {
      const auto& structured = std::get<Transcript::StructuredSegment>(segment);
      array.push_back(
          encodeKeyedCase("structure", {{"source", structured.source}, {"content", structured.contentJSON}}));
    }
  }
  return array;
}

nlohmann::json encodeEntry(const Entry& entry) {
  struct Encoder {
    nlohmann::json operator()(const Transcript::Instructions& value) const {
      nlohmann::json tools = nlohmann::json::array();
      for (const auto& tool : value.toolDefinitions) {
        tools.push_back({{"name", tool.name}, {"description", tool.description}, {"parameters", tool.parametersJSON}});
      }
      return encodeKeyedCase("instructions", {{"segments", encodeSegments(value.segments)}, {"tools", tools}});
    }
    nlohmann::json operator()(const Transcript::Prompt& value) const {
      return encodeKeyedCase("prompt", {{"segments", encodeSegments(value.segments)}});
    }
    nlohmann::json operator()(const Transcript::Response& value) const {
      return encodeKeyedCase("response", {{"segments", encodeSegments(value.segments)}});
    }
    nlohmann::json operator()(const Transcript::ToolCalls& value) const {
      nlohmann::json calls = nlohmann::json::array();
      for (const auto& call : value.calls) {
        calls.push_back({{"id", call.id}, {"toolName", call.toolName}, {"arguments", call.argumentsJSON}});
      }
      return encodeKeyedCase("toolCalls", {{"calls", calls}});
    }
    nlohmann::json operator()(const Transcript::ToolOutput& value) const {
      return encodeKeyedCase(
          "toolOutput", {{"id", value.id}, {"toolName", value.toolName}, {"segments", encodeSegments(value.segments)}});
    }
  };
  return std::visit(Encoder{}, entry);
}

std::vector<Segment> decodeSegments(const JsonReader& reader) {
  std::vector<Segment> segments;
  for (const JsonReader& element : reader.required("segments").elements()) {
    const JsonKeyedCase segment = element.keyedCase({"text", "structure"});
    if (segment.index == 0) {
      segments.emplace_back(Transcript::TextSegment{segment.payload.decode<std::string>("content")});
    } else {
      segments.emplace_back(Transcript::StructuredSegment{segment.payload.decode<std::string>("source"),
                                                          segment.payload.decode<std::string>("content")});
    }
  }
  return segments;
}

Entry decodeEntry(const JsonReader& reader) {
  const JsonKeyedCase entry = reader.keyedCase({"instructions", "prompt", "toolCalls", "toolOutput", "response"});
  const JsonReader& payload = entry.payload;
  switch (entry.index) {
    case 0: {
      Transcript::Instructions instructions{decodeSegments(payload), {}};
      for (const JsonReader& tool : payload.required("tools").elements()) {
        instructions.toolDefinitions.push_back({tool.decode<std::string>("name"),
                                                tool.decode<std::string>("description"),
                                                tool.decode<std::string>("parameters")});
      }
      return instructions;
    }
    case 1:
      return Transcript::Prompt{decodeSegments(payload)};
    case 2: {
      Transcript::ToolCalls calls;
      for (const JsonReader& call : payload.required("calls").elements()) {
        calls.calls.push_back({call.decode<std::string>("id"), call.decode<std::string>("toolName"),
                               call.decode<std::string>("arguments")});
      }
      return calls;
    }
    case 3:
      return Transcript::ToolOutput{payload.decode<std::string>("id"), payload.decode<std::string>("toolName"),
                                    decodeSegments(payload)};
    default:
      return Transcript::Response{decodeSegments(payload)};
  }
}

}  // namespace

}  // namespace zelto

zelto::Transcript nlohmann::adl_serializer<zelto::Transcript>::from_json(const nlohmann::json& json) {
  const zelto::JsonReader reader(json);
  const zelto::JsonReader version = reader.required("version");
  if (version.integer<int>() != zelto::Transcript::codingVersion) {
    throw zelto::DecodingError::dataCorrupted(version.codingPath(), "Unsupported transcript version.");
  }
  std::vector<zelto::Transcript::Entry> entries;
  for (const zelto::JsonReader& entry : reader.required("entries").elements()) {
    entries.push_back(zelto::decodeEntry(entry));
  }
  return zelto::Transcript(std::move(entries));
}

void nlohmann::adl_serializer<zelto::Transcript>::to_json(nlohmann::json& json, const zelto::Transcript& transcript) {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& entry : transcript.entries()) {
    entries.push_back(zelto::encodeEntry(entry));
  }
  json = {{"version", zelto::Transcript::codingVersion}, {"entries", std::move(entries)}};
}
