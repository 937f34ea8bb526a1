// The grooved pulley: form, round and V grooves, rules, drawing and text.

#include "ZeltoTemplates/Mechanisms/GroovedPulley.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace groovedPulleyTests {

using namespace zelto::testing;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Groove = GroovedPulley::Groove;
constexpr double pi = std::numbers::pi;

GroovedPulley::Parameters example(std::size_t number) { return GroovedPulley::examples().at(number - 1); }

TEST(GroovedPulleyTests, TheFormInItsSectionsWithTheFirstExampleAsDefaults) {
  const ParameterSchema schema = GroovedPulley::schema();
  const Lines expected = {
      "outerDiameter Diamètre extérieur Poulie", "thickness Épaisseur Poulie", "groove Gorge Gorge",
      "beltSize Taille de la courroie Gorge",    "shaft Axe Alésage",          "bore Diamètre de l'axe Alésage",
      "flatDepth Profondeur du méplat Alésage"};
  EXPECT_EQ(fieldsWithSections(schema), expected);
  EXPECT_EQ(defaultParameters<GroovedPulley>(), example(1));
}

TEST(GroovedPulleyTests, TheRoundGrooveIsHalfATorusOnTheRim) {
  const Solid pulley = GroovedPulley::makeSolid(example(1), PrintProfile::standard());
  expectPrintableBody(pulley, 1);
  // The groove's section, of radius 2 + 0.2, centred on the rim circle of radius 20 (Pappus).
  const double rho = 2.2;
  const double removed = pi * pi * rho * rho * 20 - 4.0 / 3 * pi * rho * rho * rho;
  EXPECT_NEAR(removed, 910.78, 5e-3);
  const double expected = 10 * standardCircleArea(20) - removed - 10 * standardCircleArea(2.5);
  EXPECT_NEAR(expected, 11452.0, 0.05);
  expectVolume(pulley, expected, 5e-3);
  expectBounds(pulley, {-20, -20, 0}, {20, 20, 10}, 1e-9);
  // Half way up, the section's outline runs along the groove's bottom.
  const auto middle = pulley.section(5).bounds();
  ASSERT_TRUE(middle.has_value());
  EXPECT_NEAR(middle->max.x.value, 17.8, 0.01);
}

TEST(GroovedPulleyTests, TheVGrooveHas40DegreeFlanks) {
  // Example 2: an 80 mm pulley, 14 thick, for a 10 mm V-belt, on a keyed 10 mm shaft.
  const GroovedPulley::Parameters p = example(2);
  const GroovedPulley::Metrics m = GroovedPulley::metrics(p, PrintProfile::standard());
  EXPECT_NEAR(m.rimWidth.value, 10.4, 1e-12);
  EXPECT_NEAR(m.bottomWidth.value, 3.1206, 5e-5);
  EXPECT_NEAR(m.bottomRadius.value, 30, 1e-12);
  const double w = m.rimWidth.value;
  const double wb = m.bottomWidth.value;
  const double b = 10;
  const double section = (w + wb) / 2 * b;
  const double centroid = 30 + b * (wb + 2 * w) / (3 * (wb + w));
  EXPECT_NEAR(section, 67.603, 5e-4);
  EXPECT_NEAR(centroid, 35.897, 5e-4);
  const double removed = section * 2 * pi * centroid;
  EXPECT_NEAR(removed, 15247.8, 0.05);

  const Solid pulley = GroovedPulley::makeSolid(p, PrintProfile::standard());
  expectPrintableBody(pulley, 1);
  const Solid blank =
      Solid::cylinder(40, 14, Tessellation::standard).subtracting(p.shaftBore().cutters(15, PrintProfile::standard()));
  EXPECT_NEAR(blank.volume().value - pulley.volume().value, removed, removed * 2e-3);
  // A flank 5.1 above the mid plane, 20° from it; above the groove's 10.4 at the rim, the full disc.
  const auto flank = pulley.section(7 + 5.1).bounds();
  ASSERT_TRUE(flank.has_value());
  EXPECT_NEAR(flank->max.x.value, 30 + (5.1 - wb / 2) / std::tan(20 * pi / 180), 0.01);
  const auto above = pulley.section(7 + 5.3).bounds();
  ASSERT_TRUE(above.has_value());
  EXPECT_NEAR(above->max.x.value, 40, 1e-6);
}

