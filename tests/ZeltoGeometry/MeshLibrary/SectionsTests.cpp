#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FlatProfile.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/MeshChecks.hpp"

namespace zelto::meshlib {
namespace sectionsTests {

using testing::FlatProfile;
using testing::PolygonsHandle;
using testing::rectangle;
using testing::Ring;
using testing::SolidHandle;

zb_solid* extrude(const FlatProfile& profile, double height, std::int32_t divisions = 0) {
  return zb_extrude(profile.points.data(), profile.counts.data(), profile.contourCount(), divisions, height, 0.0, 1.0,
                    1.0);
}

zb_solid* revolve(const FlatProfile& profile, std::int32_t segments) {
  return zb_revolve(profile.points.data(), profile.counts.data(), profile.contourCount(), segments, 360.0);
}

// Area of a regular polygon of `count` corners on a circle of `radius`.
double regularPolygonArea(double radius, int count) {
  return count * radius * radius * std::sin(2.0 * std::numbers::pi / count) / 2.0;
}

std::vector<double> areasOf(const std::vector<Ring>& rings) {
  std::vector<double> areas;
  for (const Ring& ring : rings) areas.push_back(testing::signedArea(ring));
  std::sort(areas.begin(), areas.end());
  return areas;
}

TEST(Slice, BoxAtMidHeightGivesItsRectangle) {
  SolidHandle box(extrude(FlatProfile{}.add(rectangle(0, 0, 10, 20)), 30.0));
  PolygonsHandle section(zb_slice(box.solid, 15.0));
  ASSERT_NE(section.polygons, nullptr);
  const auto rings = testing::contoursOf(section.polygons);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_NEAR(testing::signedArea(rings[0]), 200.0, 1e-9);
  for (const auto& p : rings[0]) {
    EXPECT_TRUE(p[0] == 0.0 || p[0] == 10.0 || p[1] == 0.0 || p[1] == 20.0) << p[0] << ", " << p[1];
  }
}

TEST(Slice, HolesRunClockwise) {
  const FlatProfile frame = FlatProfile{}.add(rectangle(0, 0, 10, 10)).add(rectangle(3, 3, 7, 7, true));
  // Divisions put a layer of vertices exactly in the cutting plane.
  for (std::int32_t divisions : {0, 1}) {
    SolidHandle solid(extrude(frame, 4.0, divisions));
    PolygonsHandle section(zb_slice(solid.solid, 2.0));
    ASSERT_NE(section.polygons, nullptr);
    const auto areas = areasOf(testing::contoursOf(section.polygons));
    ASSERT_EQ(areas.size(), 2u) << "divisions " << divisions;
    EXPECT_NEAR(areas[0], -16.0, 1e-9);
    EXPECT_NEAR(areas[1], 100.0, 1e-9);
  }
}

TEST(Slice, TubeGivesTwoRings) {
  SolidHandle tube(revolve(FlatProfile{}.add({{5, 0}, {10, 0}, {10, 20}, {5, 20}}), 72));
  PolygonsHandle section(zb_slice(tube.solid, 7.5));
  const auto areas = areasOf(testing::contoursOf(section.polygons));
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], -regularPolygonArea(5, 72), 1e-6);
  EXPECT_NEAR(areas[1], regularPolygonArea(10, 72), 1e-6);
}

TEST(Slice, AboveOrBelowTheSolidIsEmpty) {
  SolidHandle box(extrude(FlatProfile{}.add(rectangle(0, 0, 10, 20)), 30.0));
  for (double height : {-1.0, 31.0}) {
    PolygonsHandle section(zb_slice(box.solid, height));
    ASSERT_NE(section.polygons, nullptr);
    EXPECT_EQ(zb_polygons_contour_count(section.polygons), 0);
  }
  SolidHandle empty(extrude(FlatProfile{}, 1.0));
  PolygonsHandle nothing(zb_slice(empty.solid, 0.5));
  ASSERT_NE(nothing.polygons, nullptr);
  EXPECT_EQ(zb_polygons_contour_count(nothing.polygons), 0);
  EXPECT_EQ(zb_slice(nullptr, 0.0), nullptr);
  EXPECT_EQ(zb_slice(box.solid, std::nan("")), nullptr);
}

// A sphere of radius 10 turned from a half circle whose corners include the equator point.
FlatProfile halfCircle(double radius, int steps) {
  FlatProfile profile;
  std::vector<std::array<double, 2>> points;
  for (int i = 0; i <= steps; ++i) {
    const double angle = -std::numbers::pi / 2 + std::numbers::pi * i / steps;
    points.push_back({i == 0 || i == steps ? 0.0 : radius * std::cos(angle), radius * std::sin(angle)});
  }
  return profile.add(points);
}

TEST(Project, SphereGivesItsEquator) {
  SolidHandle sphere(revolve(halfCircle(10.0, 18), 48));
  ASSERT_TRUE(testing::isClosedManifold(sphere.mesh()));
  PolygonsHandle outline(zb_project(sphere.solid));
  ASSERT_NE(outline.polygons, nullptr);
  const auto rings = testing::contoursOf(outline.polygons);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_NEAR(testing::signedArea(rings[0]), regularPolygonArea(10.0, 48), 1e-6);
}

TEST(Project, TubeKeepsItsHoleClockwise) {
  SolidHandle tube(revolve(FlatProfile{}.add({{5, 0}, {10, 0}, {10, 20}, {5, 20}}), 72));
  PolygonsHandle outline(zb_project(tube.solid));
  const auto areas = areasOf(testing::contoursOf(outline.polygons));
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], -regularPolygonArea(5, 72), 1e-6);
  EXPECT_NEAR(areas[1], regularPolygonArea(10, 72), 1e-6);
}

TEST(Project, SeparateSolidsStaySeparateAndOverlapsUnite) {
  SolidHandle apart(extrude(FlatProfile{}.add(rectangle(0, 0, 1, 1)).add(rectangle(3, 0, 4, 2)), 1.0));
  PolygonsHandle two(zb_project(apart.solid));
  EXPECT_EQ(areasOf(testing::contoursOf(two.polygons)), (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(zb_project(nullptr), nullptr);
}

TEST(PolygonSet, AccessorsTolerateNullAndOutOfRangeContours) {
  zb_polygons_release(nullptr);
  EXPECT_EQ(zb_polygons_contour_count(nullptr), 0);
  EXPECT_EQ(zb_polygons_point_count(nullptr, 0), 0);
  SolidHandle box(extrude(FlatProfile{}.add(rectangle(0, 0, 1, 1)), 1.0));
  PolygonsHandle section(zb_slice(box.solid, 0.5));
  EXPECT_EQ(zb_polygons_point_count(section.polygons, 1), 0);
  EXPECT_EQ(zb_polygons_point_count(section.polygons, -1), 0);
  double untouched[2] = {7.0, 7.0};
  zb_polygons_copy_contour(section.polygons, 3, untouched);
  zb_polygons_copy_contour(nullptr, 0, untouched);
  EXPECT_EQ(untouched[0], 7.0);
}

}  // namespace sectionsTests
}  // namespace zelto::meshlib
