#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>

#include "ZeltoIntelligence/Assistant/AssistantAvailability.hpp"

namespace zelto {

// The one error of an assistant request. Payload texts serve diagnostics only: the explanation
// never shows them.
class AssistantError : public std::exception {
 public:
  enum class Case {
    unavailable,
    refused,
    invalidOutput,
    quotaReached,
    failed,
    contextTooLong,
    unsupportedLanguage,
    network,
    serviceUnavailable,
    rateLimited,
    authenticationFailed,
  };
  using Date = std::chrono::system_clock::time_point;

  static AssistantError unavailable(AssistantAvailability availability);
  static AssistantError refused(std::optional<std::string> reason = {});
  static AssistantError invalidOutput(std::string reason);
  static AssistantError quotaReached(std::optional<Date> resetDate = {});
  static AssistantError failed(std::string description);
  // The cases without payload.
  explicit AssistantError(Case errorCase);

  Case errorCase() const noexcept { return case_; }
  // Of `unavailable`; `available` for every other case.
  AssistantAvailability availability() const noexcept { return availability_; }
  // The reason of `refused` (may be absent), of `invalidOutput`, or the description of `failed`.
  const std::optional<std::string>& detail() const noexcept { return detail_; }
  const std::optional<Date>& resetDate() const noexcept { return resetDate_; }

  // The French text for the user, always present. A distant service's failure advises trying
  // again on the device only when `deviceAvailable`: otherwise it would point at an engine the user
  // cannot pick.
  std::string explanation(bool deviceAvailable = true) const;
  // Whether the failure was one of a distant service, after which the on-device engine may help.
  bool suggestsLocalFallback() const noexcept;

  const char* what() const noexcept override;

  friend bool operator==(const AssistantError& a, const AssistantError& b) {
    return a.case_ == b.case_ && a.availability_ == b.availability_ && a.detail_ == b.detail_ &&
           a.resetDate_ == b.resetDate_;
  }

 private:
  AssistantAvailability availability_ = AssistantAvailability::available;
  Case case_;
  std::optional<std::string> detail_;
  std::optional<Date> resetDate_;
};

}  // namespace zelto
