// The U bracket: the bent band with two screwed flanges, its rules and its description.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ZeltoTemplates/Fixings/UBracket.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace uBracketTests {

using namespace zelto::testing;

TEST(UBracketTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<UBracket>(), (UBracket::Parameters{20, 20, 3, 15, 12, MetricSize::m4}));
  EXPECT_EQ(UBracket::examples().front(), defaultParameters<UBracket>());
}

// The U, its bottom and its two flanges, in the section across the band.
double sectionArea(const UBracket::Parameters& p) {
  const double iw = p.innerWidth.value, ih = p.innerHeight.value, t = p.thickness.value;
  return (iw + 2 * t) * (ih + t) - iw * ih + 2 * p.flangeLength.value * t;
}

TEST(UBracketTests, TheBandIsPiercedOnceInEachFlange) {
  for (const UBracket::Parameters& p : UBracket::examples()) {
    SCOPED_TRACE(p.innerWidth.value);
    const double t = p.thickness.value;
    const double halfSpan = p.innerWidth.value / 2 + t + p.flangeLength.value;
    const Solid bracket = UBracket::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(bracket, 2);
    expectBounds(bracket, {-halfSpan, 0, 0}, {halfSpan, p.innerHeight.value + t, p.strapWidth.value}, 1e-9);
    const double hole = standardCircleArea(p.holeDiameter().value / 2) * t;
    expectVolume(bracket, sectionArea(p) * p.strapWidth.value - 2 * hole, 1e-9);
  }
}

TEST(UBracketTests, TheHolesLieInTheMiddleOfTheFlangesAndOfTheBand) {
  // 20 wide, 3 thick, 12 mm flanges: the flanges' middles at x = ±19, the band's at z = 7.5.
  const Solid bracket = UBracket::makeSolid(UBracket::examples()[0], PrintProfile::standard());
  // What the left flange (x from -25 to -13) lacks is one hole around x = -19, z = 7.5, through
  // the flange's whole thickness.
  const Solid removed = Solid::box(12, 3, 15).translated(-19, 1.5, 0).subtracting(bracket);
  expectClosedSolid(removed);
  expectBounds(removed, {-21.25, 0, 7.5 - 2.25}, {-16.75, 3, 7.5 + 2.25}, 1e-6);
  expectVolume(removed, standardCircleArea(2.25) * 3, 1e-9);
}

TEST(UBracketTests, PolyholesHaveFourSidesPerMillimetreOfRadius) {
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });
  const UBracket::Parameters p = UBracket::examples()[0];
  const Solid bracket = UBracket::makeSolid(p, polyholes);
  expectPrintableBody(bracket, 2);
  // M4: radius 2.25, nine sides whose flats touch the circle.
  const double hole = polygonArea(9, 2.25 / std::cos(std::numbers::pi / 9)) * 3;
  expectVolume(bracket, sectionArea(p) * 15 - 2 * hole, 1e-9);
}

TEST(UBracketTests, BothRulesAreReportedFlangeFirst) {
  const Lines flange = {"flangeLength: Patte trop courte pour le trou de vis. (blocking)"};
  const Lines band = {"strapWidth: Support trop étroit pour le trou de vis. (blocking)"};
  const Lines both = {flange[0], band[0]};
  const PrintProfile standard = PrintProfile::standard();
  const struct {
    UBracket::Parameters parameters;
    Lines issues;
  } cases[] = {
      // M4 needs 4.5 + 1.6: the smallest flange and band of the form pass.
      {{20, 20, 3, 8, 8, MetricSize::m4}, {}},
      // M8 needs 9 + 1.6 = 10.6.
      {{20, 20, 3, 10, 10, MetricSize::m8}, both},
      {{20, 20, 3, 11, 10, MetricSize::m8}, flange},
      {{20, 20, 3, 10, 11, MetricSize::m8}, band},
      {{20, 20, 3, 10.6, 10.6, MetricSize::m8}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(standard)), c.issues)
        << c.parameters.strapWidth.value << " " << c.parameters.flangeLength.value;
  }
}

// The M4 hole (Ø 4.5) widened by 3.4 is a polyhole of 16 sides reaching 4.0274 from its axis, past
// the 4 mm to the sides of an 8 mm flange or band; widened by 3.3 it reaches 3.9764, and as a
// circle 3.95.
TEST(UBracketTests, TheCompensatedHoleMustLeaveAWallInTheFlangeAndTheBand) {
  const std::string flange = "flangeLength: Patte percée par le trou compensé. (blocking)";
  const std::string band = "strapWidth: Support percé par le trou compensé. (blocking)";
  const UBracket::Parameters shortFlange{20, 20, 3, 10, 8, MetricSize::m4};
  const UBracket::Parameters narrowBand{20, 20, 3, 8, 12, MetricSize::m4};
  const PrintProfile round = profileWith([](PrintProfile& p) { p.holeCompensation = 3.4; });
  const struct {
    UBracket::Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {shortFlange, polyholeProfile(3.4), {flange}},
      {shortFlange, polyholeProfile(3.3), {}},
      {shortFlange, round, {}},
      {narrowBand, polyholeProfile(3.4), {band}},
      {narrowBand, round, {}},
      {{20, 20, 3, 8, 8, MetricSize::m4}, polyholeProfile(3.4), {flange, band}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << c.parameters.strapWidth.value << " " << c.parameters.flangeLength.value << " "
        << c.profile.holeCompensation.value;
  }
  expectHoleWallLimit<UBracket>(shortFlange, polyholeProfile(3.3), polyholeProfile(3.4), flange, 2);
  expectHoleWallLimit<UBracket>(narrowBand, polyholeProfile(3.3), polyholeProfile(3.4), band, 2);
}

TEST(UBracketTests, TheDescriptionNamesTheInnerWidth) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(UBracket::shortDescription(UBracket::examples()[0]).string(), "Support en U de 20 mm");
  EXPECT_EQ(UBracket::shortDescription({20.5, 20, 3, 15, 12, MetricSize::m4}).string(), "Support en U de 20,5 mm");
  EXPECT_TRUE(UBracket::dimensions(UBracket::examples()[0], PrintProfile::standard()).empty());
}

TEST(UBracketTests, AHoleShrunkToNothingIsRefused) {
  const PrintProfile shrinking = profileWith([](PrintProfile& p) { p.holeCompensation = -4.5; });
  EXPECT_EQ(refusalOf([&] { (void)UBracket::makeSolid(UBracket::examples()[0], shrinking); }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
}

}  // namespace uBracketTests
}  // namespace zelto
