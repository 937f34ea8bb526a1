#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zelto {

// The engine the user picks for the assistant, stored by its raw value.
enum class AssistantEngine { onDevice, privateCloud, claude };

inline constexpr std::array<AssistantEngine, 3> allAssistantEngines = {
    AssistantEngine::onDevice, AssistantEngine::privateCloud, AssistantEngine::claude};

// "onDevice", "privateCloud", "claude"; also the engine's identifier.
std::string_view rawValue(AssistantEngine engine);
// Exactly one of the three raw values (case counts); nothing otherwise.
std::optional<AssistantEngine> assistantEngineFromRawValue(std::string_view rawValue);

// The engine's full French title, translated when the module's catalogue has it.
std::string label(AssistantEngine engine);
// Its short French title.
std::string badge(AssistantEngine engine);
// Whether it runs off this computer: the private cloud and Claude.
bool isRemote(AssistantEngine engine);

// JSON form: the raw value as a bare string; any other string is refused as corrupted data.
void to_json(nlohmann::json& json, AssistantEngine engine);
void from_json(const nlohmann::json& json, AssistantEngine& engine);

}  // namespace zelto

template <>
struct std::hash<zelto::AssistantEngine> {
  std::size_t operator()(zelto::AssistantEngine engine) const {
    return std::hash<std::string_view>{}(zelto::rawValue(engine));
  }
};
