#pragma once

// The contracts of a template type. A template is a struct that is never instantiated: every
// member is static, and it keeps no state. It names its parameter record `Parameters` and answers,
// as static functions:
//
//   static TemplateID id();
//   static TemplateFamily family();
//   static int level();
//   static LocalizedText localizedName();
//   static LocalizedText summary();
//   static std::string symbolName();
//   static ParameterSchema schema();            // field keys are the record's member names
//   static std::vector<Parameters> examples();
//   static LocalizedText shortDescription(const Parameters&);
//   static std::vector<FunctionalDimension> dimensions(const Parameters&, const PrintProfile&);
//   static std::optional<Millimeters> sectionPlane(const Parameters&, const PrintProfile&);
//   static Solid makeSolid(const Parameters&, const PrintProfile&);  // throws only GeometryError
//
// Deriving from `TemplateDefaults` supplies `dimensions` (none) and `sectionPlane` (absent) for
// templates whose drawing needs neither. `build` below validates before it builds.

#include <concepts>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"
#include "ZeltoTemplates/Model/ParameterSchema.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/TemplateError.hpp"
#include "ZeltoTemplates/Model/TemplateFamily.hpp"
#include "ZeltoTemplates/Model/TemplateID.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"

namespace zelto {

// A parameter record that checks itself against a printer profile; it never fails.
template <class Parameters>
concept Validatable = requires(const Parameters& parameters, const PrintProfile& profile) {
  { parameters.validationIssues(profile) } -> std::same_as<std::vector<ValidationIssue>>;
};

// Written with nlohmann's `to_json` and read with its `from_json` (through the strict readers).
template <class Value>
concept JsonCodable = std::constructible_from<nlohmann::json, const Value&> && requires(const nlohmann::json& json) {
  { json.get<Value>() } -> std::same_as<Value>;
};

template <class Value>
concept Hashable = std::equality_comparable<Value> && requires(const Value& value) {
  { std::hash<Value>{}(value) } -> std::convertible_to<std::size_t>;
};

template <class T>
concept TemplateDescribing = Validatable<typename T::Parameters> && JsonCodable<typename T::Parameters> &&
    Hashable<typename T::Parameters> &&
    requires(const typename T::Parameters& parameters, const PrintProfile& profile) {
  { T::id() } -> std::convertible_to<TemplateID>;
  { T::family() } -> std::convertible_to<TemplateFamily>;
  { T::level() } -> std::same_as<int>;
  { T::localizedName() } -> std::convertible_to<LocalizedText>;
  { T::summary() } -> std::convertible_to<LocalizedText>;
  { T::symbolName() } -> std::convertible_to<std::string>;
  { T::schema() } -> std::convertible_to<ParameterSchema>;
  { T::examples() } -> std::convertible_to<std::vector<typename T::Parameters>>;
  { T::shortDescription(parameters) } -> std::convertible_to<LocalizedText>;
  { T::dimensions(parameters, profile) } -> std::convertible_to<std::vector<FunctionalDimension>>;
  { T::sectionPlane(parameters, profile) } -> std::convertible_to<std::optional<Millimeters>>;
};

template <class T>
concept Template = TemplateDescribing<T> &&
    requires(const typename T::Parameters& parameters, const PrintProfile& profile) {
  { T::makeSolid(parameters, profile) } -> std::same_as<Solid>;
};

// The drawing defaults: no dimensions and no particular section plane.
struct TemplateDefaults {
  template <class Parameters>
  static std::vector<FunctionalDimension> dimensions(const Parameters&, const PrintProfile&) {
    return {};
  }

  template <class Parameters>
  static std::optional<Millimeters> sectionPlane(const Parameters&, const PrintProfile&) {
    return std::nullopt;
  }
};

// The blocking issues of `issues`, in their order; warnings never stop a build.
std::vector<ValidationIssue> blockingIssues(const std::vector<ValidationIssue>& issues);

// Builds with `makeSolid` unless `issues` holds a blocking issue: fails with
// `TemplateError::invalidParameters` holding only the blocking issues (`makeSolid` is not called),
// or with `TemplateError::geometry` wrapping the geometry kernel's refusal.
template <class MakeSolid>
Solid buildUnlessBlocked(const std::vector<ValidationIssue>& issues, MakeSolid&& makeSolid) {
  std::vector<ValidationIssue> blocking = blockingIssues(issues);
  if (!blocking.empty()) {
    throw TemplateError::invalidParameters(std::move(blocking));
  }
  try {
    return std::forward<MakeSolid>(makeSolid)();
  } catch (const GeometryError& error) {
    throw TemplateError::geometry(error);
  }
}

// Validates, then builds (see buildUnlessBlocked).
template <Template T>
Solid build(const typename T::Parameters& parameters, const PrintProfile& profile) {
  return buildUnlessBlocked(parameters.validationIssues(profile), [&] { return T::makeSolid(parameters, profile); });
}

}  // namespace zelto
