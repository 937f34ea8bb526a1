#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "ZeltoGeometry/JsonDecoding.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {
namespace {

using Severity = ValidationIssue::Severity;

// A plate made from a width and a thickness, with the checks a real template makes.
struct PlateParameters {
  Millimeters width = 20;
  Millimeters thickness = 2;
  bool alwaysValid = false;  // skips the checks, so the builder's own refusal shows

  std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const {
    std::vector<ValidationIssue> issues;
    if (alwaysValid) {
      return issues;
    }
    if (thickness < profile.minimumWall()) {
      issues.emplace_back("thickness", "Paroi plus fine que deux lignes de buse.", Severity::warning);
    }
    if (width > profile.bedWidth) {
      issues.emplace_back("width", "Plus large que le plateau.", Severity::warning);
    }
    if (width <= 0) {
      issues.emplace_back("width", "Largeur nulle.", Severity::blocking);
    }
    if (thickness > width) {
      issues.emplace_back("thickness", "Plaque plus épaisse que large.", Severity::blocking);
    }
    return issues;
  }

  friend bool operator==(const PlateParameters&, const PlateParameters&) = default;
};

void to_json(nlohmann::json& json, const PlateParameters& parameters) {
  nlohmann::json object = nlohmann::json::object();
  object["width"] = parameters.width;
  object["thickness"] = parameters.thickness;
  object["alwaysValid"] = parameters.alwaysValid;
  json = std::move(object);
}

void from_json(const nlohmann::json& json, PlateParameters& parameters) {
  const JsonReader reader(json);
  parameters.width = reader.decode<Millimeters>("width");
  parameters.thickness = reader.decode<Millimeters>("thickness");
  parameters.alwaysValid = reader.decode<bool>("alwaysValid");
}

}  // namespace
}  // namespace zelto

template <>
struct std::hash<zelto::PlateParameters> {
  std::size_t operator()(const zelto::PlateParameters& parameters) const {
    return zelto::hashCombine(std::hash<zelto::Millimeters>{}(parameters.width),
                              std::hash<zelto::Millimeters>{}(parameters.thickness));
  }
};

namespace zelto {
namespace {

struct Plate : TemplateDefaults {
  using Parameters = PlateParameters;

  static TemplateID id() { return TemplateID("test.plate"); }
  static TemplateFamily family() { return TemplateFamily::plates; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Plaque"; }
  static LocalizedText summary() { return "Une plaque carrée."; }
  static std::string symbolName() { return "square"; }
  static ParameterSchema schema() { return ParameterSchema(); }
  static std::vector<Parameters> examples() { return {Parameters{}}; }
  static LocalizedText shortDescription(const Parameters&) { return "Plaque"; }

  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

// The same plate with a drawing of its own.
struct DimensionedPlate : Plate {
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile&) {
    return {FunctionalDimension(Vector3D{}, Vector3D{parameters.width, 0, 0}, FunctionalDimension::Axis::x,
                                {FunctionalDimension::View::top}, 1, false, "width", false, false, false,
                                std::nullopt, std::nullopt)};
  }
  static std::optional<Millimeters> sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters(0); }
};

struct WithoutBuilder : TemplateDefaults {
  using Parameters = PlateParameters;
  static TemplateID id() { return TemplateID("test.none"); }
  static TemplateFamily family() { return TemplateFamily::plates; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Rien"; }
  static LocalizedText summary() { return "Rien."; }
  static std::string symbolName() { return "square"; }
  static ParameterSchema schema() { return ParameterSchema(); }
  static std::vector<Parameters> examples() { return {}; }
  static LocalizedText shortDescription(const Parameters&) { return "Rien"; }
};

struct WithoutDrawingDefaults {
  using Parameters = PlateParameters;
  static TemplateID id() { return TemplateID("test.none"); }
  static TemplateFamily family() { return TemplateFamily::plates; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Rien"; }
  static LocalizedText summary() { return "Rien."; }
  static std::string symbolName() { return "square"; }
  static ParameterSchema schema() { return ParameterSchema(); }
  static std::vector<Parameters> examples() { return {}; }
  static LocalizedText shortDescription(const Parameters&) { return "Rien"; }
  static Solid makeSolid(const Parameters&, const PrintProfile&);
};

static_assert(Template<Plate>);
static_assert(Template<DimensionedPlate>);
static_assert(TemplateDescribing<WithoutBuilder> && !Template<WithoutBuilder>);
static_assert(!TemplateDescribing<WithoutDrawingDefaults>);
static_assert(!Validatable<int>);

TEST(TemplateTests, OnlyBlockingIssuesStopABuildInTheirOrder) {
  const std::vector<ValidationIssue> issues = {
      ValidationIssue("thickness", "Paroi plus fine que deux lignes de buse.", Severity::warning),
      ValidationIssue("width", "Largeur nulle.", Severity::blocking),
      ValidationIssue("width", "Plus large que le plateau.", Severity::warning),
      ValidationIssue("thickness", "Plaque plus épaisse que large.", Severity::blocking),
  };
  EXPECT_EQ(blockingIssues(issues), (std::vector<ValidationIssue>{issues[1], issues[3]}));
  EXPECT_TRUE(blockingIssues({issues[0], issues[2]}).empty());
  EXPECT_TRUE(blockingIssues({}).empty());
}

TEST(TemplateTests, DrawingDefaultsAndOverrides) {
  const PlateParameters parameters{.width = 12};
  EXPECT_TRUE(Plate::dimensions(parameters, PrintProfile::standard()).empty());
  EXPECT_EQ(Plate::sectionPlane(parameters, PrintProfile::standard()), std::nullopt);
  const auto dimensions = DimensionedPlate::dimensions(parameters, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 1u);
  EXPECT_EQ(dimensions[0].value(), 12.0);
  EXPECT_EQ(DimensionedPlate::sectionPlane(parameters, PrintProfile::standard()), Millimeters(0));
}

}  // namespace
}  // namespace zelto
