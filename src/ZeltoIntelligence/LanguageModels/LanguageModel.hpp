#pragma once

#include <memory>

#include "ZeltoIntelligence/LanguageModels/LanguageModelExecutor.hpp"

namespace zelto {

// A model sessions can talk to.
class LanguageModel {
 public:
  enum class Availability { available, deviceNotEligible, appleIntelligenceNotEnabled, modelNotReady };

  virtual ~LanguageModel() = default;
  virtual Availability availability() const = 0;
  // The executor that answers this model's turns; shared by the sessions made from it.
  virtual std::shared_ptr<LanguageModelExecutor> executor() const = 0;
};

}  // namespace zelto
