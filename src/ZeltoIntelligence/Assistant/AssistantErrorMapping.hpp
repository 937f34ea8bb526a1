#pragma once

#include <exception>

#include "ZeltoIntelligence/Assistant/AssistantError.hpp"

namespace zelto {

// The one AssistantError that any failure of a request comes to: the assistant's own errors pass
// unchanged, the model's, the private cloud's, the remote service's and the transport's are
// translated, a tool's failure is judged by what made it fail, and a stopped request is a failure
// its caller already knows about.
AssistantError assistantError(std::exception_ptr error);

// Whether a failure is the model declining, by its guardrails or in its own words: such a request
// is worth asking once more, reworded.
bool isRefusal(std::exception_ptr error);

// Whether a failure says that the conversation no longer fits the model's context, whatever its
// kind: the template path retries such a request once without the history.
bool isContextOverflow(std::exception_ptr error);

}  // namespace zelto
