#pragma once

// A template whose parameters are only their JSON object, so that a test declares a template by
// its identifier and schema alone.

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto::fakes {

// A parameter record that is only its JSON object: the schema alone says what it holds.
struct RecordParameters {
  nlohmann::json record = nlohmann::json::object();

  std::vector<ValidationIssue> validationIssues(const PrintProfile&) const { return {}; }
  friend bool operator==(const RecordParameters&, const RecordParameters&) = default;
};

inline void to_json(nlohmann::json& json, const RecordParameters& parameters) { json = parameters.record; }
inline void from_json(const nlohmann::json& json, RecordParameters& parameters) { parameters.record = json; }

}  // namespace zelto::fakes

template <>
struct std::hash<zelto::fakes::RecordParameters> {
  std::size_t operator()(const zelto::fakes::RecordParameters& parameters) const {
    return std::hash<std::string>{}(parameters.record.dump());
  }
};

namespace zelto::fakes {

// Derived types give id(), family(), localizedName(), summary() and schema().
struct RecordTemplate : TemplateDefaults {
  using Parameters = RecordParameters;
  static int level() { return 1; }
  static std::string symbolName() { return "cube"; }
  static std::vector<Parameters> examples() { return {}; }
  static LocalizedText shortDescription(const Parameters&) { return "Exemple"; }
  static Solid makeSolid(const Parameters&, const PrintProfile&) { return Solid::cube(10); }
};

}  // namespace zelto::fakes
