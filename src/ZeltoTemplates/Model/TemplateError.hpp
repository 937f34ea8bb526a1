#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"

namespace zelto {

// What building a template throws. It carries no text of its own: front ends compose what the user
// reads from the case and its payload.
class TemplateError : public std::exception {
 public:
  // A validation found blocking issues; only those, in the order reported.
  struct InvalidParameters {
    std::vector<ValidationIssue> issues;
    friend bool operator==(const InvalidParameters&, const InvalidParameters&) = default;
  };
  // The geometry kernel refused an operation; its error is carried unchanged.
  struct Geometry {
    GeometryError error;
    friend bool operator==(const Geometry& a, const Geometry& b) { return a.error == b.error; }
  };
  // Converting between a parameter record and generic values failed; `reason` says why.
  struct MalformedValues {
    std::string reason;
    friend bool operator==(const MalformedValues&, const MalformedValues&) = default;
  };

  using Case = std::variant<InvalidParameters, Geometry, MalformedValues>;

  static TemplateError invalidParameters(std::vector<ValidationIssue> issues);
  static TemplateError geometry(GeometryError error);
  static TemplateError malformedValues(std::string reason);

  const Case& errorCase() const noexcept { return case_; }

  // The payload of the case, or null for another case.
  const std::vector<ValidationIssue>* invalidParametersIssues() const noexcept;
  const GeometryError* geometryError() const noexcept;
  const std::string* malformedValuesReason() const noexcept;

  // The case's name only, for diagnostics; never shown to a user.
  const char* what() const noexcept override;

  friend bool operator==(const TemplateError& a, const TemplateError& b) { return a.case_ == b.case_; }

 private:
  template <class Alternative>
  explicit TemplateError(Alternative alternative) : case_(std::in_place_type<Alternative>, std::move(alternative)) {}

  Case case_;
};

std::size_t hashValue(const TemplateError& error);

}  // namespace zelto

template <>
struct std::hash<zelto::TemplateError> {
  std::size_t operator()(const zelto::TemplateError& error) const { return zelto::hashValue(error); }
};
