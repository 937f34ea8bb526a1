#pragma once

#include <chrono>
#include <optional>

#include "ZeltoIntelligence/Assistant/AssistantAvailability.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModel.hpp"

namespace zelto {

// The private-cloud model's availability and daily quota, as the settings show them.
class PrivateCloudStatus {
 public:
  enum class Usage { belowLimit, approachingLimit, limitReached };
  using Date = std::chrono::system_clock::time_point;

  PrivateCloudStatus(AssistantAvailability availability, Usage usage, std::optional<Date> resetDate,
                     bool canIncreaseLimit)
      : availability_(availability), usage_(usage), resetDate_(resetDate), canIncreaseLimit_(canIncreaseLimit) {}

  // Read afresh from the platform at every call. This system has no private cloud: its model
  // reports the device as not eligible, and no quota is read.
  static PrivateCloudStatus current();
  // The status of a model that is not available, for the reason it gives.
  static PrivateCloudStatus unavailable(LanguageModel::Availability reason);
  // Asks the platform to offer ways of raising the limit; this system has none, so nothing happens.
  static void showLimitIncreaseOptions() {}

  AssistantAvailability availability() const noexcept { return availability_; }
  Usage usage() const noexcept { return usage_; }
  const std::optional<Date>& resetDate() const noexcept { return resetDate_; }
  bool canIncreaseLimit() const noexcept { return canIncreaseLimit_; }

  friend bool operator==(const PrivateCloudStatus&, const PrivateCloudStatus&) = default;

 private:
  AssistantAvailability availability_;
  Usage usage_;
  std::optional<Date> resetDate_;
  bool canIncreaseLimit_;
};

}  // namespace zelto
