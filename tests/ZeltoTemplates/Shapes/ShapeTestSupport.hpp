#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"

namespace zelto::testing {

// The standard profile with some settings changed.
inline PrintProfile profileWith(void (*change)(PrintProfile&)) {
  PrintProfile profile = PrintProfile::standard();
  change(profile);
  return profile;
}

// Issues as "field: message (severity)", for readable comparisons.
inline std::vector<std::string> issueLines(const std::vector<ValidationIssue>& issues) {
  std::vector<std::string> lines;
  for (const ValidationIssue& issue : issues) {
    lines.push_back(issue.field.value_or("-") + ": " + issue.message.key() + " (" +
                    std::string(rawValue(issue.severity)) + ")");
  }
  return lines;
}

using Lines = std::vector<std::string>;

// A schema's defaults read as the template's parameters.
template <class Shape>
typename Shape::Parameters defaultParameters() {
  return Shape::schema().defaults().template decode<typename Shape::Parameters>();
}

}  // namespace zelto::testing
