#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "ZeltoIntelligence/Assistant/AssistantAvailability.hpp"
#include "ZeltoIntelligence/Assistant/AssistantEngine.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModel.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeConfiguration.hpp"

namespace zelto {

// An engine with what it needs to run. The application keeps one assistant per configuration:
// the on-device and private-cloud engines have one each, the remote engine one per key, model,
// endpoint and ceiling.
class EngineConfiguration {
 public:
  static EngineConfiguration onDevice() { return EngineConfiguration(AssistantEngine::onDevice); }
  static EngineConfiguration privateCloud() { return EngineConfiguration(AssistantEngine::privateCloud); }
  static EngineConfiguration claude(ClaudeConfiguration configuration);

  AssistantEngine engine() const noexcept { return engine_; }
  // Of the remote engine; nothing for the others.
  const std::optional<ClaudeConfiguration>& claudeConfiguration() const noexcept { return claude_; }

  // Whether the engine can answer now, asked afresh at every call. The remote engine needs a key
  // that is not only white space; the key itself is tried only by a request.
  AssistantAvailability availability() const;

  // The model the assistant of this configuration talks to.
  std::shared_ptr<LanguageModel> model() const;

  friend bool operator==(const EngineConfiguration&, const EngineConfiguration&) = default;

 private:
  explicit EngineConfiguration(AssistantEngine engine) : engine_(engine) {}

  AssistantEngine engine_;
  std::optional<ClaudeConfiguration> claude_;
};

// The case number (onDevice 0, privateCloud 1, claude 2), then the remote configuration's hash.
std::size_t hashValue(const EngineConfiguration& configuration);

}  // namespace zelto

template <>
struct std::hash<zelto::EngineConfiguration> {
  std::size_t operator()(const zelto::EngineConfiguration& configuration) const {
    return zelto::hashValue(configuration);
  }
};
