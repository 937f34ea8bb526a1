#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Solid.hpp"

#include "ZeltoGeometry/Support/SolidChecks.hpp"

namespace zelto {
namespace solidAdditionsTests {

using testing::errorOf;
using testing::expectBounds;
using testing::expectClosedSolid;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(SolidAdditions, ChecksRunInOrder) {
  const Solid empty = Solid::empty();
  const auto rib = [&](Point2D from, Point2D to, double thickness, double height, double baseZ) {
    (void)empty.addingRib(from, to, Millimeters(thickness), Millimeters(height), Millimeters(baseZ));
  };
  const auto gusset = [&](double facing, double size, double thickness) {
    (void)empty.addingGusset(Vector3D{}, Degrees(facing), Millimeters(size), Millimeters(thickness));
  };
  const struct {
    const char* label;
    std::function<void()> operation;
    GeometryError expected;
  } cases[] = {
      {"rib thickness first", [&] { rib({}, {}, 0.0, 0.0, nan); },
       GeometryError::invalidParameter("thickness", "doit être strictement positif (reçu 0.0 mm).")},
      {"rib height", [&] { rib({}, {}, 1.0, -2.0, nan); },
       GeometryError::invalidParameter("height", "doit être strictement positif (reçu -2.0 mm).")},
      {"rib base", [&] { rib({}, {}, 1.0, 2.0, nan); },
       GeometryError::invalidParameter("baseZ", "doit être fini (reçu nan mm).")},
      {"rib ends that coincide",
       [&] {
         rib({1.0, 2.0}, {1.0, 2.0}, 1.0, 2.0, 0.0);
       },
       GeometryError::invalidParameter("to", "les deux extrémités sont confondues.")},
      {"rib ends closer than a nanometre",
       [&] {
         rib({1.0, 2.0}, {1.0 + 1e-10, 2.0}, 1.0, 2.0, 0.0);
       },
       GeometryError::invalidParameter("to", "les deux extrémités sont confondues.")},
      {"gusset size first", [&] { gusset(nan, 0.0, 0.0); },
       GeometryError::invalidParameter("size", "doit être strictement positif (reçu 0.0 mm).")},
      {"gusset thickness", [&] { gusset(nan, 5.0, -1.0); },
       GeometryError::invalidParameter("thickness", "doit être strictement positif (reçu -1.0 mm).")},
      {"gusset facing", [&] { gusset(std::numeric_limits<double>::infinity(), 5.0, 1.0); },
       GeometryError::invalidParameter("facing", "doit être fini (reçu inf°).")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(c.operation), c.expected) << c.label;
  }
}

TEST(SolidAdditions, RibRunsAlongItsSegment) {
  // On an empty solid the rib alone is the result.
  const Solid straight = Solid::empty().addingRib({-2.0, 1.0}, {8.0, 1.0}, 2_mm, 5_mm, 1.5_mm);
  expectClosedSolid(straight);
  EXPECT_NEAR(straight.volume().value, 10.0 * 2.0 * 5.0, 1e-9);
  expectBounds(straight, Vector3D{-2, 0, 1.5}, Vector3D{8, 2, 6.5});

  // Along (3, 4): 5 mm long, its 2 mm width turned across the segment.
  const Solid slanted = Solid::empty().addingRib({0.0, 0.0}, {3.0, 4.0}, 2_mm, 1_mm, 0_mm);
  expectClosedSolid(slanted);
  EXPECT_NEAR(slanted.volume().value, 5.0 * 2.0 * 1.0, 1e-9);
  // The half-width across the segment is (−0.8, 0.6) mm.
  expectBounds(slanted, Vector3D{-0.8, -0.6, 0}, Vector3D{3.8, 4.6, 1});
  // Four fifths along the segment the rib is solid; its mirror image would miss this point.
  const Solid probe = Solid::box(0.2_mm, 0.2_mm, 1_mm).translated(2.4_mm, 3.2_mm, 0_mm);
  EXPECT_NEAR(slanted.intersection(probe).volume().value, 0.04, 1e-9);
}

TEST(SolidAdditions, RibJoinsThePart) {
  // A 20 × 10 × 2 plate and a rib across its whole top along x.
  const Solid part = Solid::box(20_mm, 10_mm, 2_mm);
  const Solid ribbed = part.addingRib({-10.0, 0.0}, {10.0, 0.0}, 1_mm, 3_mm, 2_mm);
  expectClosedSolid(ribbed);
  EXPECT_EQ(ribbed.genus(), 0);
  EXPECT_NEAR(ribbed.volume().value, 400.0 + 60.0, 1e-9);
  expectBounds(ribbed, Vector3D{-10, -5, 0}, Vector3D{10, 5, 5});
}

TEST(SolidAdditions, GussetFootRunsTowardsItsFacing) {
  const double size = 6.0, thickness = 2.0;
  const double ax = 1.0, ay = -2.0, az = 3.0;
  const struct {
    double facing;
    double x0, y0, x1, y1;
    // Half a millimetre back from the end of the foot.
    double footX, footY;
  } cases[] = {
      {0.0, ax, ay - 1.0, ax + size, ay + 1.0, ax + size - 0.5, ay},
      {90.0, ax - 1.0, ay, ax + 1.0, ay + size, ax, ay + size - 0.5},
      {180.0, ax - size, ay - 1.0, ax, ay + 1.0, ax - size + 0.5, ay},
      {-90.0, ax - 1.0, ay - size, ax + 1.0, ay, ax, ay - size + 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.facing);
    const Solid gusset =
        Solid::empty().addingGusset(Vector3D{ax, ay, az}, Degrees(c.facing), Millimeters(size), Millimeters(thickness));
    expectClosedSolid(gusset);
    EXPECT_NEAR(gusset.volume().value, thickness * size * size / 2.0, 1e-9);
    expectBounds(gusset, Vector3D{c.x0, c.y0, az}, Vector3D{c.x1, c.y1, az + size});
    // The slope comes down towards the foot's end: a 0.2 mm probe 0.4 to 0.6 mm before it finds
    // material only up to 0.6 mm above the base.
    const Solid probe = Solid::box(0.2_mm, 0.2_mm, Millimeters(size))
                            .translated(Millimeters(c.footX), Millimeters(c.footY), Millimeters(az));
    const std::optional<BoundingBox> found = gusset.intersection(probe).boundingBox();
    ASSERT_TRUE(found.has_value());
    EXPECT_NEAR(found->max.z.value, az + 0.6, 1e-9);
  }
}

TEST(SolidAdditions, GussetBracesACorner) {
  // An upright wall on the plane x = 0 above a floor; the gusset sits in their corner facing +x.
  const Solid floor = Solid::box(20_mm, 10_mm, 2_mm).translated(10_mm, 0_mm, 0_mm);
  const Solid wall = Solid::box(2_mm, 10_mm, 20_mm).translated(-1_mm, 0_mm, 0_mm);
  const Solid corner = floor.union_(wall);
  const Solid braced = corner.addingGusset(Vector3D{0.0, 0.0, 2.0}, Degrees(0.0), 8_mm, 2_mm);
  expectClosedSolid(braced);
  EXPECT_EQ(braced.genus(), 0);
  EXPECT_NEAR(braced.volume().value, corner.volume().value + 2.0 * 8.0 * 8.0 / 2.0, 1e-9);
}

}  // namespace solidAdditionsTests
}  // namespace zelto
