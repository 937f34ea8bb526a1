#include "ZeltoApp/Viewport/Measure/MeasureSnapper.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoApp/Support/MeasureMeshes.hpp"
#include "ZeltoGeometry/Mesh.hpp"

namespace zelto::measureSnapperTests {

using Kind = MeasurePoint::Kind;

double meanRimRadius(const Mesh& mesh, std::uint32_t first, int count) {
  double sumX = 0;
  double sumY = 0;
  for (int index = 0; index < count; ++index) {
    sumX += mesh.vertices[first + index][0];
    sumY += mesh.vertices[first + index][1];
  }
  const double centerX = sumX / count;
  const double centerY = sumY / count;
  double radius = 0;
  for (int index = 0; index < count; ++index) {
    radius += std::hypot(mesh.vertices[first + index][0] - centerX, mesh.vertices[first + index][1] - centerY);
  }
  return radius / count;
}

TEST(MeasureSnapperTests, TheFixturesAreClosedOutwardShells) {
  for (const Mesh& mesh : {measureMeshes::cube(10), measureMeshes::plateWithHole(15, 3, 10, 4),
                           measureMeshes::plateWithHole(32, 3, 10, 4), measureMeshes::plateWithHole(14, 3, 10, 4)}) {
    EXPECT_TRUE(mesh.isClosedManifold());
    EXPECT_GT(mesh.signedVolume().value, 0);
  }
}

TEST(MeasureSnapperTests, AnEmptyMeshTurnsEveryClickIntoAFacePointWithAUnitNormal) {
  const MeasureSnapper snapper{Mesh{}};
  EXPECT_TRUE(snapper.vertices().empty());
  EXPECT_TRUE(snapper.midpoints().empty());
  EXPECT_TRUE(snapper.circles().empty());
  struct Case {
    Vector3d normal;
    Vector3d expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  for (const auto& [normal, expected] : std::vector<Case>{{{0, 0, 3}, {0, 0, 1}},
                                                          {{0, -2, 0}, {0, -1, 0}},
                                                          {{0, 0, 0}, {0, 0, 1}},
                                                          {{nan, 0, 0}, {0, 0, 1}},
                                                          {{infinity, 0, 0}, {0, 0, 1}}}) {
    const MeasurePoint point = snapper.snap({1, 2, 3}, normal, 1.5);
    EXPECT_EQ(point, (MeasurePoint{{1, 2, 3}, MeasurePoint::Face{expected}}));
  }
}

TEST(MeasureSnapperTests, FeaturesOfACubeAreItsCornersAndTheMidpointsOfItsTwelveEdges) {
  const Mesh cube = measureMeshes::cube(10);
  const MeasureSnapper snapper{cube};
  ASSERT_EQ(snapper.vertices().size(), 8u);
  EXPECT_EQ(snapper.vertices()[7], (Vector3d{10, 10, 10}));
  ASSERT_EQ(snapper.midpoints().size(), 12u);
  for (const Vector3d& midpoint : snapper.midpoints()) {
    // An edge midpoint has exactly one coordinate at 5 and the others on the faces; a face
    // diagonal's would have two.
    const int atMiddle = (midpoint.x == 5) + (midpoint.y == 5) + (midpoint.z == 5);
    EXPECT_EQ(atMiddle, 1);
  }
  EXPECT_TRUE(snapper.circles().empty());
}

TEST(MeasureSnapperTests, HoleRimsAreCirclesOnlyWhenTheirWallIsSmoothEnough) {
  struct Case {
    int facets;
    std::size_t circles;
  };
  constexpr float radius = 3;
  constexpr float thickness = 4;
  for (const auto& [facets, expected] : std::vector<Case>{{15, 2}, {32, 2}, {14, 0}, {8, 0}}) {
    SCOPED_TRACE(facets);
    const Mesh plate = measureMeshes::plateWithHole(facets, radius, 10, thickness);
    const MeasureSnapper snapper{plate};
    ASSERT_EQ(snapper.circles().size(), expected);
    if (expected == 0) {
      continue;
    }
    // Ordered by the smallest vertex index of each rim: the bottom rim first.
    const double bottomDiameter = 2 * meanRimRadius(plate, 0, facets);
    const double topDiameter = 2 * meanRimRadius(plate, static_cast<std::uint32_t>(facets), facets);
    EXPECT_NEAR(snapper.circles()[0].diameter, bottomDiameter, 1e-9);
    EXPECT_NEAR(snapper.circles()[1].diameter, topDiameter, 1e-9);
    EXPECT_NEAR(snapper.circles()[0].diameter, 2 * radius, 1e-5);
    EXPECT_NEAR(snapper.circles()[0].center.z, 0, 1e-12);
    EXPECT_NEAR(snapper.circles()[1].center.z, thickness, 1e-12);
    EXPECT_NEAR(std::hypot(snapper.circles()[1].center.x, snapper.circles()[1].center.y), 0, 1e-6);
  }
}

// A closed loop of feature edges through `count` points on a circle, some moved by `offset`.
struct Loop {
  std::vector<MeasureSnapper::Edge> edges;
  std::vector<Vector3d> vertices;
};

Loop ring(int count, double radius, double bend = 0) {
  Loop loop;
  for (int index = 0; index < count; ++index) {
    const double angle = 2 * std::numbers::pi * index / count;
    loop.vertices.push_back({radius * std::cos(angle), radius * std::sin(angle), index == count / 2 ? bend : 0});
    const auto a = static_cast<std::uint32_t>(index);
    const auto b = static_cast<std::uint32_t>((index + 1) % count);
    loop.edges.push_back({std::min(a, b), std::max(a, b)});
  }
  return loop;
}

TEST(MeasureSnapperTests, LoopsThatAreTooFewTooSmallOrBentAreNoCircles) {
  struct Case {
    std::string name;
    Loop loop;
    bool isCircle;
  };
  Loop squashed = ring(16, 5);
  for (Vector3d& vertex : squashed.vertices) {
    vertex.y *= 0.9;
  }
  Loop branched = ring(16, 5);
  branched.vertices.push_back({9, 0, 0});
  branched.edges.push_back({0, 16});
  const std::vector<Case> cases{
      {"7 vertices", ring(7, 5), false},
      {"8 vertices", ring(8, 5), true},
      {"mean radius just below 0.2", ring(16, 0.1999), false},
      {"mean radius just above 0.2", ring(16, 0.2001), true},
      {"bent 0.06 out of its plane", ring(16, 5, 0.06), false},
      {"bent 0.04 out of its plane", ring(16, 5, 0.04), true},
      {"an ellipse", squashed, false},
      {"a loop touching another feature edge", branched, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto circles = MeasureSnapper::findCircles(test.loop.edges, test.loop.vertices);
    EXPECT_EQ(circles.size(), test.isCircle ? 1u : 0u);
  }
}

TEST(MeasureSnapperTests, ClicksSnapToTheCentreThenAVertexThenAMidpointThenStayOnTheFace) {
  // A 20 mm circle around the origin, a vertex 12 mm out along X, a midpoint 11.5 mm out along Y.
  const MeasureSnapper snapper({{12, 0, 0}, {4.9, 0, 0}}, {{0, 11.5, 0}}, {{{0, 0, 0}, 20}});
  const Vector3d up{0, 0, 2};
  struct Case {
    std::string name;
    Vector3d click;
    MeasurePoint expected;
  };
  const std::vector<Case> cases{
      {"5 mm from the centre", {5, 0, 0}, {{0, 0, 0}, MeasurePoint::CircleCenter{20}}},
      {"on the rim", {0, -10, 0}, {{0, 0, 0}, MeasurePoint::CircleCenter{20}}},
      {"a vertex nearer than the centre", {4.9, 0, 0}, {{0, 0, 0}, MeasurePoint::CircleCenter{20}}},
      {"11 mm out, exactly the radius from a vertex", {11, 0, 0}, {{12, 0, 0}, MeasurePoint::Vertex{}}},
      {"11 mm out, near a midpoint", {0, 11, 0}, {{0, 11.5, 0}, MeasurePoint::EdgeMidpoint{}}},
      {"11 mm out, near nothing", {0, -11, 0}, {{0, -11, 0}, MeasurePoint::Face{{0, 0, 1}}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(snapper.snap(test.click, up, 1), test.expected);
  }
}

TEST(MeasureSnapperTests, TheNearestCircleDecidesAndHidesFartherOnes) {
  const MeasureSnapper snapper({}, {}, {{{0, 0, 0}, 2}, {{5, 0, 0}, 20}, {{0, 0, 0}, 4}});
  // The small circle is nearest but out of reach; the large one would reach.
  EXPECT_EQ(snapper.snap({1.6, 0, 0}, {0, 0, 1}, 0.5).kind, Kind(MeasurePoint::Face{{0, 0, 1}}));
  // Equally near centres: the first in the list wins.
  EXPECT_EQ(snapper.snap({0.5, 0, 0}, {0, 0, 1}, 0.5).kind, Kind(MeasurePoint::CircleCenter{2}));
}

TEST(MeasureSnapperTests, ClicksOnARealHoleRimSnapToItsCentre) {
  const Mesh plate = measureMeshes::plateWithHole(32, 3, 10, 4);
  const MeasureSnapper snapper{plate};
  const MeasurePoint point = snapper.snap({2.9, 0.5, 4}, {0, 0, 1}, 0.5);
  ASSERT_TRUE(std::holds_alternative<MeasurePoint::CircleCenter>(point.kind));
  EXPECT_NEAR(std::get<MeasurePoint::CircleCenter>(point.kind).diameter, 6, 1e-5);
  EXPECT_NEAR(point.position.z, 4, 1e-12);
  // Outside the hole, near a corner of the plate.
  const MeasurePoint corner = snapper.snap({9.8, 9.7, 4}, {0, 0, 1}, 0.5);
  EXPECT_EQ(corner.kind, Kind(MeasurePoint::Vertex{}));
  EXPECT_NEAR(corner.position.x, 10, 1e-5);
  EXPECT_NEAR(corner.position.y, 10, 1e-5);
}

TEST(MeasureSnapperTests, AMeshWithAnIndexOutOfRangeGivesNoFeatures) {
  Mesh cube = measureMeshes::cube(10);
  cube.triangles[5][1] = static_cast<std::uint32_t>(cube.vertices.size());
  const MeasureSnapper snapper{cube};
  EXPECT_TRUE(snapper.vertices().empty());
  EXPECT_TRUE(snapper.midpoints().empty());
  EXPECT_TRUE(snapper.circles().empty());
  EXPECT_EQ(snapper.snap({10, 10, 10}, {1, 0, 0}, 5), (MeasurePoint{{10, 10, 10}, MeasurePoint::Face{{1, 0, 0}}}));
}

TEST(MeasureSnapperTests, ClicksThatAreNotFinitePointsStayFacePoints) {
  const MeasureSnapper snapper{measureMeshes::cube(10)};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const MeasurePoint point = snapper.snap({nan, 0, 0}, {0, 1, 0}, 1e9);
  EXPECT_TRUE(std::isnan(point.position.x));
  EXPECT_EQ(point.kind, Kind(MeasurePoint::Face{{0, 1, 0}}));
}

TEST(MeasureSnapperTests, OpenAndNonManifoldEdgesAreFeatures) {
  // Two coplanar triangles: the shared diagonal is smooth, the four outer edges are open.
  Mesh square;
  square.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};
  square.triangles = {{0, 1, 2}, {0, 2, 3}};
  EXPECT_EQ(MeasureSnapper{square}.midpoints().size(), 4u);
  // A third triangle on the diagonal makes it non-manifold, and adds two open edges.
  square.triangles.push_back({0, 2, 4});
  EXPECT_EQ(MeasureSnapper{square}.midpoints().size(), 7u);

  // Separate triangles have twice the edges of a closed mesh of as many: all of them open.
  Mesh soup;
  for (std::uint32_t index = 0; index < 1000; ++index) {
    const auto x = static_cast<float>(index);
    soup.vertices.insert(soup.vertices.end(), {{x, 0, 0}, {x + 0.5f, 0, 0}, {x, 0.5f, 0}});
    soup.triangles.push_back({3 * index, 3 * index + 1, 3 * index + 2});
  }
  const MeasureSnapper snapper{soup};
  ASSERT_EQ(snapper.midpoints().size(), 3000u);
  std::set<std::tuple<double, double, double>> distinct;
  for (const Vector3d& midpoint : snapper.midpoints()) {
    distinct.emplace(midpoint.x, midpoint.y, midpoint.z);
  }
  EXPECT_EQ(distinct.size(), 3000u);
}

}  // namespace zelto::measureSnapperTests
