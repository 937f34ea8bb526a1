// The bushing: sleeve, optional flange, bore, rules, drawing and text.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ZeltoTemplates/Fixings/Bushing.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace bushingTests {

using namespace zelto::testing;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;

TEST(BushingTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<Bushing>(), (Bushing::Parameters{8, 12, 15, true, 18, 2}));
  EXPECT_EQ(Bushing::examples().front(), defaultParameters<Bushing>());
}

TEST(BushingTests, TheFlangeMeasuresAreShownOnlyWithAFlange) {
  const ParameterSchema schema = Bushing::schema();
  ParameterValues values = schema.defaults();
  EXPECT_TRUE(schema.fields[4].isVisible(values));
  EXPECT_TRUE(schema.fields[5].isVisible(values));
  values.set("flange", ParameterValue::toggle(false));
  EXPECT_FALSE(schema.fields[4].isVisible(values));
  EXPECT_FALSE(schema.fields[5].isVisible(values));
}

// The sleeve and the flange's ring around it, bored through.
double expectedVolume(const Bushing::Parameters& p, double bore) {
  const double sleeve = standardCircleArea(p.outerDiameter.value / 2) * p.height.value;
  const double ring =
      p.flange ? (standardCircleArea(p.flangeDiameter.value / 2) - standardCircleArea(p.outerDiameter.value / 2)) *
                     p.flangeThickness.value
               : 0;
  return sleeve + ring - bore * p.height.value;
}

TEST(BushingTests, ASleeveOnItsFlangeBoredThrough) {
  for (const Bushing::Parameters& p : Bushing::examples()) {
    SCOPED_TRACE(std::to_string(p.innerDiameter.value) + " / " + std::to_string(p.outerDiameter.value));
    const Solid bushing = Bushing::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(bushing, 1);
    expectVolume(bushing, expectedVolume(p, standardCircleArea(p.innerDiameter.value / 2)), 1e-6);
    const double r = (p.flange ? p.flangeDiameter : p.outerDiameter).value / 2;
    expectBounds(bushing, {-r, -r, 0}, {r, r, p.height}, 1e-8);
    // Above the flange only the sleeve remains.
    if (p.flange) {
      const auto sleeve = bushing.section(p.flangeThickness.value + 0.1).bounds();
      ASSERT_TRUE(sleeve.has_value());
      EXPECT_NEAR(sleeve->max.x.value, p.outerDiameter.value / 2, 1e-8);
    }
  }
  // Without a flange its measures play no part.
  expectSameVolume(Bushing::makeSolid({6, 10, 8, false, 14, 1.5}, PrintProfile::standard()),
                   Bushing::makeSolid({6, 10, 8, false, 40, 7}, PrintProfile::standard()));
}

TEST(BushingTests, PolyholesAndCompensationShapeOnlyTheBore) {
  PrintProfile polyholes = PrintProfile::standard();
  polyholes.polyholes = true;
  const struct {
    Bushing::Parameters parameters;
    int sides;
  } cases[] = {{{8, 12, 15, true, 18, 2}, 16}, {{3, 6, 5, true, 9, 1}, 6}};
  for (const auto& c : cases) {
    const double r = c.parameters.innerDiameter.value / 2;
    const Solid bushing = Bushing::makeSolid(c.parameters, polyholes);
    expectPrintableBody(bushing, 1);
    expectVolume(bushing, expectedVolume(c.parameters, polygonArea(c.sides, r / std::cos(std::numbers::pi / c.sides))),
                 1e-6);
  }
  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.3; });
  const Bushing::Parameters defaults{8, 12, 15, true, 18, 2};
  expectVolume(Bushing::makeSolid(defaults, widened), expectedVolume(defaults, standardCircleArea(4.15)), 1e-6);
  EXPECT_EQ(Bushing::dimensions(defaults, widened), Bushing::dimensions(defaults, PrintProfile::standard()));
}

