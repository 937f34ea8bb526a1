#include "ZeltoIntelligence/Assistant/EngineConfiguration.hpp"

#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoIntelligence/LanguageModels/PrivateCloudComputeLanguageModel.hpp"
#include "ZeltoIntelligence/LanguageModels/SystemLanguageModel.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeLanguageModel.hpp"

namespace zelto {

EngineConfiguration EngineConfiguration::claude(ClaudeConfiguration configuration) {
  EngineConfiguration result(AssistantEngine::claude);
  result.claude_ = std::move(configuration);
  return result;
}

AssistantAvailability EngineConfiguration::availability() const {
  switch (engine_) {
    case AssistantEngine::claude:
      return claude_->trimmedAPIKey().empty() ? AssistantAvailability::missingAPIKey : AssistantAvailability::available;
    case AssistantEngine::onDevice:
      switch (SystemLanguageModel::defaultModel()->availability()) {
        case LanguageModel::Availability::available:
          return AssistantAvailability::available;
        case LanguageModel::Availability::deviceNotEligible:
          return AssistantAvailability::deviceNotEligible;
        case LanguageModel::Availability::appleIntelligenceNotEnabled:
          return AssistantAvailability::appleIntelligenceDisabled;
        default:
          return AssistantAvailability::modelNotReady;
      }
    case AssistantEngine::privateCloud:
      switch (PrivateCloudComputeLanguageModel().availability()) {
        case LanguageModel::Availability::available:
          return AssistantAvailability::available;
        case LanguageModel::Availability::deviceNotEligible:
          return AssistantAvailability::deviceNotEligible;
        default:
          return AssistantAvailability::serviceNotReady;
      }
  }
  return AssistantAvailability::modelNotReady;
}

std::shared_ptr<LanguageModel> EngineConfiguration::model() const {
  switch (engine_) {
    case AssistantEngine::claude:
      return std::make_shared<ClaudeLanguageModel>(*claude_);
    case AssistantEngine::privateCloud:
      return std::make_shared<PrivateCloudComputeLanguageModel>();
    case AssistantEngine::onDevice:
      break;
  }
  return SystemLanguageModel::defaultModel();
}

std::size_t hashValue(const EngineConfiguration& configuration) {
  const std::size_t seed = static_cast<std::size_t>(configuration.engine());
  return configuration.claudeConfiguration() ? hashCombine(seed, hashValue(*configuration.claudeConfiguration()))
                                             : seed;
}

}  // namespace zelto
