#include "ZeltoTemplates/Model/TemplateError.hpp"

#include <utility>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

TemplateError TemplateError::invalidParameters(std::vector<ValidationIssue> issues) {
  return TemplateError(InvalidParameters{std::move(issues)});
}

TemplateError TemplateError::geometry(GeometryError error) { return TemplateError(Geometry{std::move(error)}); }

TemplateError TemplateError::malformedValues(std::string reason) {
  return TemplateError(MalformedValues{std::move(reason)});
}

const std::vector<ValidationIssue>* TemplateError::invalidParametersIssues() const noexcept {
  const auto* payload = std::get_if<InvalidParameters>(&case_);
  return payload ? &payload->issues : nullptr;
}

const GeometryError* TemplateError::geometryError() const noexcept {
  const auto* payload = std::get_if<Geometry>(&case_);
  return payload ? &payload->error : nullptr;
}

const std::string* TemplateError::malformedValuesReason() const noexcept {
  const auto* payload = std::get_if<MalformedValues>(&case_);
  return payload ? &payload->reason : nullptr;
}

const char* TemplateError::what() const noexcept {
  switch (case_.index()) {
    case 0:
      return "TemplateError.invalidParameters";
    case 1:
      return "TemplateError.geometry";
    default:
      return "TemplateError.malformedValues";
  }
}

std::size_t hashValue(const TemplateError& error) {
  std::size_t seed = std::hash<std::size_t>{}(error.errorCase().index());
  if (const auto* issues = error.invalidParametersIssues()) {
    for (const ValidationIssue& issue : *issues) {
      seed = hashCombine(seed, hashValue(issue));
    }
  } else if (const auto* geometry = error.geometryError()) {
    seed = hashCombine(seed, std::hash<GeometryError>{}(*geometry));
  } else if (const auto* reason = error.malformedValuesReason()) {
    seed = hashCombine(seed, std::hash<std::string>{}(*reason));
  }
  return seed;
}

}  // namespace zelto
