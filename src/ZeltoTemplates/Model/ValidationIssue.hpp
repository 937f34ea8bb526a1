#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ZeltoTemplates/Model/LocalizedText.hpp"

namespace zelto {

// One finding of a validation: a French message about one parameter (`field`, its schema key) or,
// without a field, about the values as a whole.
struct ValidationIssue {
  enum class Severity {
    blocking,  // the values cannot be built
    warning,   // the values build, but the part may disappoint
  };

  std::optional<std::string> field;
  LocalizedText message;
  Severity severity;

  ValidationIssue(std::optional<std::string> field, LocalizedText message, Severity severity);

  // Issues compare by field, severity and the message's key: the values interpolated into the
  // message do not count, so one issue reported with other bounds is still the same issue.
  friend bool operator==(const ValidationIssue& a, const ValidationIssue& b);
};

std::string_view rawValue(ValidationIssue::Severity severity);

// Exactly "blocking" or "warning"; nothing for any other string.
std::optional<ValidationIssue::Severity> severityFromRawValue(std::string_view rawValue);

std::size_t hashValue(const ValidationIssue& issue);

}  // namespace zelto

template <>
struct std::hash<zelto::ValidationIssue> {
  std::size_t operator()(const zelto::ValidationIssue& issue) const { return zelto::hashValue(issue); }
};
