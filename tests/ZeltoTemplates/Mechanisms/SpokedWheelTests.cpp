// The spoked wheel: form, windows, tyre groove, rules, drawing and text.

#include "ZeltoTemplates/Mechanisms/SpokedWheel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace spokedWheelTests {

using namespace zelto::testing;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Kind = ParameterField::Kind;
constexpr double pi = std::numbers::pi;

SpokedWheel::Parameters example(std::size_t number) { return SpokedWheel::examples().at(number - 1); }

// Half the area of a disc of radius r inside a band of half-width a through its centre.
double halfBand(double a, double r) { return a * std::sqrt(r * r - a * a) + r * r * std::asin(a / r); }

// The wheel's section without its bore, with ideal circles: disc, rim ring and hub, with the
// spokes' bands between hub and rim.
double idealSection(double ro, double ri, double rh, double a, int n) {
  return pi * ro * ro - pi * ri * ri + pi * rh * rh + n * (halfBand(a, ri) - halfBand(a, rh));
}

TEST(SpokedWheelTests, TheFormInItsSectionsWithTheFirstExampleAsDefaults) {
  const Lines expected = {"diameter Diamètre Roue",
                          "thickness Épaisseur Roue",
                          "rimThickness Épaisseur de la jante Roue",
                          "spokes Rayons Rayons",
                          "spokeWidth Largeur des rayons Rayons",
                          "hubDiameter Diamètre du moyeu Rayons",
                          "tyreGroove Gorge de pneu Pneu",
                          "tyreSize Diamètre du joint Pneu",
                          "shaft Axe Alésage",
                          "bore Diamètre de l'axe Alésage",
                          "flatDepth Profondeur du méplat Alésage"};
  EXPECT_EQ(fieldsWithSections(SpokedWheel::schema()), expected);
  EXPECT_EQ(defaultParameters<SpokedWheel>(), example(1));
  EXPECT_EQ(SpokedWheel::schema().field("tyreSize")->visibility, ParameterField::Visibility::enabled("tyreGroove"));
}

TEST(SpokedWheelTests, TheDefaultsAreADiscLessFiveWindowsAndTheBore) {
  const SpokedWheel::Parameters p = example(1);
  const double section = idealSection(30, 26, 8, 2.5, 5);
  EXPECT_NEAR(section, 1357.08, 5e-3);
  const double window = (pi * (26 * 26 - 8 * 8) - 5 * (halfBand(2.5, 26) - halfBand(2.5, 8))) / 5;
  EXPECT_NEAR(window, 294.07, 5e-3);
  EXPECT_NEAR(SpokedWheel::metrics(p).hubGap, 0.621, 5e-4);
  // Each window's polygon is inscribed in its arcs: a little smaller than the ideal window.
  for (const Profile2D::Contour& contour : SpokedWheel::windows(p)) {
    const double area = Profile2D(contour).signedArea().value;
    EXPECT_GT(area, 0);
    EXPECT_NEAR(area, window, window * 1e-3);
  }

  const Solid wheel = SpokedWheel::makeSolid(p, PrintProfile::standard());
  // One body with a hole for each window and one for the bore.
  expectPrintableBody(wheel, 6);
  EXPECT_NEAR(12 * (section - pi * 6.25), 16049, 0.5);
  // The faceted disc and bore against the same windows: 16036 within 0.3 %.
  expectVolume(wheel, 16036, 3e-3);
  expectBounds(wheel, {-30, -30, 0}, {30, 30, 12}, 1e-9);
}

// Spoke 0 stands along +y: the section just inside the rim is solid where the spoke meets it and
// open half a step round.
TEST(SpokedWheelTests, TheFirstSpokeRunsAlongPlusY) {
  const Solid wheel = SpokedWheel::makeSolid(example(1), PrintProfile::standard());
  const Solid probe = Solid::cube(0.5).translated(0, 0, 0);
  EXPECT_FALSE(wheel.intersection(probe.translated(0, 20, 5)).isEmpty());
  EXPECT_TRUE(wheel.intersection(probe.translated(20 * std::cos(pi / 2 + pi / 5), 20 * std::sin(pi / 2 + pi / 5), 5))
                  .isEmpty());
}

TEST(SpokedWheelTests, EveryExampleHasAHoleForEachWindowAndOneForTheBore) {
  for (const SpokedWheel::Parameters& p : SpokedWheel::examples()) {
    SCOPED_TRACE(p.diameter.value);
    expectPrintableBody(SpokedWheel::makeSolid(p, PrintProfile::standard()), static_cast<int>(p.spokes) + 1);
  }
}

