#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ZeltoIntelligence/LanguageModels/LanguageModel.hpp"

namespace zelto {

// The on-device model. This system has none: it reports the device as not eligible, and its turns
// and token counts fail.
class SystemLanguageModel : public LanguageModel {
 public:
  static std::shared_ptr<SystemLanguageModel> defaultModel();

  Availability availability() const override { return Availability::deviceNotEligible; }
  std::shared_ptr<LanguageModelExecutor> executor() const override;
  // Throws LanguageModelError (other).
  std::int64_t tokenCount(const std::vector<Transcript::Entry>& entries) const;
};

// The executor of a model that cannot run here: every turn fails with LanguageModelError (other).
class UnavailableModelExecutor : public LanguageModelExecutor {
 public:
  void respond(const LanguageModelRequest& request, LanguageModelChannel& channel) override;
};

}  // namespace zelto
