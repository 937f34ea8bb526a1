// The perforated plate: form, checks, texts, drawing and the plates it builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Fixings/PerforatedPlate.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/GridfinityTestSupport.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace perforatedPlateTests {

using namespace zelto::testing;
using Parameters = PerforatedPlate::Parameters;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;

Parameters plateWith(void (*change)(Parameters&)) {
  Parameters parameters = defaultParameters<PerforatedPlate>();
  change(parameters);
  return parameters;
}

Solid buildPlate(const Parameters& parameters, const PrintProfile& profile = PrintProfile::standard()) {
  return PerforatedPlate::makeSolid(parameters, profile);
}

// The plate's outline: its four corners together make the standard polygon of the corner radius.
double roundedRectangleArea(double width, double depth, double radius) {
  return width * depth - 4 * radius * radius + standardCircleArea(radius);
}

// A polyhole's section: the regular polygon whose inscribed circle has `radius`.
double polyholeArea(double radius) {
  const auto sides = static_cast<double>(polyholeSides(Millimeters(radius)));
  return sides * radius * radius * std::tan(std::numbers::pi / sides);
}

TEST(PerforatedPlateTests, IdentityFormAndTexts) {
  EXPECT_EQ(PerforatedPlate::id().rawValue, "plate.perforated");
  EXPECT_EQ(PerforatedPlate::family(), TemplateFamily::plates);
  EXPECT_EQ(PerforatedPlate::level(), 3);
  EXPECT_EQ(PerforatedPlate::symbolName(), "circle.grid.3x3");
  EXPECT_EQ(PerforatedPlate::localizedName().key(), "Plaque percée");
  EXPECT_EQ(PerforatedPlate::summary().key(), "Grille de trous, fraisage optionnel");
  EXPECT_EQ(recordKeys<Parameters>(),
            (std::vector<std::string>{"width", "depth", "thickness", "cornerRadius", "columns", "rows", "spacing",
                                      "holeDiameter", "countersunk", "headDiameter"}));
  EXPECT_EQ(defaultParameters<PerforatedPlate>(), PerforatedPlate::examples().front());
  // The head's diameter shows only with the countersink.
  const ParameterSchema schema = PerforatedPlate::schema();
  ParameterValues values = schema.defaults();
  EXPECT_FALSE(schema.fields[9].isVisible(values));
  values.set("countersunk", ParameterValue::toggle(true));
  EXPECT_TRUE(schema.fields[9].isVisible(values));
  EXPECT_EQ(PerforatedPlate::shortDescription(defaultParameters<PerforatedPlate>()).string(),
            "Plaque percée de 15 trous");
  EXPECT_EQ(PerforatedPlate::shortDescription(PerforatedPlate::examples()[2]).string(), "Plaque percée de 84 trous");
}

TEST(PerforatedPlateTests, CountsTheFormNeverCheckedAreDescribedAndDimensionedWithoutOverflow) {
  Parameters p = defaultParameters<PerforatedPlate>();
  p.columns = std::int64_t{1} << 32;
  p.rows = std::int64_t{1} << 32;
  EXPECT_EQ(PerforatedPlate::shortDescription(p).string(), "Plaque percée de 18446744073709551616 trous");
  p.columns = std::numeric_limits<std::int64_t>::min();
  p.rows = std::numeric_limits<std::int64_t>::max();
  for (const FunctionalDimension& dimension : PerforatedPlate::dimensions(p, PrintProfile::standard())) {
    EXPECT_GE(dimension.count, 1);
  }
}

