#pragma once

// Small templates for the tests of the template contracts and the descriptor: a block with checks,
// a drawing and examples, a slab that keeps the drawing defaults, and a relief that takes a picture.

#include <atomic>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Text/NumberText.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ImageTemplate.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto::fakes {

using Severity = ValidationIssue::Severity;

// The closed box [x0, x0 + w] × [y0, y0 + d] × [0, h].
inline Solid box(double x0, double y0, double w, double d, double h) {
  std::vector<Vector3D> corners;
  for (double x : {x0, x0 + w}) {
    for (double y : {y0, y0 + d}) {
      for (double z : {0.0, h}) {
        corners.push_back(Vector3D{x, y, z});
      }
    }
  }
  return Solid::hull(corners);
}

enum class Anchor { corner, centre };

struct BlockParameters {
  Millimeters width = 20;
  Millimeters depth = 10;
  Millimeters height = 5;
  Anchor anchor = Anchor::corner;

  std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const {
    std::vector<ValidationIssue> issues;
    if (height < profile.minimumWall()) {
      issues.emplace_back("height", "Plus mince que deux lignes de buse.", Severity::warning);
    }
    if (depth > width) {
      issues.emplace_back("depth", "Plus profond que large.", Severity::blocking);
    }
    if (width > profile.bedWidth) {
      issues.emplace_back("width", "Plus large que le plateau.", Severity::warning);
    }
    return issues;
  }

  friend bool operator==(const BlockParameters&, const BlockParameters&) = default;
};

inline void to_json(nlohmann::json& json, const BlockParameters& parameters) {
  json = nlohmann::json{{"width", parameters.width},
                        {"depth", parameters.depth},
                        {"height", parameters.height},
                        {"anchor", parameters.anchor == Anchor::corner ? "corner" : "centre"}};
}

// The schema offers a third anchor, "legacy", that the record no longer reads.
inline void from_json(const nlohmann::json& json, BlockParameters& parameters) {
  const JsonReader reader(json);
  parameters.width = reader.decode<Millimeters>("width");
  parameters.depth = reader.decode<Millimeters>("depth");
  parameters.height = reader.decode<Millimeters>("height");
  const std::string anchor = reader.decode<std::string>("anchor");
  if (anchor != "corner" && anchor != "centre") {
    throw DecodingError::dataCorrupted(codingPathOfKey(reader.codingPath(), "anchor"), "Unknown anchor " + anchor);
  }
  parameters.anchor = anchor == "corner" ? Anchor::corner : Anchor::centre;
}

struct ReliefParameters {
  Millimeters side = 10;
  Millimeters relief = 4;

  std::vector<ValidationIssue> validationIssues(const PrintProfile&) const {
    std::vector<ValidationIssue> issues;
    if (relief > side) {
      issues.emplace_back("relief", "Relief plus haut que large.", Severity::warning);
    }
    if (side > 80) {
      issues.emplace_back("side", "Trop grand pour un relief.", Severity::blocking);
    }
    return issues;
  }

  friend bool operator==(const ReliefParameters&, const ReliefParameters&) = default;
};

inline void to_json(nlohmann::json& json, const ReliefParameters& parameters) {
  json = nlohmann::json{{"side", parameters.side}, {"relief", parameters.relief}};
}

inline void from_json(const nlohmann::json& json, ReliefParameters& parameters) {
  const JsonReader reader(json);
  parameters.side = reader.decode<Millimeters>("side");
  parameters.relief = reader.decode<Millimeters>("relief");
}

}  // namespace zelto::fakes

template <>
struct std::hash<zelto::fakes::BlockParameters> {
  std::size_t operator()(const zelto::fakes::BlockParameters& parameters) const {
    return zelto::hashCombine(zelto::hashCombine(std::hash<zelto::Millimeters>{}(parameters.width),
                                                 std::hash<zelto::Millimeters>{}(parameters.depth)),
                              std::hash<zelto::Millimeters>{}(parameters.height));
  }
};

template <>
struct std::hash<zelto::fakes::ReliefParameters> {
  std::size_t operator()(const zelto::fakes::ReliefParameters& parameters) const {
    return zelto::hashCombine(std::hash<zelto::Millimeters>{}(parameters.side),
                              std::hash<zelto::Millimeters>{}(parameters.relief));
  }
};

namespace zelto::fakes {

// How often each builder ran; tests reset them.
inline std::atomic<int> blockBuilds = 0;
inline std::atomic<int> reliefBuilds = 0;

inline ParameterSchema blockSchema() {
  using Kind = ParameterField::Kind;
  return ParameterSchema({
      ParameterField("width", "Largeur", "Largeur du bloc.", Kind::length({1, 200}, 0.5, 20), "Taille"),
      ParameterField("depth", "Profondeur", "Profondeur du bloc.", Kind::length({1, 200}, 0.5, 10), "Taille"),
      ParameterField("height", "Hauteur", "Hauteur du bloc.", Kind::length({0.5, 100}, 0.5, 5), "Taille"),
      ParameterField("anchor", "Origine", "Où le bloc est posé.",
                     Kind::choice({ChoiceOption("corner", "Coin"), ChoiceOption("centre", "Centre"),
                                   ChoiceOption("legacy", "Ancienne")},
                                  "corner")),
  });
}

// A block of width × depth × height, standing on z = 0 with a corner or its centre on the axis.
// A chamfer of the bed edges as large as the block leaves nothing, which the kernel refuses.
struct Block {
  using Parameters = BlockParameters;

