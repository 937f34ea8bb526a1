#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/AdapterTestSupport.hpp"

namespace zelto {
namespace convexHullsTests {

using testing::boxOf;
using testing::isClosedManifold;
using testing::readMesh;
using testing::SolidPtr;

TEST(ConvexHulls, HullOfCubeCornersAndInnerPointsIsTheCube) {
  std::vector<double> points;
  for (int i = 0; i < 8; ++i) points.insert(points.end(), {double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)});
  // Points inside and on faces must not change the hull.
  points.insert(points.end(), {0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 0.25, 1.0, 0.75, 0.1, 0.2, 0.3});
  SolidPtr hull{zb_hull_points(points.data(), static_cast<std::int32_t>(points.size() / 3))};
  ASSERT_NE(hull, nullptr);
  EXPECT_EQ(zb_status(hull.get()), 0);
  EXPECT_NEAR(zb_volume(hull.get()), 1.0, 1e-15);
  EXPECT_EQ(boxOf(hull.get()), (std::array<double, 6>{0, 0, 0, 1, 1, 1}));
  EXPECT_TRUE(isClosedManifold(readMesh(hull.get())));
  EXPECT_EQ(zb_genus(hull.get()), 0);
}

// A prism over a regular 12-gon with points on its side edges and in its caps, given in six
// orders: the hull is the same mesh each time, with the 24 corners only. The caps and the side
// rectangles are flat sides that the hull algorithm triangulates in an order of its own. (No
// points inside the slanted sides: rounded, they would lie outside.)
TEST(ConvexHulls, PointsOnSidesInAnyOrderGiveOneMeshOfCornersOnly) {
  constexpr int sides = 12;
  constexpr double radius = 5;
  constexpr double height = 3;
  std::vector<std::array<double, 3>> points;
  for (int i = 0; i < sides; ++i) {
    const double a = 2 * std::numbers::pi * i / sides;
    const double b = 2 * std::numbers::pi * (i + 1) / sides;
    const std::array<double, 2> p{radius * std::cos(a), radius * std::sin(a)};
    const std::array<double, 2> q{radius * std::cos(b), radius * std::sin(b)};
    points.push_back({p[0], p[1], 0});
    points.push_back({p[0], p[1], height});
    points.push_back({p[0], p[1], height / 2});                                         // on a side edge
    points.push_back({(p[0] + q[0]) / 4, (p[1] + q[1]) / 4, i % 2 == 0 ? 0 : height});  // in a cap
  }
  points.push_back({0, 0, 0});
  points.push_back({0, 0, height});
  std::mt19937 random(11);
  std::optional<meshlib::TriangleMesh> first;
  for (int order = 0; order < 6; ++order) {
    SCOPED_TRACE(order);
    std::shuffle(points.begin(), points.end(), random);
    std::vector<double> xyz;
    for (const auto& p : points) xyz.insert(xyz.end(), p.begin(), p.end());
    SolidPtr hull{zb_hull_points(xyz.data(), static_cast<std::int32_t>(points.size()))};
    ASSERT_NE(hull, nullptr);
    const meshlib::TriangleMesh& mesh = meshlib::resultOf(*hull).mesh;
    EXPECT_EQ(mesh.vertices.size(), 2u * sides);
    EXPECT_EQ(mesh.triangles.size(), 2 * mesh.vertices.size() - 4);  // Euler, for a closed genus-0 surface
    EXPECT_TRUE(isClosedManifold(readMesh(hull.get())));
    EXPECT_EQ(zb_genus(hull.get()), 0);
    // Twelve triangles of circumradius 5 and apex angle 30°, times the height.
    EXPECT_NEAR(zb_volume(hull.get()), sides * 0.5 * radius * radius * std::sin(2 * std::numbers::pi / sides) * height,
                1e-9);
    if (!first) {
      first = mesh;
    } else {
      EXPECT_EQ(mesh.vertices, first->vertices);
      EXPECT_EQ(mesh.triangles, first->triangles);
    }
  }
}

TEST(ConvexHulls, FourPointsGiveAnOutwardTetrahedron) {
  const double corners[] = {0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 3};
  SolidPtr hull{zb_hull_points(corners, 4)};
  EXPECT_NEAR(zb_volume(hull.get()), 4.5, 1e-12);
  EXPECT_TRUE(isClosedManifold(readMesh(hull.get())));
}

TEST(ConvexHulls, RandomPointsGiveAClosedConvexSolid) {
  std::mt19937 random(7);
  std::normal_distribution<double> gauss;
  std::vector<double> points;
  for (int i = 0; i < 2000; ++i) {
    double p[3] = {gauss(random), gauss(random), gauss(random)};
    const double length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    // Points on a sphere of radius 2: the hull's volume approaches the ball's from below.
    points.insert(points.end(), {2 * p[0] / length, 2 * p[1] / length, 2 * p[2] / length});
  }
  SolidPtr hull{zb_hull_points(points.data(), 2000)};
  EXPECT_TRUE(isClosedManifold(readMesh(hull.get())));
  const double ball = 4.0 / 3.0 * std::numbers::pi * 8;
  EXPECT_LT(zb_volume(hull.get()), ball);
  EXPECT_GT(zb_volume(hull.get()), 0.98 * ball);
}

TEST(ConvexHulls, DegeneratePointSetsGiveEmpty) {
  const std::vector<std::vector<double>> sets = {
      {},
      {0, 0, 0, 1, 0, 0, 0, 1, 0},                        // three points
      {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0.5, 0.5, 0},  // all in one plane
      {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3},               // on one line
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},               // one point four times
  };
  for (const auto& points : sets) {
    SolidPtr hull{zb_hull_points(points.data(), static_cast<std::int32_t>(points.size() / 3))};
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(zb_status(hull.get()), 0);
    EXPECT_TRUE(zb_is_empty(hull.get()));
  }
}

