#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "ZeltoGeometry/MeshLibrary/Support/AdapterTestSupport.hpp"

namespace zelto {
namespace primitiveSolidsTests {

using testing::boxOf;
using testing::isClosedManifold;
using testing::readMesh;
using testing::SolidPtr;

constexpr double pi = std::numbers::pi;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

void expectClosedSolid(const zb_solid* solid) {
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(zb_status(solid), 0);
  EXPECT_FALSE(zb_is_empty(solid));
  EXPECT_TRUE(isClosedManifold(readMesh(solid)));
  EXPECT_EQ(zb_genus(solid), 0);
}

void expectEmpty(const zb_solid* solid, std::int32_t status = 0) {
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(zb_status(solid), status);
  EXPECT_TRUE(zb_is_empty(solid));
  EXPECT_EQ(zb_triangle_count(solid), 0u);
  EXPECT_EQ(zb_volume(solid), 0.0);
}

TEST(PrimitiveSolids, EmptySolidHasNothing) {
  SolidPtr empty{zb_empty()};
  expectEmpty(empty.get());
  EXPECT_EQ(boxOf(empty.get()), (std::array<double, 6>{}));
  EXPECT_EQ(readMesh(empty.get()).vertexCount(), 0u);
}

TEST(PrimitiveSolids, CubeIsExact) {
  SolidPtr cube{zb_cube(2, 3, 4, false)};
  expectClosedSolid(cube.get());
  EXPECT_EQ(zb_volume(cube.get()), 24.0);
  EXPECT_EQ(zb_surface_area(cube.get()), 2 * (6.0 + 8.0 + 12.0));
  EXPECT_EQ(zb_triangle_count(cube.get()), 12u);
  EXPECT_EQ(boxOf(cube.get()), (std::array<double, 6>{0, 0, 0, 2, 3, 4}));

  SolidPtr centred{zb_cube(2, 3, 4, true)};
  expectClosedSolid(centred.get());
  EXPECT_EQ(zb_volume(centred.get()), 24.0);
  EXPECT_EQ(boxOf(centred.get()), (std::array<double, 6>{-1, -1.5, -2, 1, 1.5, 2}));
}

TEST(PrimitiveSolids, DegenerateCubesAreEmpty) {
  const std::array<double, 3> sizes[] = {{0, 1, 1}, {1, -1, 1}, {1, 1, 0}, {-2, -2, -2}, {nan, 1, 1}};
  for (const auto& s : sizes) {
    SolidPtr cube{zb_cube(s[0], s[1], s[2], false)};
    expectEmpty(cube.get(), std::isnan(s[0]) ? 1 : 0);
  }
  SolidPtr infinite{zb_cube(inf, 1, 1, false)};
  expectEmpty(infinite.get(), 1);
}

TEST(PrimitiveSolids, CylinderIsThePolygonPrism) {
  for (std::int32_t n : {3, 4, 7, 32, 100}) {
    const double r = 2.5, h = 4.0;
    SolidPtr cylinder{zb_cylinder(h, r, r, n, false)};
    SCOPED_TRACE(n);
    expectClosedSolid(cylinder.get());
    const double expected = n / 2.0 * r * r * std::sin(2 * pi / n) * h;
    EXPECT_NEAR(zb_volume(cylinder.get()), expected, 1e-12 * expected);
    const auto mesh = readMesh(cylinder.get());
    EXPECT_EQ(mesh.vertexCount(), 2u * n);
    // The first vertex of each ring lies on +x.
    EXPECT_EQ(mesh.vertices[0], static_cast<float>(r));
    EXPECT_EQ(mesh.vertices[1], 0.0f);
    const auto box = boxOf(cylinder.get());
    EXPECT_EQ(box[2], 0.0);
    EXPECT_EQ(box[5], h);
    EXPECT_EQ(box[3], r);
  }
}

TEST(PrimitiveSolids, CentredCylinderStraddlesTheOrigin) {
  SolidPtr cylinder{zb_cylinder(6, 1, 1, 4, true)};
  expectClosedSolid(cylinder.get());
  // Four segments from +x: a square with its corners on the axes, exactly.
  EXPECT_EQ(boxOf(cylinder.get()), (std::array<double, 6>{-1, -1, -3, 1, 1, 3}));
  EXPECT_NEAR(zb_volume(cylinder.get()), 2.0 * 6, 1e-12);
}

TEST(PrimitiveSolids, FrustumsAndConesMatchThePyramidFormulas) {
  struct Case {
    double low, high;
    std::size_t vertices;
  };
  const Case cases[] = {{3, 1, 24}, {1, 3, 24}, {2, 0, 13}, {0, 2, 13}};
  const std::int32_t n = 12;
  const double h = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.low);
    SolidPtr solid{zb_cylinder(h, c.low, c.high, n, false)};
    expectClosedSolid(solid.get());
    const double a1 = n / 2.0 * c.low * c.low * std::sin(2 * pi / n);
    const double a2 = n / 2.0 * c.high * c.high * std::sin(2 * pi / n);
    const double expected = h / 3 * (a1 + a2 + std::sqrt(a1 * a2));
    EXPECT_NEAR(zb_volume(solid.get()), expected, 1e-12 * expected);
    EXPECT_EQ(readMesh(solid.get()).vertexCount(), c.vertices);
  }
}