TEST(PerforatedPlateTests, ValidationReportsEveryBrokenRuleInOrder) {
  const struct {
    const char* name;
    Parameters parameters;
    Lines issues;
  } cases[] = {
      {"first example", PerforatedPlate::examples()[0], {}},
      {"countersunk example", PerforatedPlate::examples()[1], {}},
      {"large example", PerforatedPlate::examples()[2], {}},
      {"holes too close",
       plateWith([](Parameters& p) { p.spacing = 4; }),
       {"spacing: Trous trop rapprochés pour leur diamètre. (blocking)"}},
      {"holes exactly one wall apart", plateWith([](Parameters& p) { p.spacing = 4.2; }), {}},
      {"eight columns",
       plateWith([](Parameters& p) { p.columns = 8; }),
       {"columns: La grille dépasse la largeur de la plaque. (blocking)"}},
      {"five rows",
       plateWith([](Parameters& p) { p.rows = 5; }),
       {"rows: La grille dépasse la profondeur de la plaque. (blocking)"}},
      {"corner radius half the side",
       plateWith([](Parameters& p) { p.columns = 1, p.rows = 1, p.cornerRadius = 30; }),
       {}},
      {"corner radius over half the side",
       plateWith([](Parameters& p) { p.columns = 1, p.rows = 1, p.cornerRadius = 30.01; }),
       {"cornerRadius: Rayon plus grand que la moitié du plus petit côté. (blocking)"}},
      {"head no wider than the hole",
       plateWith([](Parameters& p) { p.countersunk = true, p.headDiameter = 3.4; }),
       {"headDiameter: La tête doit être plus large que le trou. (blocking)"}},
      {"sink through the plate",
       plateWith([](Parameters& p) { p.countersunk = true, p.headDiameter = 9.4; }),
       {"headDiameter: La fraisure traverse la plaque. (blocking)"}},
      {"sink just under the thickness",
       plateWith([](Parameters& p) { p.countersunk = true, p.headDiameter = 9.3; }),
       {}},
      {"head ignored without countersink", plateWith([](Parameters& p) { p.headDiameter = 40; }), {}},
      {"everything at once",
       plateWith([](Parameters& p) {
         p.width = 10, p.depth = 15, p.cornerRadius = 6, p.spacing = 4, p.countersunk = true, p.headDiameter = 3.4;
       }),
       {"spacing: Trous trop rapprochés pour leur diamètre. (blocking)",
        "columns: La grille dépasse la largeur de la plaque. (blocking)",
        "rows: La grille dépasse la profondeur de la plaque. (blocking)",
        "cornerRadius: Rayon plus grand que la moitié du plus petit côté. (blocking)",
        "headDiameter: La tête doit être plus large que le trou. (blocking)"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues) << c.name;
  }
}

// The Ø 3.4 hole widened and cut as a polyhole, against its neighbour 6 mm away (3 mm each), and
// against a rounded corner: holes 8 mm from the middle of a 31 mm plate whose 10 mm corners lie
// 10 − √(2.5² + 2.5²) = 6.4645 from them.
TEST(PerforatedPlateTests, TheCompensatedHoleMustLeaveAWallToItsNeighbourAndTheOutline) {
  const std::string between = "spacing: Cloison percée par le trou compensé. (blocking)";
  const std::string outline = "holeDiameter: Plaque percée par le trou compensé. (blocking)";
  const Parameters row{40, 20, 2, 0, 3, 1, 6, 3.4, false, 6.7};
  const Parameters corners{31, 31, 2, 10, 2, 2, 16, 3.4, false, 6.7};
  const PrintProfile round = profileWith([](PrintProfile& p) { p.holeCompensation = 9.5; });
  const struct {
    const char* name;
    Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      // Twelve sides of radius 2.925 reach 3.0282; of radius 2.875, 2.9764.
      {"neighbours run together", row, polyholeProfile(2.45), {between}},
      {"neighbours apart", row, polyholeProfile(2.35), {}},
      {"a single hole has no neighbour", {40, 20, 2, 0, 1, 1, 6, 3.4, false, 6.7}, polyholeProfile(2.45), {}},
      // 26 sides of radius 6.45 reach 6.4974; 25 of radius 6.35, 6.4005; a circle 6.45.
      {"corner holes through the outline", corners, polyholeProfile(9.5), {outline}},
      {"corner holes inside", corners, polyholeProfile(9.3), {}},
      {"round corner holes inside", corners, round, {}},
      {"a grid past the plate is told once",
       {30, 31, 2, 10, 2, 2, 16, 3.4, false, 6.7},
       polyholeProfile(9.5),
       {"columns: La grille dépasse la largeur de la plaque. (blocking)"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues) << c.name;
  }
  expectHoleWallLimit<PerforatedPlate>(row, polyholeProfile(2.35), polyholeProfile(2.45), between, 3);
  expectHoleWallLimit<PerforatedPlate>(corners, polyholeProfile(9.3), polyholeProfile(9.5), outline, 4);
}

// Plates with straight holes: the outline's area less the holes', times the thickness.
TEST(PerforatedPlateTests, PlatesAreClosedBodiesOfTheirComputedVolume) {
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });
  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.2; });
  const struct {
    const char* name;
    Parameters parameters;
    PrintProfile profile;
    int holes;
    double holeArea;
  } cases[] = {
      {"first example", PerforatedPlate::examples()[0], PrintProfile::standard(), 15, standardCircleArea(1.7)},
      {"large example", PerforatedPlate::examples()[2], PrintProfile::standard(), 84, standardCircleArea(2.5)},
      {"polyholes", PerforatedPlate::examples()[0], polyholes, 15, polyholeArea(1.7)},
      {"widened holes", PerforatedPlate::examples()[0], widened, 15, standardCircleArea(1.8)},
      {"square corners", plateWith([](Parameters& p) { p.cornerRadius = 0; }), PrintProfile::standard(), 15,
       standardCircleArea(1.7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parameters& p = c.parameters;
    const Solid plate = buildPlate(p, c.profile);
    expectPrintableBody(plate, c.holes);
    expectBounds(plate, {-p.width.value / 2, -p.depth.value / 2, 0},
                 {p.width.value / 2, p.depth.value / 2, p.thickness.value}, 1e-6);
    expectVolume(plate,
                 (roundedRectangleArea(p.width.value, p.depth.value, p.cornerRadius.value) - c.holes * c.holeArea) *
                     p.thickness.value,
                 1e-6);
  }
}

TEST(PerforatedPlateTests, TheFirstExampleHasItsHolesOnTheGrid) {
  const auto contours = sectionContours(buildPlate(PerforatedPlate::examples()[0]), 1.5);
  ASSERT_EQ(contours.size(), 16u);
  std::set<double> xs;
  std::set<double> ys;
  for (std::size_t k = 1; k < contours.size(); ++k) {
    EXPECT_NEAR(contours[k].max.x.value - contours[k].min.x.value, 3.4, 0.02);
    xs.insert(std::round((contours[k].max.x.value + contours[k].min.x.value) / 2 * 1000) / 1000);
    ys.insert(std::round((contours[k].max.y.value + contours[k].min.y.value) / 2 * 1000) / 1000);
  }
  EXPECT_EQ(xs, (std::set<double>{-30, -15, 0, 15, 30}));
  EXPECT_EQ(ys, (std::set<double>{-15, 0, 15}));
}

// The sinks are 1.65 mm deep in the 4 mm plate: cones from the 3.4 mm bore to the 6.7 mm head,
// apart or with heads only 0.9 mm from each other.
TEST(PerforatedPlateTests, CountersinksWidenTheHolesToTheHeadAtTheTop) {
  const struct {
    const char* name;
    Parameters parameters;
    double centre;  // of every hole, along x and y, without its sign
  } cases[] = {
      {"second example", PerforatedPlate::examples()[1], 22},
      {"heads close together", plateWith([](Parameters& p) {
         p.width = 60, p.depth = 60, p.thickness = 4, p.columns = 2, p.rows = 2, p.spacing = 7.6, p.countersunk = true;
       }),
       3.8},
  };
  // The cone's polygon grows from the bore's circle; below it the bore runs through.
  const double bore = standardCircleArea(1.7);
  const double sides = static_cast<double>(Tessellation::standard.segmentsForRadius(Millimeters(4.35)));
  const double bottom = polygonArea(sides, 1.7);
  const double top = polygonArea(sides, 3.35);
  const double sink = 1.65 / 3 * (bottom + top + std::sqrt(bottom * top));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.parameters.validationIssues(PrintProfile::standard()).empty());
    const Solid plate = buildPlate(c.parameters);
    expectPrintableBody(plate, 4);
    expectBounds(plate, {-30, -30, 0}, {30, 30, 4}, 1e-6);
    expectVolume(plate, roundedRectangleArea(60, 60, 4) * 4 - 4 * (bore * 2.35 + sink), 1e-5);

    const struct {
      double z;
      double width;
    } levels[] = {{1, 3.4}, {2.3, 3.4}, {3.2, 3.4 + 2 * 0.85}, {4 - 1e-3, 6.7 - 2e-3}};
    for (const auto& level : levels) {
      const auto contours = sectionContours(plate, level.z);
      ASSERT_EQ(contours.size(), 5u) << level.z;
      EXPECT_NEAR(contours[1].max.x.value - contours[1].min.x.value, level.width, 0.03) << level.z;
      EXPECT_NEAR(std::abs(contours[1].max.x.value + contours[1].min.x.value) / 2, c.centre, 0.02) << level.z;
    }
  }
}

