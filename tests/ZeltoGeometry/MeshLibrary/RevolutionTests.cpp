#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/Revolution.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FlatProfile.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/MeshChecks.hpp"

namespace zelto::meshlib {
namespace revolutionTests {

using testing::FlatProfile;
using testing::rectangle;
using testing::SolidHandle;

double sinDegrees(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }

// A profile swept as `segments` flat wedges over `degrees`: each wedge of angle d holds
// sin(d) times the profile's first moment about the axis (the integral of r dA).
// For a rectangle from radius r0 to r1 and height h, that moment is (r1^2 - r0^2) h / 2.
double wedgeRing(double r0, double r1, double h, int segments, double degrees) {
  return segments * sinDegrees(degrees / segments) * (r1 * r1 - r0 * r0) * h / 2.0;
}

struct Revolved {
  FlatProfile profile;
  std::int32_t segments = 0;
  double degrees = 360.0;
  zb_solid* make() const {
    return zb_revolve(profile.points.data(), profile.counts.data(), profile.contourCount(), segments, degrees);
  }
};

struct RevolutionCase {
  const char* name;
  Revolved revolution;
  double volume;
  long euler;
};

void PrintTo(const RevolutionCase& c, std::ostream* os) { *os << c.name; }

class RevolveSolid : public ::testing::TestWithParam<RevolutionCase> {};

TEST_P(RevolveSolid, IsAClosedOutwardSolidOfTheExpectedVolume) {
  const RevolutionCase& c = GetParam();
  SolidHandle solid(c.revolution.make());
  ASSERT_NE(solid.solid, nullptr);
  const TriangleMesh& mesh = solid.mesh();
  EXPECT_TRUE(testing::isClosedManifold(mesh));
  EXPECT_EQ(testing::eulerCharacteristic(mesh), c.euler);
  EXPECT_NEAR(testing::signedVolume(mesh), c.volume, 1e-9 * c.volume);
}

const FlatProfile kTube = FlatProfile{}.add({{5, 0}, {10, 0}, {10, 20}, {5, 20}});
const FlatProfile kAcrossTheAxis = FlatProfile{}.add(rectangle(-5, 0, 10, 10));
const FlatProfile kCone = FlatProfile{}.add({{0, 0}, {5, 0}, {0, 5}});

INSTANTIATE_TEST_SUITE_P(
    Profiles, RevolveSolid,
    ::testing::Values(
        RevolutionCase{"tube", {kTube, 72, 360.0}, wedgeRing(5, 10, 20, 72, 360.0), 0},
        RevolutionCase{"quarterTube", {kTube, 18, 90.0}, wedgeRing(5, 10, 20, 18, 90.0), 2},
        RevolutionCase{"beyondAFullTurn", {kTube, 72, 500.0}, wedgeRing(5, 10, 20, 72, 360.0), 0},
        RevolutionCase{"defaultSegmentsOfAFullTurn", {kTube, 0, 360.0}, wedgeRing(5, 10, 20, 36, 360.0), 0},
        RevolutionCase{"defaultSegmentsOfAQuarterTurn", {kTube, -3, 90.0}, wedgeRing(5, 10, 20, 9, 90.0), 2},
        RevolutionCase{"profileAcrossTheAxis", {kAcrossTheAxis, 36, 360.0}, wedgeRing(0, 10, 10, 36, 360.0), 2},
        RevolutionCase{
            "halfTurnOfAProfileAcrossTheAxis", {kAcrossTheAxis, 7, 180.0}, wedgeRing(0, 10, 10, 7, 180.0), 2},
        // A right triangle with legs r and h on the axes has the moment r^2 h / 6.
        RevolutionCase{"quarterCone", {kCone, 10, 90.0}, 10 * sinDegrees(9.0) * 125.0 / 6.0, 2},
        RevolutionCase{"fullCone", {kCone, 40, 360.0}, 40 * sinDegrees(9.0) * 125.0 / 6.0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Revolve, PointsOnTheAxisAreSingleVertices) {
  SolidHandle solid(Revolved{kAcrossTheAxis, 36, 360.0}.make());
  ASSERT_NE(solid.solid, nullptr);
  int onAxis = 0;
  for (const auto& v : solid.mesh().vertices) onAxis += v[0] == 0.0 && v[1] == 0.0 ? 1 : 0;
  EXPECT_EQ(onAxis, 2);
  const auto bounds = testing::boundsOf(solid.mesh());
  EXPECT_DOUBLE_EQ(bounds.max[0], 10.0);
  EXPECT_DOUBLE_EQ(bounds.min[2], 0.0);
  EXPECT_DOUBLE_EQ(bounds.max[2], 10.0);
}

TEST(Revolve, QuarterTurnEndsOnThePositiveYAxis) {
  SolidHandle solid(Revolved{kTube, 5, 90.0}.make());
  ASSERT_NE(solid.solid, nullptr);
  const auto bounds = testing::boundsOf(solid.mesh());
  EXPECT_DOUBLE_EQ(bounds.min[0], 0.0);
  EXPECT_DOUBLE_EQ(bounds.min[1], 0.0);
  EXPECT_DOUBLE_EQ(bounds.max[0], 10.0);
  EXPECT_DOUBLE_EQ(bounds.max[1], 10.0);
}

TEST(Revolve, NothingToTurnGivesTheEmptySolid) {
  const Revolved cases[] = {
      {FlatProfile{}.add({{5, 0}, {5, 20}, {10, 20}, {10, 0}}), 12, 360.0},
      {FlatProfile{}.add(rectangle(-10, 0, -5, 20)), 12, 360.0},
      {kTube, 12, 0.0},
      {kTube, 12, -90.0},
      {FlatProfile{}, 12, 360.0},
  };
  for (const Revolved& c : cases) {
    SolidHandle solid(c.make());
    ASSERT_NE(solid.solid, nullptr);
    EXPECT_TRUE(solid.mesh().triangles.empty());
  }
  EXPECT_EQ((Revolved{kTube, 12, std::nan("")}.make()), nullptr);
}

TEST(DefaultRevolutionSegments, FollowsTheRadiusUpToTenDegreeSteps) {
  EXPECT_EQ(defaultRevolutionSegments(0.1, 360.0), 4);
  EXPECT_EQ(defaultRevolutionSegments(2.0, 360.0), 12);  // 12.57 mm of circle: 12 + 3, down to 12
  EXPECT_EQ(defaultRevolutionSegments(100.0, 360.0), 36);
  EXPECT_EQ(defaultRevolutionSegments(100.0, 90.0), 9);
  EXPECT_EQ(defaultRevolutionSegments(100.0, 1.0), 1);
}

}  // namespace revolutionTests
}  // namespace zelto::meshlib
