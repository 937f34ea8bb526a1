#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "ZeltoIntelligence/LanguageModels/Transcript.hpp"

namespace zelto {

// The assistant's memory of a conversation, stored with each project: the transcript so far and,
// once older turns have been condensed, their summary.
struct ConversationState {
  Transcript transcript;
  std::optional<std::string> summary;

  // The empty conversation, made once on first use.
  static const ConversationState& empty();

  friend bool operator==(const ConversationState&, const ConversationState&) = default;
};

}  // namespace zelto

// Coded form: {"transcript": …, "summary": "…"}, "summary" written only when present; reading
// requires "transcript" and takes a null "summary" as absent.
template <>
struct nlohmann::adl_serializer<zelto::ConversationState> {
  static zelto::ConversationState from_json(const nlohmann::json& json);
  static void to_json(nlohmann::json& json, const zelto::ConversationState& state);
};