// Polygonal bores under round sinks, away from the origin, with bevelled bottom edges.
TEST(PerforatedPlateTests, CountersinksOverPolyholesBuild) {
  const Solid plate = buildPlate(PerforatedPlate::examples()[1], edgeRadius(1, true));
  expectPrintableBody(plate, 4);
  expectBounds(plate, {-30, -30, 0}, {30, 30, 4}, 1e-6);
  const auto top = sectionContours(plate, 4 - 1e-3);
  ASSERT_EQ(top.size(), 5u);
  EXPECT_NEAR(top[1].max.x.value - top[1].min.x.value, 6.7, 0.03);
  const auto bore = sectionContours(plate, 2);
  ASSERT_EQ(bore.size(), 5u);
  // Seven sides whose flats are 1.7 mm from the axis.
  EXPECT_NEAR(bore[1].max.y.value - bore[1].min.y.value, 1.7 + 1.7 / std::cos(std::numbers::pi / 7), 0.01);
}

TEST(PerforatedPlateTests, OneHoleSitsAtTheOrigin) {
  const Solid plate = buildPlate(plateWith([](Parameters& p) { p.columns = 1, p.rows = 1; }));
  expectPrintableBody(plate, 1);
  const auto contours = sectionContours(plate, 1.5);
  ASSERT_EQ(contours.size(), 2u);
  EXPECT_NEAR(contours[1].max.x.value + contours[1].min.x.value, 0, 0.02);
  EXPECT_NEAR(contours[1].max.y.value + contours[1].min.y.value, 0, 0.02);
}

