#include "ZeltoApp/Core/DesignAssisting.hpp"

#include "ZeltoIntelligence/Assistant/DesignAssistant.hpp"

namespace zelto {

DesignAssistantAdapter::DesignAssistantAdapter(std::shared_ptr<const DesignAssistant> assistant)
    : assistant_(std::move(assistant)) {}

AssistantAvailability DesignAssistantAdapter::availability() const { return assistant_->availability(); }

AssistantReply DesignAssistantAdapter::respond(const std::string& request, const DesignContext& context,
                                               const ConversationState& conversation, std::stop_token stop) const {
  try {
    return assistant_->respond(request, context, conversation, stop);
  } catch (const AssistantError&) {
    throw;
  } catch (const std::exception& error) {
    throw AssistantError::failed(error.what());
  }
}

SingleAssistantEngine::SingleAssistantEngine(std::shared_ptr<const DesignAssisting> assistant, AssistantEngine engine)
    : assistant_(std::move(assistant)), engine_(engine) {}

AssistantAvailability SingleAssistantEngine::availability(AssistantEngine engine) const {
  return engine == engine_ ? assistant_->availability() : AssistantAvailability::deviceNotEligible;
}

std::shared_ptr<const DesignAssisting> SingleAssistantEngine::assistant(AssistantEngine engine) {
  return engine == engine_ ? assistant_ : nullptr;
}

std::vector<AssistantEngine> retryEngines(const AssistantError& error, AssistantEngine engine,
                                          const AssistantEngines& engines) {
  std::vector<AssistantEngine> candidates;
  if (engine != AssistantEngine::onDevice) {
    if (error.suggestsLocalFallback()) {
      candidates = {AssistantEngine::onDevice};
    }
  } else {
    switch (error.errorCase()) {
      case AssistantError::Case::invalidOutput:
      case AssistantError::Case::failed:
      case AssistantError::Case::contextTooLong:
        candidates = {AssistantEngine::privateCloud, AssistantEngine::claude};
        break;
      default:
        break;
    }
  }
  std::vector<AssistantEngine> offered;
  for (AssistantEngine candidate : candidates) {
    if (candidate != engine && isAvailable(engines.availability(candidate))) {
      offered.push_back(candidate);
    }
  }
  return offered;
}

}  // namespace zelto
