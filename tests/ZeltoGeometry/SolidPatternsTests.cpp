#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/Solid.hpp"

#include "ZeltoGeometry/Support/SolidChecks.hpp"

namespace zelto {
namespace solidPatternsTests {

using testing::errorOf;
using testing::expectBounds;
using testing::expectClosedSolid;

// An axis-aligned box between two corners, made by the mesh library directly so that the
// patterns are checked independently of the primitives.
Solid boxBetween(double x0, double y0, double z0, double x1, double y1, double z1) {
  return Solid(std::make_shared<const ManifoldHandle>(zb_cube(x1 - x0, y1 - y0, z1 - z0, false)))
      .translated(Millimeters(x0), Millimeters(y0), Millimeters(z0));
}

// The volume of the part of `solid` inside a 2 mm cube centred on (x, y) around z = 0.5: one
// 1 mm cube copy placed there gives exactly 1.
double volumeNear(const Solid& solid, double x, double y) {
  return solid.intersection(boxBetween(x - 1.0, y - 1.0, -0.5, x + 1.0, y + 1.0, 1.5)).volume().value;
}

TEST(SolidPatterns, CountsBelowOneAndNonsenseAnglesFailInOrder) {
  const Solid cube = boxBetween(0, 0, 0, 1, 1, 1);
  const struct {
    const char* label;
    std::function<void()> operation;
    GeometryError expected;
  } cases[] = {
      {"linear count 0",
       [&] {
         (void)cube.linearPattern(0, Vector3D{1.0, 0.0, 0.0});
       },
       GeometryError::invalidParameter("count", "doit valoir au moins 1 (reçu 0).")},
      {"grid columns before rows", [&] { (void)cube.gridPattern(0, 0, Millimeters(1.0), Millimeters(1.0)); },
       GeometryError::invalidParameter("columns", "doit valoir au moins 1 (reçu 0).")},
      {"grid rows", [&] { (void)cube.gridPattern(2, -3, Millimeters(1.0), Millimeters(1.0)); },
       GeometryError::invalidParameter("rows", "doit valoir au moins 1 (reçu -3).")},
      {"circular count before angle", [&] { (void)cube.circularPattern(0, Point2D{}, Degrees(0.0)); },
       GeometryError::invalidParameter("count", "doit valoir au moins 1 (reçu 0).")},
      {"circular angle 0", [&] { (void)cube.circularPattern(4, Point2D{}, Degrees(0.0)); },
       GeometryError::invalidParameter("totalAngle", "doit être compris entre 0 (exclu) et 360°.")},
      {"circular angle above a turn", [&] { (void)cube.circularPattern(4, Point2D{}, Degrees(360.5)); },
       GeometryError::invalidParameter("totalAngle", "doit être compris entre 0 (exclu) et 360°.")},
      {"circular negative angle", [&] { (void)cube.circularPattern(1, Point2D{}, Degrees(-90.0)); },
       GeometryError::invalidParameter("totalAngle", "doit être compris entre 0 (exclu) et 360°.")},
      {"circular angle not a number",
       [&] { (void)cube.circularPattern(2, Point2D{}, Degrees(std::numeric_limits<double>::quiet_NaN())); },
       GeometryError::invalidParameter("totalAngle", "doit être compris entre 0 (exclu) et 360°.")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(c.operation), c.expected) << c.label;
  }
}

TEST(SolidPatterns, TooManyCopiesAreRefusedBeforeAnythingIsBuilt) {
  const Solid cube = boxBetween(0, 0, 0, 1, 1, 1);
  const std::string reason = "le motif ne peut compter plus de 10000 copies.";
  constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(errorOf([&] {
              (void)cube.linearPattern(10'001, Vector3D{1.0, 0.0, 0.0});
            }),
            GeometryError::invalidParameter("count", reason));
  EXPECT_EQ(errorOf([&] { (void)cube.circularPattern(huge, Point2D{}, Degrees(360.0)); }),
            GeometryError::invalidParameter("count", reason));
  EXPECT_EQ(errorOf([&] { (void)cube.gridPattern(101, 100, Millimeters(1.0), Millimeters(1.0)); }),
            GeometryError::invalidParameter("rows", reason));
  // The product would overflow 64 bits.
  EXPECT_EQ(errorOf([&] { (void)cube.gridPattern(huge, huge, Millimeters(1.0), Millimeters(1.0)); }),
            GeometryError::invalidParameter("rows", reason));
}

TEST(SolidPatterns, PatternsOfAnEmptySolidAreEmpty) {
  const Solid empty = Solid::empty();
  EXPECT_TRUE(empty.linearPattern(3, Vector3D{1.0, 2.0, 3.0}).isEmpty());
  EXPECT_TRUE(empty.gridPattern(2, 3, Millimeters(1.0), Millimeters(1.0)).isEmpty());
  EXPECT_TRUE(empty.circularPattern(5, Point2D{1.0, 1.0}, Degrees(360.0)).isEmpty());
}

TEST(SolidPatterns, ASingleCopyIsTheReceiver) {
  const Solid cube = boxBetween(2, 3, 4, 3, 5, 7);
  const struct {
    const char* label;
    Solid pattern;
  } cases[] = {
      {"linear", cube.linearPattern(1, Vector3D{9.0, 9.0, 9.0})},
      {"grid", cube.gridPattern(1, 1, Millimeters(9.0), Millimeters(9.0))},
      {"circular over a turn", cube.circularPattern(1, Point2D{-4.0, 1.0}, Degrees(360.0))},
      {"circular over an arc", cube.circularPattern(1, Point2D{-4.0, 1.0}, Degrees(37.0))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_DOUBLE_EQ(c.pattern.volume().value, 6.0);
    expectBounds(c.pattern, Vector3D{2, 3, 4}, Vector3D{3, 5, 7});
  }
}

TEST(SolidPatterns, LinearCopiesStepAlongTheSpacing) {
  const Solid cube = boxBetween(0, 0, 0, 1, 1, 1);
  const Solid apart = cube.linearPattern(4, Vector3D{2.0, -3.0, 0.5});
  expectClosedSolid(apart);
  EXPECT_NEAR(apart.volume().value, 4.0, 1e-9);
  expectBounds(apart, Vector3D{0, -9, 0}, Vector3D{7, 1, 2.5});

  // Overlapping copies merge into one bar.
  const Solid bar = cube.linearPattern(5, Vector3D{0.5, 0.0, 0.0});
  expectClosedSolid(bar);
  EXPECT_NEAR(bar.volume().value, 3.0, 1e-9);
  EXPECT_EQ(bar.genus(), 0);
  expectBounds(bar, Vector3D{0, 0, 0}, Vector3D{3, 1, 1});
}

TEST(SolidPatterns, GridCopiesFillRowsAndColumnsWithAnySpacing) {
  const Solid cube = boxBetween(-0.5, -0.5, 0, 0.5, 0.5, 1);
  const Solid grid = cube.gridPattern(3, 2, Millimeters(4.0), Millimeters(-5.0));
  expectClosedSolid(grid);
  EXPECT_NEAR(grid.volume().value, 6.0, 1e-9);
  expectBounds(grid, Vector3D{-0.5, -5.5, 0}, Vector3D{8.5, 0.5, 1});
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_NEAR(volumeNear(grid, 4.0 * column, -5.0 * row), 1.0, 1e-9) << row << ", " << column;
    }
  }

  // Zero spacings stack every copy on the receiver.
  const Solid stacked = cube.gridPattern(4, 4, Millimeters(0.0), Millimeters(0.0));
  EXPECT_NEAR(stacked.volume().value, 1.0, 1e-9);
}

TEST(SolidPatterns, TenByTenGridOfCylinders) {
  constexpr int segments = 32;
  const double radius = 2.0;
  const double height = 5.0;
  const Solid cylinder(std::make_shared<const ManifoldHandle>(zb_cylinder(height, radius, radius, segments, false)));
  const Solid grid = cylinder.gridPattern(10, 10, Millimeters(6.0), Millimeters(6.0));
  expectClosedSolid(grid);
  const double prism = segments / 2.0 * radius * radius * std::sin(2.0 * std::numbers::pi / segments) * height;
  EXPECT_NEAR(grid.volume().value, 100.0 * prism, 1e-6 * prism);
  // 100 separate bodies: genus 1 − 100.
  EXPECT_EQ(grid.genus(), -99);
  expectBounds(grid, Vector3D{-2, -2, 0}, Vector3D{56, 56, 5});
}

TEST(SolidPatterns, CircularCopiesSitAtTheirAngles) {
  // A 1 mm cube centred 10 mm from the axis through (3, -2), on the +x side.
  const double cx = 3.0, cy = -2.0, radius = 10.0;
  const Solid cube = boxBetween(cx + radius - 0.5, cy - 0.5, 0, cx + radius + 0.5, cy + 0.5, 1);
  const struct {
    std::int64_t count;
    double totalAngle;
    std::vector<double> angles;
  } cases[] = {
      {4, 360.0, {0.0, 90.0, 180.0, 270.0}},
      {3, 180.0, {0.0, 90.0, 180.0}},
      {3, 360.0, {0.0, 120.0, 240.0}},
      {2, 90.0, {0.0, 90.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " over " + std::to_string(c.totalAngle));
    const Solid pattern = cube.circularPattern(c.count, Point2D{cx, cy}, Degrees(c.totalAngle));
    expectClosedSolid(pattern);
    EXPECT_NEAR(pattern.volume().value, static_cast<double>(c.count), 1e-9);
    for (const double angle : c.angles) {
      const double radians = angle * std::numbers::pi / 180.0;
      EXPECT_NEAR(volumeNear(pattern, cx + radius * std::cos(radians), cy + radius * std::sin(radians)), 1.0, 1e-6)
          << angle;
    }
  }
  // Nothing below the centre for a half turn: the arc ends on its last copy at 180°.
  const Solid half = cube.circularPattern(3, Point2D{cx, cy}, Degrees(180.0));
  EXPECT_NEAR(half.boundingBox()->min.y.value, cy - 0.5, 1e-9);
}

TEST(SolidPatterns, FourBarsAroundAPointCloseIntoAFrame) {
  // A 10 × 2 bar on y = 3 … 5, turned four times about the origin: a square frame 10 mm outside
  // and 6 mm inside, one body with one hole.
  const Solid bar = boxBetween(-5, 3, 0, 5, 5, 2);
  const Solid frame = bar.circularPattern(4, Point2D{}, Degrees(360.0));
  expectClosedSolid(frame);
  EXPECT_NEAR(frame.volume().value, (100.0 - 36.0) * 2.0, 1e-6);
  EXPECT_EQ(frame.genus(), 1);
  expectBounds(frame, Vector3D{-5, -5, 0}, Vector3D{5, 5, 2});
}

}  // namespace solidPatternsTests
}  // namespace zelto