FunctionalDimension top(Vector3D from, Vector3D to, Axis axis, std::int64_t count, std::optional<std::string> key,
                        bool fromAxis, bool toAxis, bool spans,
                        std::optional<FunctionalDimension::Symbol> symbol = std::nullopt,
                        std::optional<std::string> suffix = std::nullopt) {
  return FunctionalDimension(from, to, axis, {View::top}, count, false, std::move(key), fromAxis, toAxis, spans, symbol,
                             std::move(suffix));
}

TEST(PerforatedPlateTests, DimensionsLocateTheGridOnTheTopFace) {
  const PrintProfile standard = PrintProfile::standard();
  EXPECT_EQ(PerforatedPlate::dimensions(PerforatedPlate::examples()[0], standard),
            (std::vector<FunctionalDimension>{
                top({-50, -15, 3}, {-30, -15, 3}, Axis::x, 1, std::nullopt, false, true, false),
                top({-30, -30, 3}, {-30, -15, 3}, Axis::y, 1, std::nullopt, false, true, false),
                top({-30, -15, 3}, {30, -15, 3}, Axis::x, 4, "spacing", true, true, true),
                top({-30, -15, 3}, {-30, 15, 3}, Axis::y, 2, "spacing", true, true, true),
            }));
  EXPECT_EQ(PerforatedPlate::dimensions(
                plateWith([](Parameters& p) { p.columns = 1, p.rows = 1, p.countersunk = true; }), standard),
            (std::vector<FunctionalDimension>{
                top({-50, 0, 3}, {0, 0, 3}, Axis::x, 1, std::nullopt, false, true, false),
                top({0, -30, 3}, {0, 0, 3}, Axis::y, 1, std::nullopt, false, true, false),
                top({-3.35, 0, 3}, {3.35, 0, 3}, Axis::x, 1, "headDiameter", false, false, false,
                    FunctionalDimension::Symbol::diameter, "× 90°"),
            }));
  EXPECT_TRUE(PerforatedPlate::sectionPlane(PerforatedPlate::examples()[0], standard) == std::nullopt);
}

