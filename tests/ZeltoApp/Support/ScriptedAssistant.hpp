#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QThread>

#include "ZeltoApp/Core/DesignAssisting.hpp"

namespace zelto::testing {

// An assistant whose answer the test writes: the reply for every request, or the error it throws.
// It counts its calls and keeps the last request; it may be called from any thread.
class ScriptedAssistant final : public DesignAssisting {
 public:
  using Script = std::function<AssistantReply(const std::string& request)>;

  explicit ScriptedAssistant(Script script) : script_(std::move(script)) {}

  static std::shared_ptr<ScriptedAssistant> proposing(DesignProposal proposal, std::string message = "Voici la pièce.",
                                                      ConversationState conversation = {}) {
    return std::make_shared<ScriptedAssistant>([=](const std::string&) {
      return AssistantReply{proposal, message, {}, conversation};
    });
  }

  static std::shared_ptr<ScriptedAssistant> failing(AssistantError error) {
    return std::make_shared<ScriptedAssistant>([=](const std::string&) -> AssistantReply { throw error; });
  }

  AssistantAvailability availability() const override { return AssistantAvailability::available; }

  AssistantReply respond(const std::string& request, const DesignContext&, const ConversationState&,
                         std::stop_token) const override {
    ++calls;
    return script_(request);
  }

  mutable std::atomic<int> calls = 0;

 private:
  Script script_;
};

// An engine set that prefers one engine, served by the given assistant or by none, with the given
// availability.
class ScriptedEngines final : public AssistantEngines {
 public:
  ScriptedEngines(AssistantEngine preferred, std::shared_ptr<const DesignAssisting> assistant,
                  AssistantAvailability availability = AssistantAvailability::available)
      : preferred_(preferred), assistant_(std::move(assistant)), availability_(availability) {}

  AssistantEngine preferred() const override { return preferred_; }
  AssistantAvailability availability(AssistantEngine) const override { return availability_; }
  std::shared_ptr<const DesignAssisting> assistant(AssistantEngine engine) override {
    return engine == preferred_ ? assistant_ : nullptr;
  }

 private:
  AssistantEngine preferred_;
  std::shared_ptr<const DesignAssisting> assistant_;
  AssistantAvailability availability_;
};

// Delivers events until the future is finished; gives up after a minute so that a lost reply fails
// the test instead of hanging it.
template <class T>
bool waitFor(const QFuture<T>& future) {
  QDeadlineTimer deadline(std::chrono::minutes(1));
  while (!future.isFinished() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!future.isFinished()) QThread::msleep(1);
  }
  return future.isFinished();
}

}  // namespace zelto::testing
