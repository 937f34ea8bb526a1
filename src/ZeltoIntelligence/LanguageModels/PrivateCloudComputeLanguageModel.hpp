#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "ZeltoIntelligence/LanguageModels/LanguageModel.hpp"

namespace zelto {

// The platform's private-cloud model. This system has no such service: it reports the device as
// not eligible and its turns fail.
class PrivateCloudComputeLanguageModel : public LanguageModel {
 public:
  using Date = std::chrono::system_clock::time_point;

  // Failures particular to the private-cloud service.
  class Error : public std::exception {
   public:
    enum class Kind { networkFailure, quotaLimitReached, serviceUnavailable };
    explicit Error(Kind kind, std::optional<Date> resetDate = {}) : kind_(kind), resetDate_(resetDate) {}
    Kind kind() const noexcept { return kind_; }
    // When the daily quota resets, for quotaLimitReached when the service says.
    const std::optional<Date>& resetDate() const noexcept { return resetDate_; }
    const char* what() const noexcept override;

   private:
    Kind kind_;
    std::optional<Date> resetDate_;
  };

  Availability availability() const override { return Availability::deviceNotEligible; }
  std::shared_ptr<LanguageModelExecutor> executor() const override;
};

}  // namespace zelto
