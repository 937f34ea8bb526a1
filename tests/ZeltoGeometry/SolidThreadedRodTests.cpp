#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoGeometry/ThreadedRod.hpp"

namespace zelto {

namespace solidThreadedRodTests {

using testing::expectBounds;
using testing::expectClosedSolid;
using testing::refusalOf;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// ISO basic profile of an M3 coarse thread.
constexpr double crest = 1.5;
const double root = crest - 0.5 * std::sqrt(3.0) / 2 * 5 / 8;

// The direction (in degrees) of the centroid of the section's area: the crest side of a thread's
// section holds more material than the root side opposite it.
double crestDirection(const Profile2D& section) {
  double x = 0;
  double y = 0;
  for (const auto& contour : section.contours) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const Point2D& a = contour[i];
      const Point2D& b = contour[(i + 1) % contour.size()];
      const double cross = a.x.value * b.y.value - b.x.value * a.y.value;
      x += (a.x.value + b.x.value) * cross;
      y += (a.y.value + b.y.value) * cross;
    }
  }
  return std::atan2(y, x) * 180 / std::numbers::pi;
}


TEST(SolidThreadedRod, M3RodLiesBetweenItsRootAndMajorCylinders) {
  const Solid rod = Solid::threadedRod(3, 0.5, 10, 0, Tessellation::standard);
  expectClosedSolid(rod);
  EXPECT_EQ(rod.genus(), 0);
  // The crest is reached only at the profile's points: within the sagitta of 48 points.
  const double sagitta = crest * (1 - std::cos(std::numbers::pi / 48));
  expectBounds(rod, {-crest, -crest, 0}, {crest, crest, 10}, sagitta);

  const double volume = rod.volume().value;
  EXPECT_GT(volume, std::numbers::pi * root * root * 10);
  EXPECT_LT(volume, std::numbers::pi * crest * crest * 10);
  // Turning a section about the axis keeps its area: the rod holds nearly its cross-section's area
  // over its length, a little less where the straight walls cut across the 15° turn between
  // sections.
  const ThreadedRod layout = ThreadedRod::layout(3, 0.5, 10, 0, Tessellation::standard);
  const double prism = layout.crossSection.signedArea().value * 10;
  EXPECT_LT(volume, prism);
  EXPECT_GT(volume, prism * 0.99);
}

TEST(SolidThreadedRod, ThreadIsRightHanded) {
  const Solid rod = Solid::threadedRod(3, 0.5, 2, 0, Tessellation::standard);
  // The crest at angle α lies at the heights α·pitch/2π: a quarter pitch up, it has turned by a
  // quarter turn counter-clockwise (a left-hand thread would have turned the other way).
  const struct {
    double z;
    double direction;
  } cases[] = {{0.5 + 0.125, 90}, {0.5 + 0.25, 180}, {1.0 + 0.375, -90}};
  // Slightly above the heights, off the layers of sections (0.72° of turn per 0.001 mm).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    const double direction = crestDirection(rod.section(c.z + 0.001));
    EXPECT_NEAR(std::remainder(direction - c.direction, 360.0), 0.0, 10.0);
  }
}

TEST(SolidThreadedRod, RadialOffsetWidensTheRod) {
  const Solid widened = Solid::threadedRod(3, 0.5, 1, 0.2, Tessellation::standard);
  expectClosedSolid(widened);
  expectBounds(widened, {-1.7, -1.7, 0}, {1.7, 1.7, 1}, 1.7 * (1 - std::cos(std::numbers::pi / 48)));
  // One division for a rod far shorter than its pitch.
  expectClosedSolid(Solid::threadedRod(3, 1, 0.01, 0, Tessellation::standard));
}

TEST(SolidThreadedRod, Refusals) {
  const struct {
    std::function<void()> build;
    const char* refusal;
  } cases[] = {
      {[] { Solid::threadedRod(0, 0.5, 10, 0, Tessellation::standard); },
       "diameter: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::threadedRod(3, 0.5, 0, 0, Tessellation::standard); },
       "length: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::threadedRod(3, 0.5, 10, nan, Tessellation::standard); },
       "radialOffset: doit être fini (reçu nan mm)."},
      {[] { Solid::threadedRod(2, 3, 10, 0, Tessellation::standard); }, "pitch: trop grand pour ce diamètre."},
      {[] { Solid::threadedRod(3, 0.5, 10, -1.3, Tessellation::standard); }, "pitch: trop grand pour ce diamètre."},
      {[] { Solid::threadedRod(3, 1e-300, 1e300, 0, Tessellation::standard); },
       "length: trop de sections pour être construit."},
      {[] { Solid::threadedRod(3, 0.5, 5e5, 0, Tessellation::standard); },
       "length: trop de sections pour être construit."},
  };
  for (const auto& testCase : cases) EXPECT_EQ(refusalOf(testCase.build), testCase.refusal);
}

}  // namespace solidThreadedRodTests
}  // namespace zelto
