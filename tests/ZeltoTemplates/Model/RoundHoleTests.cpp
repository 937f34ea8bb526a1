#include "ZeltoTemplates/Model/RoundHole.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ZeltoGeometry/SolidChecks.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace zelto {
namespace {

using namespace zelto::testing;

TEST(RoundHoleTests, PolyholesGetFourSidesPerMillimetreOfRadius) {
  const struct {
    double radius;
    std::int64_t sides;
  } cases[] = {
      {13, 52}, {0.5, 3}, {0.1, 3}, {0.74, 3}, {0.875, 4}, {2.625, 11}, {150, 600},
      // Far beyond any printer: the count stays bounded.
      {1e9, 1024}, {1e300, 1024}, {std::numeric_limits<double>::infinity(), 1024},
      {std::numeric_limits<double>::quiet_NaN(), 3}, {-5, 3},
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

TEST(RoundHoleTests, AHoleShrunkToNothingIsRefusedAsItsDiameter) {
  PrintProfile profile = PrintProfile::standard();
  profile.holeCompensation = -3;
  EXPECT_EQ(refusalOf([&] { (void)roundHole(3, 5, 0, profile); }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
  profile.holeCompensation = std::nan("");
  EXPECT_EQ(refusalOf([&] { (void)roundHole(3, 5, 0, profile); }), "diameter: doit être strictement positif (reçu nan mm).");
}

}  // namespace
}  // namespace zelto