TEST(SpokedWheelTests, TheTyreGrooveIsHalfATorusOnTheRim) {
  SpokedWheel::Parameters grooved = example(2);
  SpokedWheel::Parameters plain = grooved;
  plain.tyreGroove = false;
  // Pappus: the half disc of radius 2 about the rim circle of radius 50.
  const double removed = pi * pi * 4 * 50 - 4.0 / 3 * pi * 8;
  EXPECT_NEAR(removed, 1940.4, 0.05);
  const Solid wheel = SpokedWheel::makeSolid(grooved, PrintProfile::standard());
  expectPrintableBody(wheel, 7);
  const double taken = SpokedWheel::makeSolid(plain, PrintProfile::standard()).volume().value - wheel.volume().value;
  // The groove is faceted: its section a 36-gon, which holds 0.5 % less than the half disc, turned
  // about the axis in straight segments. It takes a little less than the round groove.
  EXPECT_LT(taken, removed);
  EXPECT_NEAR(taken, removed, removed * 1e-2);
  // Half way up the tread, the outline runs along the groove's bottom.
  const auto middle = wheel.section(10).bounds();
  ASSERT_TRUE(middle.has_value());
  EXPECT_NEAR(middle->max.x.value, 48, 0.01);
}

TEST(SpokedWheelTests, AWideEdgeRadiusIsBoundedByTheSpokesAndTheRim) {
  // Bounded to a quarter of the 4 mm rim (the spokes allow 1.25 and the hub 1.375).
  const PrintProfile rounded = edgeRadius(5);
  const SpokedWheel::Parameters p = example(1);
  const Solid part = SpokedWheel::makeSolid(p, rounded);
  const Solid sharp = SpokedWheel::makeSolid(p, PrintProfile::standard());
  expectPrintableBody(part, 6);
  EXPECT_NEAR(part.section(1.01).signedArea().value, sharp.section(1.01).signedArea().value, 1e-6);
  EXPECT_LT(part.section(0.01).signedArea().value, sharp.section(0.01).signedArea().value - 1);
  expectBevelIsTheKernelChamfer<SpokedWheel>(p, 0.2);
}

TEST(SpokedWheelTests, RulesOfSpokesRimHubTyreAndBore) {
  const std::string thinSpokes = "spokeWidth: Rayons plus fins que deux lignes de buse. (blocking)";
  const std::string thinRim = "rimThickness: Jante plus fine que deux lignes de buse. (blocking)";
  const std::string bigHub = "hubDiameter: Moyeu plus grand que l'intérieur de la jante. (blocking)";
  const std::string crowded = "spokes: Rayons trop larges ou trop nombreux pour le moyeu. (blocking)";
  const std::string bigTyre = "tyreSize: Gorge du pneu trop grande pour la jante. (blocking)";
  const std::string wall = "bore: Paroi autour de l'alésage plus fine que deux lignes de buse. (blocking)";
  const std::string key = "shaft: Clavette normalisée à partir d'un axe de 6 mm. (blocking)";
  using enum ShaftProfile;
  const struct {
    SpokedWheel::Parameters parameters;
    Lines issues;
  } cases[] = {
      {example(1), {}},
      {example(2), {}},
      {example(3), {}},
      {example(4), {}},  // a hub gap of 0.246 rad
      {{60, 12, 0.7, 5, 0.7, 16, false, 3, round, 5, 0.5}, {thinSpokes, thinRim}},
      {{60, 12, 4, 5, 5, 52, false, 3, round, 5, 0.5}, {bigHub}},
      {{60, 12, 4, 12, 8, 16, false, 3, round, 5, 0.5}, {crowded}},  // 12 × 2 asin(0.5) = 4π
      {{60, 12, 4, 5, 8, 16, false, 3, round, 5, 0.5}, {}},          // 5π/3
      {{60, 12, 4, 3, 16, 16, false, 3, round, 5, 0.5}, {crowded}},  // spokes as wide as the hub
      {{60, 12, 4, 5, 5, 16, true, 6.5, round, 5, 0.5}, {bigTyre}},  // 4 - 3.25 < 0.8
      {{60, 4, 4, 5, 5, 16, true, 2.5, round, 5, 0.5}, {bigTyre}},   // 4 - 2.5 < 1.6
      {{60, 12, 4, 5, 5, 16, true, 6.2, round, 5, 0.5}, {}},
      {{60, 12, 4, 5, 5, 16, false, 20, round, 14.5, 0.5}, {wall}},  // 8 - 7.25 < 0.8
      {{60, 12, 4, 5, 5, 16, false, 3, keyway, 5, 0.5}, {key}},
  };
  for (const auto& c : cases) {
    const SpokedWheel::Parameters& p = c.parameters;
    EXPECT_EQ(issueLines(p.validationIssues(PrintProfile::standard())), c.issues)
        << p.diameter.value << " " << p.spokes << " " << p.spokeWidth.value << " " << p.hubDiameter.value;
  }
}