TEST(ConvexHulls, BadInputsAreRefusedSafely) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> withNaN = {0, 0, 0, 1, 0, 0, 0, nan, 0, 0, 0, 1};
  SolidPtr notFinite{zb_hull_points(withNaN.data(), 4)};
  EXPECT_EQ(zb_status(notFinite.get()), 1);
  EXPECT_TRUE(zb_is_empty(notFinite.get()));

  SolidPtr negativeCount{zb_hull_points(withNaN.data(), -4)};
  EXPECT_TRUE(zb_is_empty(negativeCount.get()));
  EXPECT_EQ(zb_hull_points(nullptr, 4), nullptr);
  SolidPtr nothing{zb_hull_points(nullptr, 0)};
  EXPECT_TRUE(zb_is_empty(nothing.get()));
}

TEST(ConvexHulls, HullOfSolids) {
  SolidPtr a{zb_cube(1, 1, 1, false)};
  SolidPtr b{zb_translate(a.get(), 3, 0, 0)};
  const zb_solid* both[] = {a.get(), b.get()};
  SolidPtr joined{zb_batch_hull(both, 2)};
  EXPECT_NEAR(zb_volume(joined.get()), 4.0, 1e-12);
  EXPECT_EQ(boxOf(joined.get()), (std::array<double, 6>{0, 0, 0, 4, 1, 1}));

  // The hull of a convex solid is that solid.
  SolidPtr sphere{zb_sphere(2, 24)};
  SolidPtr sphereHull{zb_hull(sphere.get())};
  EXPECT_NEAR(zb_volume(sphereHull.get()), zb_volume(sphere.get()), 1e-9);
  EXPECT_EQ(boxOf(sphereHull.get()), boxOf(sphere.get()));

  SolidPtr none{zb_batch_hull(nullptr, 0)};
  EXPECT_TRUE(zb_is_empty(none.get()));
  EXPECT_EQ(zb_batch_hull(nullptr, 2), nullptr);
  const zb_solid* withNull[] = {a.get(), nullptr};
  EXPECT_EQ(zb_batch_hull(withNull, 2), nullptr);
}

}  // namespace convexHullsTests
}  // namespace zelto