// Four holes on a small plate: every bound of the bevel, and quick to build.
Parameters smallPlate(void (*change)(Parameters&)) {
  Parameters parameters{40, 30, 3, 4, 2, 2, 15, 3.4, false, 6.7};
  change(parameters);
  return parameters;
}

const ChamferCase chamferCases[] = {
    {"plate under its edge radius", [] { return buildPlate(smallPlate([](Parameters&) {}), edgeRadius(0.5)); }, 0.5,
     1.5, 4},
    {"plate limited by a third of its thickness",
     [] { return buildPlate(smallPlate([](Parameters&) {}), edgeRadius(2)); }, 1, 1.5, 4},
    {"sharp plate", [] { return buildPlate(smallPlate([](Parameters&) {}), edgeRadius(0)); }, 0, 1.5, 4},
    {"polyholes", [] { return buildPlate(smallPlate([](Parameters&) {}), edgeRadius(1, true)); }, 1, 1.5, 4},
    // Half of the 2.35 mm of straight bore under the countersinks.
    {"countersunk plate", [] { return buildPlate(PerforatedPlate::examples()[1], edgeRadius(2)); }, 1.175, 2, 4},
    // Only 0.6 mm of bore under these sinks: the bevel stays below where they begin.
    {"deep countersinks",
     [] {
       return buildPlate(smallPlate([](Parameters& p) {
                           p.depth = 35, p.thickness = 4, p.countersunk = true, p.headDiameter = 10.2;
                         }),
                         edgeRadius(1));
     },
     0.3, 2, 4},
    // A quarter of the 0.8 mm between two holes, bevelled from both.
    {"holes one wall apart",
     [] { return buildPlate(smallPlate([](Parameters& p) { p.spacing = 4.2; }), edgeRadius(1)); }, 0.2, 1.5, 4},
    // Half the corner radius: inset by all of it, the corners would come to points.
    {"small corners",
     [] {
       return buildPlate(smallPlate([](Parameters& p) { p.cornerRadius = 0.5, p.thickness = 6; }), edgeRadius(1.5));
     },
     0.25, 3, 4},
};

class PerforatedPlateChamferTests : public ::testing::TestWithParam<ChamferCase> {};

TEST_P(PerforatedPlateChamferTests, TheBevelIsBounded) { expectBoundedChamfer(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Plates, PerforatedPlateChamferTests, ::testing::ValuesIn(chamferCases), chamferCaseName);

TEST(PerforatedPlateTests, ValuesOutsideTheFormAreRefused) {
  const PrintProfile shrinking = profileWith([](PrintProfile& p) { p.holeCompensation = -3.4; });
  EXPECT_EQ(refusalOf([] { (void)buildPlate(plateWith([](Parameters& p) { p.columns = 0; })); }),
            "columns: doit être compris entre 1 et 30 (reçu 0).");
  EXPECT_EQ(refusalOf([] { (void)buildPlate(plateWith([](Parameters& p) { p.rows = 2'000'000'000; })); }),
            "rows: doit être compris entre 1 et 30 (reçu 2000000000).");
  EXPECT_EQ(
      refusalOf([&] { (void)buildPlate(defaultParameters<PerforatedPlate>(), shrinking); }).rfind("diameter: ", 0), 0u);
  EXPECT_NE(refusalOf([] { (void)buildPlate(plateWith([](Parameters& p) { p.cornerRadius = 31; })); }), "");
}

}  // namespace perforatedPlateTests
}  // namespace zelto
