#pragma once

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "ZeltoIntelligence/Assistant/AssistantAvailability.hpp"
#include "ZeltoIntelligence/Assistant/AssistantEngine.hpp"
#include "ZeltoIntelligence/Assistant/AssistantError.hpp"
#include "ZeltoIntelligence/Assistant/AssistantReply.hpp"
#include "ZeltoIntelligence/Assistant/ConversationState.hpp"
#include "ZeltoIntelligence/Assistant/DesignContext.hpp"

namespace zelto {

class DesignAssistant;

// One design assistant as the application reaches it. `respond` is synchronous and may run on any
// thread (the windows run it on a worker); it throws only AssistantError.
class DesignAssisting {
 public:
  virtual ~DesignAssisting() = default;
  virtual AssistantAvailability availability() const = 0;
  virtual AssistantReply respond(const std::string& request, const DesignContext& context,
                                 const ConversationState& conversation, std::stop_token stop = {}) const = 0;
};

// The engine the user chose and the assistant that serves each engine. Main thread only.
class AssistantEngines {
 public:
  virtual ~AssistantEngines() = default;
  virtual AssistantEngine preferred() const = 0;
  virtual AssistantAvailability availability(AssistantEngine engine) const = 0;
  // Null when the engine cannot be served. A request in flight keeps its assistant alive.
  virtual std::shared_ptr<const DesignAssisting> assistant(AssistantEngine engine) = 0;
};

// The design assistant of the intelligence library behind the application's interface.
class DesignAssistantAdapter : public DesignAssisting {
 public:
  explicit DesignAssistantAdapter(std::shared_ptr<const DesignAssistant> assistant);

  AssistantAvailability availability() const override;
  AssistantReply respond(const std::string& request, const DesignContext& context,
                         const ConversationState& conversation, std::stop_token stop = {}) const override;

 private:
  std::shared_ptr<const DesignAssistant> assistant_;
};

// One fixed assistant standing for one engine; every other engine cannot be served.
class SingleAssistantEngine : public AssistantEngines {
 public:
  SingleAssistantEngine(std::shared_ptr<const DesignAssisting> assistant, AssistantEngine engine);

  AssistantEngine preferred() const override { return engine_; }
  AssistantAvailability availability(AssistantEngine engine) const override;
  std::shared_ptr<const DesignAssisting> assistant(AssistantEngine engine) override;

 private:
  std::shared_ptr<const DesignAssisting> assistant_;
  AssistantEngine engine_;
};

// The engines worth offering after `engine` failed with `error`: the device after a distant
// service's failure, the distant engines after the device could not answer, each only when it is
// available now. The failed engine is never offered.
std::vector<AssistantEngine> retryEngines(const AssistantError& error, AssistantEngine engine,
                                          const AssistantEngines& engines);

}  // namespace zelto
