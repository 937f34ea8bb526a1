#include "ZeltoTemplates/Building/PrintedHoles.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace printedHolesTests {

using namespace zelto::testing;

TEST(RoundHoleTests, PolyholesGetFourSidesPerMillimetreOfRadius) {
  const struct {
    double radius;
    std::int64_t sides;
  } cases[] = {
      {13, 52},
      {0.5, 3},
      {0.1, 3},
      {0.74, 3},
      {0.875, 4},
      {2.625, 11},
      {150, 600},
      // Far beyond any printer: the count stays bounded.
      {1e9, 1024},
      {1e300, 1024},
      {std::numeric_limits<double>::infinity(), 1024},
      {std::numeric_limits<double>::quiet_NaN(), 3},
      {-5, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(polyholeSides(c.radius), c.sides) << c.radius;
  }
}

TEST(RoundHoleTests, TheHoleStandsWhereItIsPut) {
  PrintProfile profile = PrintProfile::standard();
  profile.holeCompensation = 0.4;
  const Solid hole = roundHole(10, 5, -1, profile);
  expectClosedSolid(hole);
  expectBounds(hole, {-5.2, -5.2, -1}, {5.2, 5.2, 4}, 1e-9);
  expectVolume(hole, polygonArea(static_cast<double>(Tessellation::standard.segmentsForRadius(5.2)), 5.2) * 5);
}

TEST(RoundHoleTests, APolyholeIsNowhereNarrowerThanItsCircle) {
  PrintProfile profile = PrintProfile::standard();
  profile.polyholes = true;
  profile.holeCompensation = 0.2;
  const Solid hole = roundHole(6.8, 3, 2, profile);  // radius 3.5: 14 sides
  const double circumradius = 3.5 / std::cos(std::numbers::pi / 14);
  expectClosedSolid(hole);
  expectVolume(hole, polygonArea(14, circumradius) * 3);
  // Corners on ±y; with 14 sides the flats across X touch the circle.
  expectBounds(hole, {-3.5, -circumradius, 2}, {3.5, circumradius, 5}, 1e-9);
}

TEST(RoundHoleTests, ACompensatedHoleStartsOneMillimetreBelowTheBed) {
  const struct {
    double diameter, compensation;
    bool polyholes;
    double height, radius, sides;
  } cases[] = {
      {3.4, 0, false, 5, 1.7, 0},     {3.2, 0.2, true, 5, 1.7, 7},  // 4 r = 6.8: circumradius 1.8869
      {4.7, 0, true, 3, 2.35, 9},                                   // circumradius 2.5008
      {3.25, 0, true, 3, 1.625, 7},                                 // 4 r = 6.5, halves away from zero
      {1.4, 0, true, 3, 0.7, 3},                                    // circumradius 1.4
      {2.4, -0.5, false, 4, 0.95, 0},                               // a 1.9 mm hole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diameter);
    PrintProfile profile = PrintProfile::standard();
    profile.holeCompensation = c.compensation;
    profile.polyholes = c.polyholes;
    const Solid hole = compensatedHole(c.diameter, c.height, profile);
    expectClosedSolid(hole);
    const auto box = hole.boundingBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->min.z.value, -1, 1e-12);
    EXPECT_NEAR(box->max.z.value, c.height - 1, 1e-12);
    const double area =
        c.polyholes ? polygonArea(c.sides, c.radius / std::cos(std::numbers::pi / c.sides))
                    : polygonArea(static_cast<double>(Tessellation::standard.segmentsForRadius(c.radius)), c.radius);
    expectVolume(hole, area * c.height);
  }
  // The quoted circumradii.
  EXPECT_NEAR(1.7 / std::cos(std::numbers::pi / 7), 1.8869, 5e-5);
  EXPECT_NEAR(2.35 / std::cos(std::numbers::pi / 9), 2.5008, 5e-5);
}

TEST(RoundHoleTests, AHoleShrunkToNothingIsRefusedAsItsDiameter) {
  PrintProfile profile = PrintProfile::standard();
  profile.holeCompensation = -3;
  EXPECT_EQ(refusalOf([&] { (void)roundHole(3, 5, 0, profile); }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
  profile.holeCompensation = std::nan("");
  EXPECT_EQ(refusalOf([&] { (void)roundHole(3, 5, 0, profile); }),
            "diameter: doit être strictement positif (reçu nan mm).");
  profile.holeCompensation = -0.5;
  EXPECT_EQ(refusalOf([&] { (void)compensatedHole(0.5, 5, profile); }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
}

TEST(HoleReachTests, TheWidenedRadiusOrThePolyholesCircumradius) {
  const struct {
    double diameter;
    double compensation;
    bool polyholes;
    double reach;
  } cases[] = {
      {3.4, 0, false, 1.7},
      {3.4, 0.2, false, 1.8},
      {3.4, 0, true, 1.7 / std::cos(std::numbers::pi / 7)},
      {4.7, 0, true, 2.35 / std::cos(std::numbers::pi / 9)},
      {1.4, 0, true, 1.4},  // three sides: twice the radius
      {2.4, -0.5, true, 0.95 / std::cos(std::numbers::pi / 4)},
      // Not a hole at all: handed back unchanged for the caller's own bound.
      {0.5, -0.5, true, 0},
      {0.5, -1.5, true, -0.5},
  };
  for (const auto& c : cases) {
    PrintProfile profile = PrintProfile::standard();
    profile.holeCompensation = c.compensation;
    profile.polyholes = c.polyholes;
    EXPECT_NEAR(holeReach(c.diameter, profile).value, c.reach, 1e-12)
        << c.diameter << " " << c.compensation << " " << c.polyholes;
  }
}

// The sides a hole of Ø 3.4 reaches: as a circle 1.7 from its axis, as a polyhole of seven sides
// 1.7 / cos(π / 7) = 1.8869. A round body of Ø 3.79 has 32 flats, 1.8859 from its axis; a band
// 3.79 wide has its sides 1.895 away.
TEST(HoleReachTests, AHoleLeavesNoWallWhereItsReachMeetsTheSide) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const PrintProfile round = PrintProfile::standard();
  const PrintProfile polyholes = polyholeProfile(0);
  const struct {
    const char* name;
    const PrintProfile& profile;
    double room;
    bool reached;
  } sides[] = {
      {"circle, touching", round, 1.7, true},
      {"circle, inside", round, 1.71, false},
      {"corners past the side", polyholes, 1.885, true},
      {"corners inside", polyholes, 1.888, false},
      {"no room that is a number", round, nan, true},
  };
  for (const auto& c : sides) {
    EXPECT_EQ(holeReachesSide(c.room, 3.4, c.profile), c.reached) << c.name;
  }
  EXPECT_TRUE(holeLeavesNoWall(3.79, 3.4, polyholes));
  EXPECT_FALSE(holeLeavesNoWallBetweenFlats(3.79, 3.4, polyholes));
  EXPECT_FALSE(holeLeavesNoWall(3.8, 3.4, polyholes));
  EXPECT_FALSE(holeLeavesNoWall(3.79, 3.4, round));
}

}  // namespace printedHolesTests
}  // namespace zelto
