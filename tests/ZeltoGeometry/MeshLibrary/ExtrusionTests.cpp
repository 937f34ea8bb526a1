#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FlatProfile.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/MeshChecks.hpp"

namespace zelto::meshlib {
namespace extrusionTests {

using testing::circle;
using testing::FlatProfile;
using testing::rectangle;
using testing::SolidHandle;

struct Extruded {
  FlatProfile profile;
  std::int32_t divisions = 0;
  double height = 1.0;
  double twist = 0.0;
  double scaleX = 1.0;
  double scaleY = 1.0;

  zb_solid* make() const {
    return zb_extrude(profile.points.data(), profile.counts.data(), profile.contourCount(), divisions, height, twist,
                      scaleX, scaleY);
  }
};

struct ExtrusionCase {
  const char* name;
  Extruded extrusion;
  double volume;
  double tolerance;
  long euler;  // 2 for a sphere-like solid, 0 for one through-hole
};

void PrintTo(const ExtrusionCase& c, std::ostream* os) { *os << c.name; }

class ExtrudeSolid : public ::testing::TestWithParam<ExtrusionCase> {};

TEST_P(ExtrudeSolid, IsAClosedOutwardSolidOfTheExpectedVolume) {
  const ExtrusionCase& c = GetParam();
  SolidHandle solid(c.extrusion.make());
  ASSERT_NE(solid.solid, nullptr);
  EXPECT_EQ(resultOf(*solid.solid).status, 0);
  const TriangleMesh& mesh = solid.mesh();
  EXPECT_TRUE(testing::isClosedManifold(mesh));
  EXPECT_EQ(testing::eulerCharacteristic(mesh), c.euler);
  EXPECT_NEAR(testing::signedVolume(mesh), c.volume, c.tolerance);
  const auto bounds = testing::boundsOf(mesh);
  EXPECT_DOUBLE_EQ(bounds.min[2], 0.0);
  EXPECT_DOUBLE_EQ(bounds.max[2], c.extrusion.height);
}

// Volume under a linear top scale s of a region of area a: h a (1 + s + s^2) / 3.
double frustum(double area, double height, double scale) { return height * area * (1 + scale + scale * scale) / 3; }

const double kCircleArea = testing::signedArea(circle(0, 0, 10, 64));

INSTANTIATE_TEST_SUITE_P(
    Profiles, ExtrudeSolid,
    ::testing::Values(ExtrusionCase{"square", {FlatProfile{}.add(rectangle(0, 0, 10, 10)), 0, 5.0}, 500.0, 1e-9, 2},
                      ExtrusionCase{
                          "squareWithHole",
                          {FlatProfile{}.add(rectangle(0, 0, 10, 10)).add(rectangle(3, 3, 7, 7, true)), 3, 2.0},
                          168.0,
                          1e-9,
                          0},
                      ExtrusionCase{"scaledWithoutTwist",
                                    {FlatProfile{}.add(rectangle(-5, -5, 5, 5)), 4, 6.0, 0.0, 0.5, 0.5},
                                    frustum(100.0, 6.0, 0.5),
                                    1e-9,
                                    2},
                      ExtrusionCase{"toAnApex",
                                    {FlatProfile{}.add(rectangle(-5, -5, 5, 5)), 0, 6.0, 0.0, 0.0, 0.0},
                                    frustum(100.0, 6.0, 0.0),
                                    1e-9,
                                    2},
                      ExtrusionCase{"negativeScaleIsAnApex",
                                    {FlatProfile{}.add(rectangle(-5, -5, 5, 5)), 2, 6.0, 0.0, -1.0, -2.0},
                                    frustum(100.0, 6.0, 0.0),
                                    1e-9,
                                    2},
                      // Turning keeps each layer's area; only the ruled walls between layers bulge, by an
                      // amount that shrinks with the division count.
                      ExtrusionCase{"twistedAndScaledCircle",
                                    {FlatProfile{}.add(circle(0, 0, 10, 64)), 128, 20.0, 90.0, 0.6, 0.6},
                                    frustum(kCircleArea, 20.0, 0.6),
                                    0.0005 * frustum(kCircleArea, 20.0, 0.6),
                                    2},
                      ExtrusionCase{"twistedAndScaledSquare",
                                    {FlatProfile{}.add(rectangle(-5, -5, 5, 5)), 512, 10.0, 120.0, 0.5, 0.5},
                                    frustum(100.0, 10.0, 0.5),
                                    0.002 * frustum(100.0, 10.0, 0.5),
                                    2},
                      ExtrusionCase{"overlappingContoursUnite",
                                    {FlatProfile{}.add(rectangle(0, 0, 2, 2)).add(rectangle(1, 1, 3, 3)), 0, 1.0},
                                    7.0,
                                    1e-9,
                                    2},
                      // Two blocks sharing only a vertical edge.
                      ExtrusionCase{"cornersTouching",
                                    {FlatProfile{}.add(rectangle(0, 0, 1, 1)).add(rectangle(1, 1, 2, 2)), 2, 1.0},
                                    2.0,
                                    1e-9,
                                    4},
                      // A hole whose corner lies on the outline's edge, and a spur whose corner lies on another's.
                      ExtrusionCase{"holeTouchingTheOutline",
                                    {FlatProfile{}.add(rectangle(0, 0, 10, 10)).add({{0, 5}, {5, 7}, {5, 3}}), 1, 2.0},
                                    180.0,
                                    1e-9,
                                    2},
                      ExtrusionCase{"cornerOnAnEdge",
                                    {FlatProfile{}.add(rectangle(0, 0, 1, 1)).add({{1, 0.5}, {2, 0}, {2, 1}}), 0, 1.0},
                                    1.5,
                                    1e-9,
                                    4},
                      ExtrusionCase{"crossingContourFillsItsPositiveLoop",
                                    {FlatProfile{}.add({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), 0, 1.0},
                                    1.0,
                                    1e-9,
                                    2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Extrude, TopIsTurnedCounterClockwiseAndScaled) {
  Extruded turned{FlatProfile{}.add(rectangle(0, 0, 4, 1)), 0, 1.0, 90.0, 1.0, 3.0};
  SolidHandle solid(turned.make());
  ASSERT_NE(solid.solid, nullptr);
  // The top corner (4, 0) turns to (0, 4), then its y is scaled by 3.
  bool found = false;
  for (const auto& v : solid.mesh().vertices) found = found || (v[0] == 0.0 && v[1] == 12.0 && v[2] == 1.0);
  EXPECT_TRUE(found);
}

TEST(Extrude, NothingToFillGivesTheEmptySolid) {
  const Extruded cases[] = {
      {FlatProfile{}.add(rectangle(0, 0, 10, 10, true)), 0, 5.0},
      {FlatProfile{}.add(rectangle(0, 0, 10, 10)), 0, 0.0},
      {FlatProfile{}.add(rectangle(0, 0, 10, 10)), 0, -3.0},
      {FlatProfile{}, 0, 5.0},
      {FlatProfile{}.add({{0, 0}, {1, 1}}), 0, 5.0},
  };
  for (const Extruded& c : cases) {
    SolidHandle solid(c.make());
    ASSERT_NE(solid.solid, nullptr);
    EXPECT_EQ(resultOf(*solid.solid).status, 0);
    EXPECT_TRUE(solid.mesh().triangles.empty());
  }
}

TEST(Extrude, NonFiniteParametersFail) {
  const FlatProfile square = FlatProfile{}.add(rectangle(0, 0, 1, 1));
  const double nan = std::nan("");
  EXPECT_EQ((Extruded{square, 0, nan}.make()), nullptr);
  EXPECT_EQ((Extruded{square, 0, 1.0, INFINITY}.make()), nullptr);
  EXPECT_EQ((Extruded{square, 0, 1.0, 0.0, nan}.make()), nullptr);
  EXPECT_EQ((Extruded{FlatProfile{}.add({{0, 0}, {1, 0}, {nan, 1}}), 0, 1.0}.make()), nullptr);
}

TEST(Extrude, KeepsTheProfilePointsExactly) {
  Extruded triangle{FlatProfile{}.add({{0.1, 0.2}, {3.3, 0.7}, {1.9, 2.45}}), 0, 1.5};
  SolidHandle solid(triangle.make());
  ASSERT_NE(solid.solid, nullptr);
  bool found = false;
  for (const auto& v : solid.mesh().vertices) found = found || (v[0] == 3.3 && v[1] == 0.7 && v[2] == 0.0);
  EXPECT_TRUE(found);
}

}  // namespace extrusionTests
}  // namespace zelto::meshlib