  static TemplateID id() { return TemplateID("test.block"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Bloc"; }
  static LocalizedText summary() { return "Un bloc droit."; }
  static std::string symbolName() { return "cube"; }
  static ParameterSchema schema() { return blockSchema(); }
  static std::vector<Parameters> examples() {
    return {
        Parameters{},
        Parameters{.width = 50, .depth = 20, .height = 2, .anchor = Anchor::centre},
        Parameters{.width = std::numeric_limits<double>::quiet_NaN()},  // cannot be stored
        Parameters{.width = 30, .depth = 30, .height = 30},
    };
  }
  static LocalizedText shortDescription(const Parameters& parameters) {
    return LocalizedText("Bloc %@ × %@ × %@", {numberText(parameters.width.value), numberText(parameters.depth.value),
                                               numberText(parameters.height.value)});
  }
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile&) {
    const double x0 = parameters.anchor == Anchor::centre ? -parameters.width.value / 2 : 0;
    return {FunctionalDimension(Vector3D{x0, 0, 0}, Vector3D{x0 + parameters.width.value, 0, 0},
                                FunctionalDimension::Axis::x, {FunctionalDimension::View::front}, 1, false, "width",
                                false, false, false, std::nullopt, std::nullopt)};
  }
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile&) {
    return Millimeters(parameters.anchor == Anchor::centre ? 0 : parameters.width.value / 2);
  }
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile) {
    ++blockBuilds;
    const Millimeters height(parameters.height.value - profile.edgeRadius.value);
    requirePositive(height, "height");
    const bool centred = parameters.anchor == Anchor::centre;
    return box(centred ? -parameters.width.value / 2 : 0, centred ? -parameters.depth.value / 2 : 0,
               parameters.width.value, parameters.depth.value, height.value);
  }
};

// The same block without examples, drawing dimensions or section plane.
struct Slab : TemplateDefaults {
  using Parameters = BlockParameters;

  static TemplateID id() { return TemplateID("test.slab"); }
  static TemplateFamily family() { return TemplateFamily::plates; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Dalle"; }
  static LocalizedText summary() { return "Une dalle."; }
  static std::string symbolName() { return "square"; }
  static ParameterSchema schema() { return blockSchema(); }
  static std::vector<Parameters> examples() { return {}; }
  static LocalizedText shortDescription(const Parameters&) { return "Dalle"; }
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile) {
    return Block::makeSolid(parameters, profile);
  }
};

// A square plate whose height grows with the darkness of its picture: 1 mm for white, 1 mm plus
// the relief for black.
struct Relief {
  using Parameters = ReliefParameters;

  static TemplateID id() { return TemplateID("test.relief"); }
  static TemplateFamily family() { return TemplateFamily::home; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Relief"; }
  static LocalizedText summary() { return "Une photo en relief."; }
  static std::string symbolName() { return "photo"; }
  static ParameterSchema schema() {
    using Kind = ParameterField::Kind;
    return ParameterSchema({
        ParameterField("side", "Côté", "Côté de la plaque.", Kind::length({1, 100}, 1, 10)),
        ParameterField("relief", "Relief", "Hauteur du relief.", Kind::length({0, 100}, 0.5, 4)),
    });
  }
  static std::vector<Parameters> examples() { return {Parameters{}}; }
  static LocalizedText shortDescription(const Parameters& parameters) {
    return LocalizedText("Relief de %@ mm", {numberText(parameters.side.value)});
  }
  static std::vector<FunctionalDimension> dimensions(const Parameters&, const PrintProfile&) { return {}; }
  static std::optional<Millimeters> sectionPlane(const Parameters&, const PrintProfile&) { return std::nullopt; }
  static LuminanceGrid demoImage() { return LuminanceGrid(1, 1, {0}); }

  static double darkness(const LuminanceGrid& image) {
    double sum = 0;
    for (const std::uint8_t value : image.pixels()) {
      sum += value;
    }
    return 1 - sum / 255.0 / static_cast<double>(image.pixels().size());
  }

  static Solid makeSolid(const Parameters& parameters, const LuminanceGrid& image, const PrintProfile& profile) {
    ++reliefBuilds;
    const Millimeters side(parameters.side.value - 2 * profile.edgeRadius.value);
    requirePositive(side, "side");
    return box(0, 0, side.value, side.value, 1 + parameters.relief.value * darkness(image));
  }
};

}  // namespace zelto::fakes
