// The door stop: nose and flat top, slope warning, ramp profile, hanging hole, bevel and text.

#include <gtest/gtest.h>

#include <string>

#include "ZeltoTemplates/Home/DoorStop.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace doorStopTests {

using namespace zelto::testing;
using Stop = DoorStop::Parameters;

const Stop standard{120, 40, 25, true, 6};

TEST(DoorStopTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<DoorStop>(), standard);
  EXPECT_EQ(DoorStop::examples().front(), standard);
}

TEST(DoorStopTests, NoseFlatTopAndSlopeFollowTheSizes) {
  const struct {
    Stop parameters;
    double nose;
    double flatTop;
    double slope;
  } cases[] = {
      {standard, 2, 20, 12.95},
      {{150, 50, 35, false, 6}, 2, 25, 14.79},
      {{80, 30, 15, true, 5}, 2, 13.3333, 11.03},
      // The hole needs 3 mm of flat top in front of it and behind it.
      {{60, 30, 10, true, 12}, 2, 18, 10.78},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters.length.value);
    EXPECT_NEAR(c.parameters.nose(), c.nose, 1e-12);
    EXPECT_NEAR(c.parameters.flatTop(), c.flatTop, 1e-4);
    EXPECT_NEAR(c.parameters.slope(), c.slope, 5e-3);
  }
}

TEST(DoorStopTests, ASteepRampIsWarned) {
  const std::string steep = "height: Pente de plus de 20° : la butée risque de glisser. (warning)";
  EXPECT_EQ(issueLines(Stop{60, 40, 50, true, 6}.validationIssues(PrintProfile::standard())), Lines{steep});
  // 25.5 over 66.7: 20.9°.
  EXPECT_EQ(issueLines(Stop{80, 40, 27.5, false, 6}.validationIssues(PrintProfile::standard())), Lines{steep});
  EXPECT_EQ(issueLines(Stop{120, 40, 38, false, 6}.validationIssues(PrintProfile::standard())), Lines{});
  EXPECT_EQ(issueLines(standard.validationIssues(PrintProfile::standard())), Lines{});
}

// A Ø 4 hole in the middle of a flat top 10 mm long: widened by 5.95 as a polyhole of 20 sides it
// reaches 5.0370, past the back face and the ramp's edge; by 5.8, 4.9611; as a circle, 4.975.
TEST(DoorStopTests, TheCompensatedHoleMustLeaveAWallAroundIt) {
  const std::string pierced = "holeDiameter: Butée percée par le trou compensé. (blocking)";
  const Stop stop{60, 20, 15, true, 4};
  EXPECT_EQ(issueLines(stop.validationIssues(polyholeProfile(5.95))), Lines{pierced});
  EXPECT_EQ(issueLines(stop.validationIssues(profileWith([](PrintProfile& p) { p.holeCompensation = 5.95; }))),
            Lines{});
  EXPECT_EQ(issueLines(Stop{60, 20, 15, false, 4}.validationIssues(polyholeProfile(5.95))), Lines{});
  expectHoleWallLimit<DoorStop>(stop, polyholeProfile(5.8), polyholeProfile(5.95), pierced, 1);
}

TEST(DoorStopTests, TheRampIsExtrudedAcrossTheWidthAndPiercedThroughTheFlatTop) {
  const struct {
    Stop parameters;
    double volume;
    int genus;
  } cases[] = {
      {standard, 74000 - standardCircleArea(3) * 25, 1},
      {{120, 40, 25, false, 6}, 74000, 0},
      // (H + ν)/2 over the ramp plus H over the flat top, across the width.
      {{150, 50, 35, false, 6}, 50 * ((35 + 2) / 2.0 * 125 + 35 * 25), 0},
      {{80, 30, 15, true, 5},
       30 * ((15 + 2) / 2.0 * (80 - 40 / 3.0) + 15 * 40 / 3.0) - standardCircleArea(2.5) * 15,
       1},
  };
  for (const auto& c : cases) {
    const Stop& p = c.parameters;
    SCOPED_TRACE(p.length.value);
    const Solid stop = build<DoorStop>(p, PrintProfile::standard());
    expectPrintableBody(stop, c.genus);
    expectVolume(stop, c.volume, 1e-9);
    expectBounds(stop, {-p.width.value / 2, -p.length.value / 2, 0},
                 {p.width.value / 2, p.length.value / 2, p.height.value}, 1e-9);
  }
  EXPECT_NEAR(build<DoorStop>(standard, PrintProfile::standard()).volume().value, 73296.0, 0.05);
  // The ramp rises towards +y: the hole is in the back, where the stop is full height.
  const Profile2D top = build<DoorStop>(standard, PrintProfile::standard()).section(24).normalizedWinding();
  ASSERT_EQ(top.contours.size(), 2u);
  EXPECT_NEAR(top.bounds()->min.y.value, -60 + 22.0 / 23 * 100, 1e-9);
  EXPECT_NEAR(top.bounds()->max.y.value, 60, 1e-9);
}

TEST(DoorStopTests, TheBevelStaysBelowTheNose) {
  const ChamferCase cases[] = {
      {"edge radius kept",
       [] {
         return build<DoorStop>({120, 40, 25, false, 6}, edgeRadius(0.5));
       },
       0.5, 1, 0},
      {"a third of the nose", [] { return build<DoorStop>(standard, edgeRadius(2, true)); }, 2.0 / 3, 1, 1},
  };
  for (const ChamferCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectBoundedChamfer(c);
  }
}

TEST(DoorStopTests, TheDrawingShowsHeightLengthAndTheHole) {
  const auto withHole = DoorStop::dimensions(standard, PrintProfile::standard());
  ASSERT_EQ(withHole.size(), 3u);
  EXPECT_EQ(withHole[0].value(), Millimeters(25));
  EXPECT_EQ(withHole[1].value(), Millimeters(120));
  EXPECT_EQ(withHole[2].value(), Millimeters(6));
  EXPECT_EQ(withHole[2].from.y, Millimeters(50));
  EXPECT_EQ(withHole[2].symbol, FunctionalDimension::Symbol::diameter);
  EXPECT_EQ(DoorStop::dimensions({120, 40, 25, false, 6}, PrintProfile::standard()).size(), 2u);
  EXPECT_EQ(DoorStop::sectionPlane(standard, PrintProfile::standard()), Millimeters(0));
}

TEST(DoorStopTests, TheDescriptionNamesTheThreeSizes) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(DoorStop::shortDescription(standard).string(), "Butée de porte de 120 × 40 × 25 mm");
  EXPECT_EQ(DoorStop::shortDescription({80, 30, 15.5, true, 5}).string(), "Butée de porte de 80 × 30 × 15,5 mm");
}

}  // namespace doorStopTests
}  // namespace zelto