// A wide edge radius is bounded by the part's own measures: the bevel stays under the first change
// of section, and a key groove is cut through it.
TEST(GroovedPulleyTests, TheDefaultsAndAKeyedBoreTakeAWideBevel) {
  const PrintProfile rounded = profileWith([](PrintProfile& p) { p.edgeRadius = 5; });
  for (const GroovedPulley::Parameters& p : {defaultParameters<GroovedPulley>(), example(2)}) {
    SCOPED_TRACE(rawValue(p.shaft));
    const double bevel = std::min((p.thickness.value - GroovedPulley::metrics(p, rounded).rimWidth.value) / 4, 5.0);
    expectBevelBoundedTo<GroovedPulley>(p, rounded, bevel);
  }
  expectBevelIsTheKernelChamfer<GroovedPulley>(defaultParameters<GroovedPulley>(), 0.2);
}

TEST(GroovedPulleyTests, RulesOfTheGrooveAndTheBore) {
  const std::string wide = "thickness: Gorge trop large pour l'épaisseur de la poulie. (blocking)";
  const std::string wall = "bore: Paroi autour de l'alésage plus fine que deux lignes de buse. (blocking)";
  const std::string flat = "flatDepth: Méplat plus profond que le rayon de l'axe. (blocking)";
  const struct {
    GroovedPulley::Parameters parameters;
    Lines issues;
  } cases[] = {
      {example(1), {}},  // 5.6 of cheeks
      {example(2), {}},
      {example(3), {}},
      {example(4), {}},
      {{20, 6, Groove::round, 4, ShaftProfile::round, 3, 0.5}, {wide}},      // 6 - 4.4 < 1.6
      {{20, 6.5, Groove::round, 4, ShaftProfile::round, 3, 0.5}, {}},        // 2.1
      {{20, 10, Groove::round, 2, ShaftProfile::round, 14, 0.5}, {}},        // 8.9 - 7 = 1.9
      {{20, 10, Groove::round, 4, ShaftProfile::round, 14.2, 0.5}, {wall}},  // 7.8 - 7.1
      {{20, 10, Groove::vee, 4, ShaftProfile::round, 10, 0.5}, {}},          // 6 - 5
      {{20, 10, Groove::vee, 4, ShaftProfile::round, 11, 0.5}, {wall}},      // 6 - 5.5
      {{20, 4, Groove::vee, 4, ShaftProfile::dFlat, 11, 6}, {wide, wall, flat}},
  };
  for (const auto& c : cases) {
    const GroovedPulley::Parameters& p = c.parameters;
    EXPECT_EQ(issueLines(p.validationIssues(PrintProfile::standard())), c.issues)
        << p.outerDiameter.value << " " << p.thickness.value << " " << rawValue(p.groove) << " " << p.beltSize.value
        << " " << p.bore.value;
  }
}

// What the checks block, a direct build refuses rather than draw crossing sections.
TEST(GroovedPulleyTests, TheBuilderRefusesGroovesAndBoresThatLeaveNoRim) {
  const PrintProfile& standard = PrintProfile::standard();
  const struct {
    GroovedPulley::Parameters parameters;
    std::string refusal;
  } cases[] = {
      {{10, 30, Groove::vee, 5, ShaftProfile::round, 1, 0.5},
       "beltSize: gorge trop profonde pour le diamètre de la poulie."},
      {{10, 30, Groove::round, 10, ShaftProfile::round, 1, 0.5},
       "beltSize: gorge trop profonde pour le diamètre de la poulie."},
      {{40, 4.4, Groove::round, 4, ShaftProfile::round, 5, 0.5},
       "beltSize: gorge plus large que l'épaisseur de la poulie."},
      {{40, 10, Groove::round, 4, ShaftProfile::round, 36, 0.5}, "bore: alésage plus large que le fond de la gorge."},
      {{40, 10, Groove::round, 4, ShaftProfile::round, 0.2, 0.5}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { (void)GroovedPulley::makeSolid(c.parameters, standard); }), c.refusal);
  }
  EXPECT_EQ(refusalOf([&] {
              (void)GroovedPulley::makeSolid({0, 30, Groove::round, 10, ShaftProfile::round, 1, 0.5}, standard);
            }).rfind("outerDiameter: ", 0),
            0u);
}