TEST(PrimitiveSolids, ConeEndsInOneApex) {
  SolidPtr cone{zb_cylinder(10, 4, 0, 16, false)};
  const auto mesh = readMesh(cone.get());
  std::size_t atTop = 0;
  for (std::size_t i = 0; i < mesh.vertexCount(); ++i) atTop += mesh.vertices[3 * i + 2] == 10.0f;
  EXPECT_EQ(atTop, 1u);
  const auto box = boxOf(cone.get());
  EXPECT_EQ(box[5], 10.0);
}

TEST(PrimitiveSolids, DegenerateCylindersAreEmpty) {
  struct Case {
    double height, low, high;
    std::int32_t segments;
  };
  const Case cases[] = {{1, 0, 0, 8},  {0, 1, 1, 8}, {-1, 1, 1, 8}, {1, -1, 1, 8},
                        {1, 1, -1, 8}, {1, 1, 1, 2}, {1, 1, 1, 0},  {1, 1, 1, -5}};
  for (const Case& c : cases) {
    SolidPtr cylinder{zb_cylinder(c.height, c.low, c.high, c.segments, false)};
    expectEmpty(cylinder.get());
  }
  SolidPtr notFinite{zb_cylinder(nan, 1, 1, 8, false)};
  expectEmpty(notFinite.get(), 1);
}

TEST(PrimitiveSolids, AbsurdSegmentCountsAreRefusedAsTooLarge) {
  SolidPtr cylinder{zb_cylinder(1, 1, 1, std::numeric_limits<std::int32_t>::max(), false)};
  expectEmpty(cylinder.get(), 12);
  SolidPtr sphere{zb_sphere(1, 1 << 20)};
  expectEmpty(sphere.get(), 12);
}

TEST(PrimitiveSolids, SphereHasExactPolesAndEquator) {
  for (std::int32_t n : {3, 4, 24, 30}) {
    SCOPED_TRACE(n);
    const double r = 3;
    SolidPtr sphere{zb_sphere(r, n)};
    expectClosedSolid(sphere.get());
    const auto box = boxOf(sphere.get());
    EXPECT_EQ(box[2], -r);
    EXPECT_EQ(box[5], r);
    EXPECT_EQ(box[3], r);
    const auto mesh = readMesh(sphere.get());
    std::int32_t onEquator = 0;
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) onEquator += mesh.vertices[3 * i + 2] == 0.0f;
    EXPECT_EQ(onEquator, n);
  }
}

TEST(PrimitiveSolids, SphereVolumeConvergesFromInside) {
  const double r = 2;
  const double exact = 4.0 / 3.0 * pi * r * r * r;
  double previousError = exact;
  for (std::int32_t n : {8, 16, 32, 64, 128, 256}) {
    SolidPtr sphere{zb_sphere(r, n)};
    const double error = exact - zb_volume(sphere.get());
    EXPECT_GT(error, 0.0) << n;
    EXPECT_LT(error, previousError / 3.0) << n;
    previousError = error;
  }
  EXPECT_LT(previousError / exact, 3e-4);
}

TEST(PrimitiveSolids, SphereDefaultsAndRefusals) {
  SolidPtr byDefault{zb_sphere(1, 0)};
  expectClosedSolid(byDefault.get());
  SolidPtr negativeCount{zb_sphere(1, -3)};
  EXPECT_EQ(zb_triangle_count(negativeCount.get()), zb_triangle_count(byDefault.get()));
  SolidPtr tiny{zb_sphere(1, 1)};
  expectClosedSolid(tiny.get());
  for (double radius : {0.0, -1.0}) {
    SolidPtr sphere{zb_sphere(radius, 16)};
    expectEmpty(sphere.get());
  }
  SolidPtr infinite{zb_sphere(inf, 16)};
  expectEmpty(infinite.get(), 1);
}

TEST(PrimitiveSolids, TetrahedronIsOutward) {
  SolidPtr tetrahedron{zb_tetrahedron()};
  expectClosedSolid(tetrahedron.get());
  EXPECT_DOUBLE_EQ(zb_volume(tetrahedron.get()), 8.0 / 3.0);
  EXPECT_EQ(boxOf(tetrahedron.get()), (std::array<double, 6>{-1, -1, -1, 1, 1, 1}));
}

}  // namespace primitiveSolidsTests
}  // namespace zelto
