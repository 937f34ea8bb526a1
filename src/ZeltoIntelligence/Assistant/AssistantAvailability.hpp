#pragma once

#include <optional>
#include <string>

namespace zelto {

// Whether an engine can answer now; equality and hashing by case.
enum class AssistantAvailability {
  available,
  deviceNotEligible,
  appleIntelligenceDisabled,
  modelNotReady,
  serviceNotReady,
  missingAPIKey,
};

bool isAvailable(AssistantAvailability availability);

// The French text shown to the user, translated when the module's catalogue has it; absent for
// `available`.
std::optional<std::string> explanation(AssistantAvailability availability);

}  // namespace zelto
