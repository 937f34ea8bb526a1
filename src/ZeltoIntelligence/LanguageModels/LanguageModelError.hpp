#pragma once

#include <exception>
#include <string>

namespace zelto {

// Why a model could not answer a session's request.
class LanguageModelError : public std::exception {
 public:
  enum class Kind {
    contextSizeExceeded,
    rateLimited,
    guardrailViolation,
    refusal,  // the model declined, with its explanation
    unsupportedLanguageOrLocale,
    timeout,
    other,
  };

  explicit LanguageModelError(Kind kind, std::string debugDescription = {});
  static LanguageModelError refusal(std::string explanation, std::string debugDescription = {});
  static LanguageModelError other(std::string debugDescription);

  Kind kind() const noexcept { return kind_; }
  // The model's own words for a refusal; empty for every other kind.
  const std::string& explanation() const noexcept { return explanation_; }
  const std::string& debugDescription() const noexcept { return debugDescription_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  Kind kind_;
  std::string explanation_;
  std::string debugDescription_;
  std::string message_;
};

}  // namespace zelto
