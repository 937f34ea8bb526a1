#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {
namespace templateTests {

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

}  // namespace templateTests
}  // namespace zelto

template <>
struct std::hash<zelto::templateTests::PlateParameters> {
  std::size_t operator()(const zelto::templateTests::PlateParameters& parameters) const {
    return zelto::hashCombine(std::hash<zelto::Millimeters>{}(parameters.width),
                              std::hash<zelto::Millimeters>{}(parameters.thickness));
  }
};

namespace zelto {
namespace templateTests {

int plateBuilds = 0;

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

  static Solid makeSolid(const Parameters& parameters, const PrintProfile&) {
    ++plateBuilds;
    requirePositive(parameters.width, "width");
    requirePositive(parameters.thickness, "thickness");
    const double w = parameters.width.value;
    const double t = parameters.thickness.value;
    std::vector<Vector3D> corners;
    for (double x : {0.0, w}) {
      for (double y : {0.0, w}) {
        for (double z : {0.0, t}) {
          corners.push_back(Vector3D{x, y, z});
        }
      }
    }
    return Solid::hull(corners);
  }
};

// The same plate with a drawing of its own.
struct DimensionedPlate : Plate {
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile&) {
    return {FunctionalDimension(Vector3D{}, Vector3D{parameters.width, 0, 0}, FunctionalDimension::Axis::x,
                                {FunctionalDimension::View::top}, 1, false, "width", false, false, false, std::nullopt,
                                std::nullopt)};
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
  static Solid makeSolid(const Parameters&, const PrintProfile&) { return Solid::empty(); }
};

static_assert(Template<Plate>);
static_assert(Template<DimensionedPlate>);
static_assert(TemplateDescribing<WithoutBuilder> && !Template<WithoutBuilder>);
static_assert(!TemplateDescribing<WithoutDrawingDefaults>);
static_assert(!Validatable<int>);

TemplateError buildFailure(const PlateParameters& parameters) {
  try {
    (void)build<Plate>(parameters, PrintProfile::standard());
  } catch (const TemplateError& error) {
    return error;
  }
  ADD_FAILURE() << "built";
  return TemplateError::malformedValues("built");
}

// A built plate is the closed w × w × t box standing on z = 0 at the origin.
void expectPlate(const Solid& plate, double w, double t) {
  EXPECT_NEAR(plate.volume().value, w * w * t, 1e-6 * w * w * t);
  const std::optional<BoundingBox> bounds = plate.boundingBox();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_EQ(bounds->min, (Vector3D{0, 0, 0}));
  EXPECT_EQ(bounds->max, (Vector3D{w, w, t}));
  EXPECT_TRUE(plate.toMesh().isClosedManifold());
  EXPECT_EQ(plate.genus(), 0);
}

TEST(TemplateTests, WarningsNeverStopABuild) {
  const PlateParameters parameters{.width = 300, .thickness = 0.5};
  ASSERT_EQ(parameters.validationIssues(PrintProfile::standard()).size(), 2u);
  expectPlate(build<Plate>(parameters, PrintProfile::standard()), 300, 0.5);
}

TEST(TemplateTests, WithoutIssuesEverythingTheBuilderAcceptsIsBuilt) {
  // Thicker than wide would be blocking; with the checks skipped the builder makes it.
  const PlateParameters parameters{.width = 2, .thickness = 5, .alwaysValid = true};
  expectPlate(build<Plate>(parameters, PrintProfile::standard()), 2, 5);
}

TEST(TemplateTests, OnlyTheBlockingIssuesAreThrownAndNothingIsBuilt) {
  plateBuilds = 0;
  // Two warnings (thin, wider than the bed) and one blocking issue (thicker than wide).
  const PlateParameters parameters{.width = 0.4, .thickness = 500};
  PrintProfile narrowBed = PrintProfile::standard();
  narrowBed.bedWidth = 0.1;
  narrowBed.nozzleDiameter = 300;
  ASSERT_EQ(parameters.validationIssues(narrowBed).size(), 3u);
  try {
    (void)build<Plate>(parameters, narrowBed);
    FAIL() << "built";
  } catch (const TemplateError& error) {
    EXPECT_EQ(error, TemplateError::invalidParameters(
                         {ValidationIssue("thickness", "Plaque plus épaisse que large.", Severity::blocking)}));
  }
  EXPECT_EQ(plateBuilds, 0);
}

TEST(TemplateTests, BlockingIssuesKeepTheirOrder) {
  const TemplateError error = buildFailure(PlateParameters{.width = -1, .thickness = 1});
  EXPECT_EQ(error, TemplateError::invalidParameters(
                       {ValidationIssue("width", "Largeur nulle.", Severity::blocking),
                        ValidationIssue("thickness", "Plaque plus épaisse que large.", Severity::blocking)}));
}

TEST(TemplateTests, GeometryRefusalsAreWrapped) {
  const TemplateError error = buildFailure(PlateParameters{.width = 0, .thickness = 1, .alwaysValid = true});
  ASSERT_NE(error.geometryError(), nullptr);
  EXPECT_EQ(*error.geometryError(),
            GeometryError::invalidParameter("width", "doit être strictement positif (reçu 0.0 mm)."));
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

}  // namespace templateTests
}  // namespace zelto
