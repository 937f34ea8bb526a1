#include "ZeltoIntelligence/Assistant/ConversationState.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto {

const ConversationState& ConversationState::empty() {
  static const ConversationState state;
  return state;
}

}  // namespace zelto

zelto::ConversationState nlohmann::adl_serializer<zelto::ConversationState>::from_json(const nlohmann::json& json) {
  const zelto::JsonReader reader(json);
  return {reader.decode<zelto::Transcript>("transcript"), reader.decodeIfPresent<std::string>("summary")};
}

void nlohmann::adl_serializer<zelto::ConversationState>::to_json(nlohmann::json& json,
                                                                 const zelto::ConversationState& state) {
  json = nlohmann::json::object();
  json["transcript"] = state.transcript;
  if (state.summary) json["summary"] = *state.summary;
}
