#include "ZeltoIntelligence/Assistant/PrivateCloudStatus.hpp"

#include "ZeltoIntelligence/LanguageModels/PrivateCloudComputeLanguageModel.hpp"

namespace zelto {

PrivateCloudStatus PrivateCloudStatus::current() {
  const LanguageModel::Availability availability = PrivateCloudComputeLanguageModel().availability();
  // The stand-in model of this system has no quota to read.
  if (availability == LanguageModel::Availability::available) {
    return PrivateCloudStatus(AssistantAvailability::available, Usage::belowLimit, std::nullopt, false);
  }
  return unavailable(availability);
}

PrivateCloudStatus PrivateCloudStatus::unavailable(LanguageModel::Availability reason) {
  const AssistantAvailability availability = reason == LanguageModel::Availability::deviceNotEligible
                                                 ? AssistantAvailability::deviceNotEligible
                                                 : AssistantAvailability::serviceNotReady;
  return PrivateCloudStatus(availability, Usage::belowLimit, std::nullopt, false);
}

}  // namespace zelto