TEST(GroovedPulleyTests, TheDrawingShowsTheRimTheGrooveAndTheBore) {
  // The groove's width at the rim: the 10 mm belt and the clearance either side.
  const double halfWidth = GroovedPulley::metrics(example(2), PrintProfile::standard()).rimWidth.value / 2;
  EXPECT_NEAR(halfWidth, 5.2, 1e-12);
  const std::vector<FunctionalDimension> expected = {
      singleDimension(Vector3D{-40, 0, 14}, Vector3D{40, 0, 14}, Axis::x, View::top, "outerDiameter",
                      FunctionalDimension::Symbol::diameter),
      singleDimension(Vector3D{40, 0, 0}, Vector3D{40, 0, 14}, Axis::z, View::front, "thickness"),
      singleDimension(Vector3D{0, 40, 7 - halfWidth}, Vector3D{0, 40, 7 + halfWidth}, Axis::z, View::sectionB,
                      "beltSize"),
      singleDimension(Vector3D{-5, 0, 7}, Vector3D{5, 0, 7}, Axis::x, View::sectionA, "bore",
                      FunctionalDimension::Symbol::diameter),
  };
  const std::vector<FunctionalDimension> dimensions = GroovedPulley::dimensions(example(2), PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(dimensions[i], expected[i]) << i;
  }
  EXPECT_EQ(GroovedPulley::sectionPlane(example(2), PrintProfile::standard()), Millimeters(0));
}

TEST(GroovedPulleyTests, TheDescriptionNamesTheDiameterAndTheGroove) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(GroovedPulley::shortDescription(example(1)).string(), "Poulie Ø 40 mm, gorge ronde de 4 mm");
  EXPECT_EQ(GroovedPulley::shortDescription(example(2)).string(), "Poulie Ø 80 mm, gorge en V de 10 mm");
  EXPECT_EQ(GroovedPulley::shortDescription({40.5, 10, Groove::round, 2.5, ShaftProfile::round, 5, 0.5}).string(),
            "Poulie Ø 40,5 mm, gorge ronde de 2,5 mm");
}

// A request names the pulley's one diameter "outerDiameter" and its groove by identifier.
TEST(GroovedPulleyTests, TheRequestKeysFitTheForm) {
  const ParameterSchema schema = GroovedPulley::schema();
  EXPECT_EQ(schema.field("diameter"), nullptr);
  ASSERT_NE(schema.field("outerDiameter"), nullptr);
  EXPECT_EQ(schema.field("outerDiameter")->kind.valueCase(), ParameterValue::Case::length);
  const auto options = [&](const char* key) {
    std::vector<std::string> ids;
    for (const ChoiceOption& option :
         std::get<ParameterField::Kind::Choice>(schema.field(key)->kind.payload()).options) {
      ids.push_back(option.id);
    }
    return ids;
  };
  EXPECT_EQ(options("groove"), (std::vector<std::string>{"round", "vee"}));
  EXPECT_EQ(options("shaft"), (std::vector<std::string>{"round", "dFlat", "keyway"}));
  ParameterValues request = schema.defaults();
  request.set("groove", ParameterValue::choice("vee"));
  request.set("shaft", ParameterValue::choice("dFlat"));
  request.set("outerDiameter", ParameterValue::length(60));
  EXPECT_TRUE(schema.validate(request).empty());
  EXPECT_EQ(request.decode<GroovedPulley::Parameters>().groove, Groove::vee);
}

}  // namespace groovedPulleyTests
}  // namespace zelto
