#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"

namespace zelto {

namespace solidProfilePrimitivesTests {

using testing::expectBounds;
using testing::expectClosedSolid;
using testing::expectVolume;
using testing::polygonArea;
using testing::refusalOf;

const Tessellation standard = Tessellation::standard;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Volume of a region of n-segment revolution: n sin(2π/n) times the first moment ∫∫ x dA.
double revolvedVolume(double n, double firstMoment) { return n * std::sin(2.0 * std::numbers::pi / n) * firstMoment; }


TEST(SolidProfilePrimitives, ParametersAreCheckedInOrder) {
  const struct {
    std::function<void()> build;
    const char* refusal;
  } cases[] = {
      {[] { Solid::tube(5, 5, 1, standard); }, "innerRadius: doit être inférieur à « outerRadius » (5.0 mm ≥ 5.0 mm)."},
      {[] { Solid::tube(nan, 1, 1, standard); },
       "innerRadius: doit être inférieur à « outerRadius » (1.0 mm ≥ nan mm)."},
      {[] { Solid::tube(4, 5, 0, standard); }, "height: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::tube(infinity, 1, 1, standard); }, "profile: contient une coordonnée non finie."},
      {[] { Solid::flatRing(10, 5, 0, standard); }, "thickness: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::flatRing(10, 0, 0, standard); }, "innerRadius: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::flatRing(5, 5, 1, standard); },
       "innerRadius: doit être inférieur à « outerRadius » (5.0 mm ≥ 5.0 mm)."},
      {[] { Solid::torus(5, 5, standard); }, "minorRadius: doit être inférieur à « majorRadius » (5.0 mm ≥ 5.0 mm)."},
      {[] { Solid::torus(5, -1, standard); }, "minorRadius: doit être strictement positif (reçu -1.0 mm)."},
      {[] { Solid::torus(infinity, 1, standard); }, "profile: contient une coordonnée non finie."},
      {[] { Solid::capsule(10, 19.9, standard); }, "length: doit être au moins égale au diamètre (20.0 mm)."},
      {[] { Solid::capsule(10, infinity, standard); }, "length: doit être au moins égale au diamètre (20.0 mm)."},
      {[] { Solid::capsule(0, 1, standard); }, "radius: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::polygonalPrism(2, 5, 1); }, "sides: doit valoir au moins 3 (reçu 2)."},
      {[] { Solid::polygonalPrism(3, 0, 0); }, "circumradius: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::polygonalPrism(3, 1, 0); }, "height: doit être strictement positif (reçu 0.0 mm)."},
      // Counts whose prism the adapter could not count are refused before the outline is made.
      {[] { Solid::polygonalPrism(std::int64_t{1} << 29, 1, 1); }, "sides: trop de points pour être construit."},
      {[] { Solid::polygonalPrism(std::int64_t{1} << 40, 1, 1); }, "sides: trop de points pour être construit."},
      {[] { Solid::starPrism(2, 5, 1, 1); }, "points: doit valoir au moins 3 (reçu 2)."},
      {[] { Solid::starPrism(5, 5, 5, 1); }, "innerRadius: doit être inférieur à « outerRadius » (5.0 mm ≥ 5.0 mm)."},
      {[] { Solid::starPrism(std::int64_t{1} << 28, 5, 1, 1); }, "points: trop de points pour être construit."},
      {[] { Solid::starPrism(std::numeric_limits<std::int64_t>::max(), 5, 1, 1); },
       "points: trop de points pour être construit."},
      {[] { Solid::triangularPrism(-1, -1); }, "side: doit être strictement positif (reçu -1.0 mm)."},
      {[] { Solid::triangularPrism(1, -1); }, "height: doit être strictement positif (reçu -1.0 mm)."},
      {[] { Solid::hexagonalPrism(0, 1); }, "acrossFlats: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::rhombusPrism(1, nan, 1); }, "depth: doit être strictement positif (reçu nan mm)."},
  };
  for (const auto& testCase : cases) EXPECT_EQ(refusalOf(testCase.build), testCase.refusal);
}

TEST(SolidProfilePrimitives, PrismsHaveTheAreaOfTheirOutline) {
  const double root3 = std::sqrt(3.0);

  const Solid hexagon = Solid::hexagonalPrism(10, 2);
  expectClosedSolid(hexagon);
  expectBounds(hexagon, {-10 / root3, -5, 0}, {10 / root3, 5, 2}, 1e-9);
  expectVolume(hexagon, polygonArea(6, 10 / root3) * 2);

  // One vertex on +y, the opposite side flat at y = -R/2.
  const Solid triangle = Solid::triangularPrism(6, 2);
  expectClosedSolid(triangle);
  expectBounds(triangle, {-3, -6 / root3 / 2, 0}, {3, 6 / root3, 2}, 1e-9);
  expectVolume(triangle, root3 / 4 * 36 * 2);

  const Solid pentagon = Solid::polygonalPrism(5, 3, 2);
  expectClosedSolid(pentagon);
  EXPECT_NEAR(pentagon.boundingBox()->max.y.value, 3.0, 1e-12);
  expectVolume(pentagon, polygonArea(5, 3) * 2);

  const Solid rhombus = Solid::rhombusPrism(4, 6, 2);
  expectClosedSolid(rhombus);
  expectBounds(rhombus, {-2, -3, 0}, {2, 3, 2});
  expectVolume(rhombus, 4.0 * 6 / 2 * 2);

  // 2n triangles of sides R and r at the angle π/n.
  const Solid star = Solid::starPrism(5, 5, 2, 3);
  expectClosedSolid(star);
  EXPECT_NEAR(star.boundingBox()->max.y.value, 5.0, 1e-12);
  expectVolume(star, 5 * 5 * 2 * std::sin(std::numbers::pi / 5) * 3);
}

TEST(SolidProfilePrimitives, TubesAndRingsAreRevolvedRectangles) {
  const Solid tube = Solid::tube(10, 6, 4, standard);  // 72 segments at radius 10
  expectClosedSolid(tube);
  expectBounds(tube, {-10, -10, 0}, {10, 10, 4}, 1e-9);
  expectVolume(tube, (polygonArea(72, 10) - polygonArea(72, 6)) * 4, 1e-9);
  EXPECT_EQ(tube.genus(), 1);

  const Solid ring = Solid::flatRing(10, 6, 1.5, standard);
  expectBounds(ring, {-10, -10, 0}, {10, 10, 1.5}, 1e-9);
  expectVolume(ring, (polygonArea(72, 10) - polygonArea(72, 6)) * 1.5, 1e-9);
}

TEST(SolidProfilePrimitives, TorusRestsOnTheFloor) {
  const Solid torus = Solid::torus(10, 2, standard);
  expectClosedSolid(torus);
  EXPECT_EQ(torus.genus(), 1);
  expectBounds(torus, {-12, -12, 0}, {12, 12, 4}, 1e-6);
  // The m-gon section has its centroid at the major radius.
  const double m = static_cast<double>(standard.segmentsForRadius(2));
  const double n = static_cast<double>(standard.segmentsForRadius(12));
  expectVolume(torus, revolvedVolume(n, polygonArea(m, 2) * 10), 1e-9);
}

TEST(SolidProfilePrimitives, CapsuleIncludesItsEndsInTheLength) {
  const Solid ball = Solid::capsule(10, 20, standard);
  expectClosedSolid(ball);
  expectBounds(ball, {-10, -10, 0}, {10, 10, 20}, 1e-9);
  EXPECT_LT(ball.volume().value, 4.0 / 3.0 * std::numbers::pi * 1000);
  EXPECT_GT(ball.volume().value, 0.98 * 4.0 / 3.0 * std::numbers::pi * 1000);

  // A longer capsule adds a 72-gon prism between the two hemispheres.
  const Solid capsule = Solid::capsule(10, 50, standard);
  expectClosedSolid(capsule);
  expectBounds(capsule, {-10, -10, 0}, {10, 10, 50}, 1e-9);
  expectVolume(capsule, ball.volume().value + polygonArea(72, 10) * 30, 1e-9);
}

}  // namespace solidProfilePrimitivesTests
}  // namespace zelto