TEST(BushingTests, RulesOfTheWallAndTheFlange) {
  const PrintProfile halfMillimetreNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.5; });
  const Lines thin = {"outerDiameter: Paroi plus fine que deux lignes de buse. (blocking)"};
  const Lines flat = {"flangeDiameter: La collerette doit dépasser de la bague. (blocking)"};
  const Lines thick = {"flangeThickness: Collerette plus épaisse que la bague n'est haute. (blocking)"};
  const struct {
    Bushing::Parameters parameters;
    Lines issues;
  } cases[] = {
      {{8, 10, 15, false, 18, 2}, {}},                                        // a wall of exactly two lines
      {{8, 9.9, 15, false, 18, 2}, thin}, {{8, 9.9, 15, true, 9, 20}, thin},  // only the first rule that holds
      {{8, 12, 15, true, 12, 2}, flat},   {{8, 12, 15, true, 12.5, 2}, {}},  {{8, 12, 15, true, 18, 15}, thick},
      {{8, 12, 15, true, 18, 14.9}, {}},  {{8, 12, 15, false, 4, 20}, {}},  // the flange's measures are ignored without
                                                                            // it
  };
  for (const auto& c : cases) {
    const Bushing::Parameters& p = c.parameters;
    EXPECT_EQ(issueLines(p.validationIssues(halfMillimetreNozzle)), c.issues)
        << p.outerDiameter.value << " " << p.flange << " " << p.flangeDiameter.value << " " << p.flangeThickness.value;
  }
}

TEST(BushingTests, TheBoreAsPrintedMustLeaveAWall) {
  const Lines pierced = {"outerDiameter: Paroi percée par le trou compensé. (blocking)"};
  // A 0.5 mm wall, two lines of the fine nozzle. Eighteen sides of radius 4.45 reach 4.52, past the
  // flats of the sleeve at 4.495; of radius 4.4, 4.47.
  const Bushing::Parameters sleeve{8, 9, 15, false, 18, 2};
  EXPECT_EQ(issueLines(sleeve.validationIssues(polyholeProfile(0.9, 0.2))), pierced);
  EXPECT_EQ(issueLines(sleeve.validationIssues(polyholeProfile(0.8, 0.2))), Lines{});
  EXPECT_EQ(issueLines(Bushing::Parameters{8, 9.2, 15, false, 18, 2}.validationIssues(polyholeProfile(0.9, 0.2))),
            Lines{});
}

TEST(BushingTests, TheDrawingShowsTheBoreAndTheFlange) {
  const FunctionalDimension bore(Vector3D{-4, 0, 15}, Vector3D{4, 0, 15}, Axis::x, {View::top}, 1, false,
                                 "innerDiameter", false, false, false, FunctionalDimension::Symbol::diameter,
                                 std::nullopt);
  const FunctionalDimension flange(Vector3D{9, 0, 0}, Vector3D{9, 0, 2}, Axis::z, {View::front}, 1, false,
                                   "flangeThickness", false, false, false, std::nullopt, std::nullopt);
  EXPECT_EQ(Bushing::dimensions({8, 12, 15, true, 18, 2}, PrintProfile::standard()), (std::vector{bore, flange}));
  EXPECT_EQ(Bushing::dimensions({8, 12, 15, false, 18, 2}, PrintProfile::standard()), std::vector{bore});
  EXPECT_EQ(Bushing::sectionPlane(Bushing::Parameters{8, 12, 15, true, 18, 2}, PrintProfile::standard()), std::nullopt);
}

TEST(BushingTests, TheDescriptionNamesBothDiameters) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(Bushing::shortDescription({8, 12, 15, true, 18, 2}).string(), "Bague à collerette Ø 8 / 12 mm");
  EXPECT_EQ(Bushing::shortDescription({6, 10, 8, false, 14, 1.5}).string(), "Bague Ø 6 / 10 mm");
  EXPECT_EQ(Bushing::shortDescription({6.5, 10, 8, false, 14, 1.5}).string(), "Bague Ø 6,5 / 10 mm");
}

TEST(BushingTests, ABoreShrunkToNothingIsRefused) {
  const PrintProfile shrinking = profileWith([](PrintProfile& p) { p.holeCompensation = -8; });
  EXPECT_EQ(refusalOf([&] {
              (void)Bushing::makeSolid({8, 12, 15, true, 18, 2}, shrinking);
            }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
}

}  // namespace bushingTests
}  // namespace zelto