// What the checks block, a direct build refuses before drawing windows that cross.
TEST(SpokedWheelTests, TheBuilderRefusesCountsAndWindowsThatCross) {
  using enum ShaftProfile;
  const struct {
    SpokedWheel::Parameters parameters;
    std::string refusal;
  } cases[] = {
      {{60, 12, 4, 2, 5, 16, false, 3, round, 5, 0.5}, "spokes: doit être compris entre 3 et 12 (reçu 2)."},
      {{60, 12, 4, 1000000, 5, 16, false, 3, round, 5, 0.5}, "spokes: doit être compris entre 3 et 12 (reçu 1000000)."},
      {{60, 12, 4, 12, 8, 16, false, 3, round, 5, 0.5}, "spokes: rayons trop larges ou trop nombreux pour le moyeu."},
      {{60, 12, 4, 5, 5, 52, false, 3, round, 5, 0.5}, "hubDiameter: moyeu plus grand que l'intérieur de la jante."},
      {{60, 12, 4, 5, 5, 16, true, 8, round, 5, 0.5}, "tyreSize: gorge du pneu plus grande que la jante."},
      {{60, 12, 4, 5, 5, 16, false, 3, round, 16, 0.5}, "bore: alésage plus large que le moyeu."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { (void)SpokedWheel::makeSolid(c.parameters, PrintProfile::standard()); }), c.refusal);
  }
  EXPECT_EQ(refusalOf([&] {
              (void)SpokedWheel::makeSolid({std::nan(""), 12, 4, 5, 5, 16, false, 3, ShaftProfile::round, 5, 0.5},
                                           PrintProfile::standard());
            }).rfind("diameter: ", 0),
            0u);
}

TEST(SpokedWheelTests, TheDrawingShowsTheWheelTheHubAndTheBore) {
  const std::vector<FunctionalDimension> expected = {
      singleDimension(Vector3D{-30, 0, 12}, Vector3D{30, 0, 12}, Axis::x, View::top, "diameter",
                      FunctionalDimension::Symbol::diameter),
      singleDimension(Vector3D{30, 0, 0}, Vector3D{30, 0, 12}, Axis::z, View::front, "thickness"),
      singleDimension(Vector3D{-8, 0, 12}, Vector3D{8, 0, 12}, Axis::x, View::top, "hubDiameter",
                      FunctionalDimension::Symbol::diameter),
      singleDimension(Vector3D{-2.5, 0, 6}, Vector3D{2.5, 0, 6}, Axis::x, View::sectionA, "bore",
                      FunctionalDimension::Symbol::diameter),
  };
  EXPECT_EQ(SpokedWheel::dimensions(example(1), PrintProfile::standard()), expected);
  EXPECT_EQ(SpokedWheel::sectionPlane(example(1), PrintProfile::standard()), Millimeters(0));
}

TEST(SpokedWheelTests, TheDescriptionNamesTheDiameterAndTheSpokes) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(SpokedWheel::shortDescription(example(1)).string(), "Roue Ø 60 mm, 5 rayons");
  SpokedWheel::Parameters p = example(1);
  p.diameter = 62.5;
  p.spokes = 12;
  EXPECT_EQ(SpokedWheel::shortDescription(p).string(), "Roue Ø 62,5 mm, 12 rayons");
}

// "6 rayons", the one diameter a request names and "méplat" land on these fields.
TEST(SpokedWheelTests, TheRequestKeysFitTheForm) {
  const ParameterSchema schema = SpokedWheel::schema();
  ASSERT_NE(schema.field("spokes"), nullptr);
  EXPECT_TRUE(std::holds_alternative<Kind::Integer>(schema.field("spokes")->kind.payload()));
  ASSERT_NE(schema.field("diameter"), nullptr);
  EXPECT_TRUE(std::holds_alternative<Kind::Length>(schema.field("diameter")->kind.payload()));
  ParameterValues request = schema.defaults();
  request.set("spokes", ParameterValue::integer(6));
  request.set("diameter", ParameterValue::length(80));
  request.set("shaft", ParameterValue::choice("dFlat"));
  EXPECT_TRUE(schema.validate(request).empty());
  const SpokedWheel::Parameters p = request.decode<SpokedWheel::Parameters>();
  EXPECT_EQ(p.spokes, 6);
  EXPECT_EQ(p.diameter, Millimeters(80));
  EXPECT_EQ(p.shaft, ShaftProfile::dFlat);
}

}  // namespace spokedWheelTests
}  // namespace zelto
