#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"

namespace zelto {

ValidationIssue unreadableValuesIssue() {
  return ValidationIssue(std::nullopt, "Paramètres illisibles.", ValidationIssue::Severity::blocking);
}

std::vector<ValidationIssue> TemplateDescriptor::validate(const ParameterValues& values,
                                                          const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues = description_->schema.validate(values);
  if (!issues.empty()) {
    return issues;
  }
  return operations_->checkValues(values, profile);
}

Solid TemplateDescriptor::build(const ParameterValues& values, const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues = description_->schema.validate(values);
  if (!issues.empty()) {
    throw TemplateError::invalidParameters(std::move(issues));
  }
  return operations_->buildValues(values, profile);
}

LocalizedText TemplateDescriptor::shortDescription(const ParameterValues& values) const {
  return operations_->describeValues(values);
}

std::vector<FunctionalDimension> TemplateDescriptor::dimensions(const ParameterValues& values,
                                                                const PrintProfile& profile) const {
  return operations_->dimensionValues(values, profile);
}

std::optional<Millimeters> TemplateDescriptor::sectionPlane(const ParameterValues& values,
                                                            const PrintProfile& profile) const {
  return operations_->sectionValues(values, profile);
}

std::optional<TemplateDescriptor> TemplateDescriptor::replacingImage(const LuminanceGrid& image) const {
  if (!operations_->rebindImage) {
    return std::nullopt;
  }
  return operations_->rebindImage(image);
}

}  // namespace zelto
