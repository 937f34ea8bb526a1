#include "ZeltoTemplates/Model/ValidationIssue.hpp"

#include <utility>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

ValidationIssue::ValidationIssue(std::optional<std::string> field, LocalizedText message, Severity severity)
    : field(std::move(field)), message(std::move(message)), severity(severity) {}

bool operator==(const ValidationIssue& a, const ValidationIssue& b) {
  return a.field == b.field && a.severity == b.severity && a.message.key() == b.message.key();
}

std::string_view rawValue(ValidationIssue::Severity severity) {
  switch (severity) {
    case ValidationIssue::Severity::blocking:
      return "blocking";
    case ValidationIssue::Severity::warning:
      return "warning";
  }
  return {};
}

std::optional<ValidationIssue::Severity> severityFromRawValue(std::string_view text) {
  if (text == "blocking") {
    return ValidationIssue::Severity::blocking;
  }
  if (text == "warning") {
    return ValidationIssue::Severity::warning;
  }
  return std::nullopt;
}

std::size_t hashValue(const ValidationIssue& issue) {
  std::size_t seed = std::hash<bool>{}(issue.field.has_value());
  if (issue.field) {
    seed = hashCombine(seed, std::hash<std::string>{}(*issue.field));
  }
  seed = hashCombine(seed, std::hash<std::string_view>{}(rawValue(issue.severity)));
  return hashCombine(seed, std::hash<std::string>{}(issue.message.key()));
}

}  // namespace zelto
