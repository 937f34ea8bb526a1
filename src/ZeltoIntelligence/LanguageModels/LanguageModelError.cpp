#include "ZeltoIntelligence/LanguageModels/LanguageModelError.hpp"

#include <array>
#include <utility>

namespace zelto {

namespace {

constexpr std::array kindNames{"contextSizeExceeded",
                               "rateLimited",
                               "guardrailViolation",
                               "refusal",
                               "unsupportedLanguageOrLocale",
                               "timeout",
                               "other"};

}  // namespace

LanguageModelError::LanguageModelError(Kind kind, std::string debugDescription)
    : kind_(kind), debugDescription_(std::move(debugDescription)) {
  message_ = kindNames.at(static_cast<std::size_t>(kind_));
  if (!debugDescription_.empty()) message_ += ": " + debugDescription_;
}

LanguageModelError LanguageModelError::refusal(std::string explanation, std::string debugDescription) {
  LanguageModelError error(Kind::refusal, std::move(debugDescription));
  error.explanation_ = std::move(explanation);
  return error;
}

LanguageModelError LanguageModelError::other(std::string debugDescription) {
  return LanguageModelError(Kind::other, std::move(debugDescription));
}

}  // namespace zelto
