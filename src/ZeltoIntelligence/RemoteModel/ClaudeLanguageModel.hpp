#pragma once

#include <array>
#include <memory>

#include "ZeltoIntelligence/LanguageModels/LanguageModel.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeConfiguration.hpp"

namespace zelto {

// The remote model as sessions see it: each of its turns is one request to the messages API.
class ClaudeLanguageModel : public LanguageModel {
 public:
  enum class Capability { guidedGeneration, toolCalling, reasoning, vision };
  // What the model can do; the requests themselves carry text only.
  static constexpr std::array<Capability, 4> capabilities = {Capability::guidedGeneration, Capability::toolCalling,
                                                             Capability::reasoning, Capability::vision};

  explicit ClaudeLanguageModel(ClaudeConfiguration configuration) : configuration_(std::move(configuration)) {}

  const ClaudeConfiguration& configuration() const noexcept { return configuration_; }

  // The service is not asked: a missing key is the engine's concern, a refused key shows when a
  // turn is answered.
  Availability availability() const override { return Availability::available; }
  std::shared_ptr<LanguageModelExecutor> executor() const override;

 private:
  ClaudeConfiguration configuration_;
};

}  // namespace zelto
