#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

std::vector<ValidationIssue> blockingIssues(const std::vector<ValidationIssue>& issues) {
  std::vector<ValidationIssue> blocking;
  for (const ValidationIssue& issue : issues) {
    if (issue.severity == ValidationIssue::Severity::blocking) {
      blocking.push_back(issue);
    }
  }
  return blocking;
}

}  // namespace zelto
