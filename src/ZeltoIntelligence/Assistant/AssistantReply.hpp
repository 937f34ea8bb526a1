#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ZeltoIntelligence/Assistant/ConversationState.hpp"
#include "ZeltoIntelligence/Assistant/DesignProposal.hpp"

namespace zelto {

// The answer to one request: what to build, the message for the conversation, the parameters whose
// value was brought back into range, and the conversation to pass with the next request.
struct AssistantReply {
  DesignProposal proposal;
  std::string message;
  std::vector<std::string> outOfRangeKeys;
  ConversationState conversation;

  // The proposal's template; absent for a recipe.
  std::optional<TemplateID> templateID() const { return proposal.templateID(); }
};

}  // namespace zelto
