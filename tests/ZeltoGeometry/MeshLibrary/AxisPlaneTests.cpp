#include "ZeltoGeometry/MeshLibrary/AxisPlane.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace axisPlaneTests {

using testing::boxMesh;
using testing::cylinderMesh;
using testing::isClosedOrEmpty;
using testing::sphereMesh;

// A 40 × 40 × 4 frame around a 20 × 20 window: cut across the window, its section has two loops.
TriangleMesh frameMesh() {
  TriangleMesh mesh;
  const double outer[4][2] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  const double inner[4][2] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
  for (double z : {0.0, 4.0}) {
    for (const auto& p : outer) mesh.vertices.push_back({p[0], p[1], z});
    for (const auto& p : inner) mesh.vertices.push_back({p[0], p[1], z});
  }
  const auto o = [](std::uint32_t i, std::uint32_t level) { return level * 8 + i % 4; };
  const auto n = [](std::uint32_t i, std::uint32_t level) { return level * 8 + 4 + i % 4; };
  for (std::uint32_t i = 0; i < 4; ++i) {
    // Bottom faces down, top faces up, outer walls out, inner walls into the window.
    mesh.triangles.push_back({o(i, 0), n(i + 1, 0), o(i + 1, 0)});
    mesh.triangles.push_back({o(i, 0), n(i, 0), n(i + 1, 0)});
    mesh.triangles.push_back({o(i, 1), o(i + 1, 1), n(i + 1, 1)});
    mesh.triangles.push_back({o(i, 1), n(i + 1, 1), n(i, 1)});
    mesh.triangles.push_back({o(i, 0), o(i + 1, 0), o(i + 1, 1)});
    mesh.triangles.push_back({o(i, 0), o(i + 1, 1), o(i, 1)});
    mesh.triangles.push_back({n(i, 0), n(i + 1, 1), n(i + 1, 0)});
    mesh.triangles.push_back({n(i, 0), n(i, 1), n(i + 1, 1)});
  }
  return mesh;
}

struct CutCase {
  std::string name;
  TriangleMesh mesh;
  AxisPlane plane;
  double volumeBelow;  // negative when there is no closed form
};

std::vector<CutCase> cutCases() {
  const double disc = 0.5 * 24 * 9 * std::sin(2 * std::numbers::pi / 24);
  return {
      {"box across x", boxMesh({0, 0, 0}, {10, 20, 3}), {0, 4}, 4 * 20 * 3},
      {"box across z", boxMesh({0, 0, 0}, {10, 20, 3}), {2, 1}, 10 * 20 * 1},
      {"frame across its window", frameMesh(), {1, 25}, 40 * 40 * 4 - 20 * 20 * 4 - (40 * 15 - 20 * 5) * 4},
      {"cylinder across its axis", cylinderMesh({1, 2, -1}, 3, 5, 24), {2, 0.5}, disc * 1.5},
      {"cylinder along its axis", cylinderMesh({1, 2, -1}, 3, 5, 24), {0, 1.25}, -1},
      {"sphere off its centre", sphereMesh({0, 0, 0}, 5, 32), {1, 2.3}, -1},
  };
}

TEST(AxisPlaneCut, GivesTwoClosedPartsThatJoinBackIntoTheMesh) {
  for (const CutCase& c : cutCases()) {
    SCOPED_TRACE(c.name);
    const auto parts = c.plane.cut(c.mesh);
    ASSERT_TRUE(parts.has_value());
    const TriangleMesh& below = (*parts)[0];
    const TriangleMesh& above = (*parts)[1];
    EXPECT_TRUE(isClosedOrEmpty(below));
    EXPECT_TRUE(isClosedOrEmpty(above));
    for (const auto& v : below.vertices) EXPECT_LE(v[c.plane.axis], c.plane.offset);
    for (const auto& v : above.vertices) EXPECT_GE(v[c.plane.axis], c.plane.offset);
    const double whole = volumeOf(c.mesh);
    EXPECT_NEAR(volumeOf(below) + volumeOf(above), whole, 1e-9 * whole);
    if (c.volumeBelow >= 0) {
      EXPECT_NEAR(volumeOf(below), c.volumeBelow, 1e-9 * whole);
    }

    const auto joined = c.plane.join(below, above);
    ASSERT_TRUE(joined.has_value());
    EXPECT_TRUE(isClosedOrEmpty(*joined));
    EXPECT_NEAR(volumeOf(*joined), whole, 1e-9 * whole);
    EXPECT_EQ(genusOf(*joined), genusOf(c.mesh));
  }
}

TEST(AxisPlaneSplit, KeepsTheSurfaceWholeWithPointsExactlyInThePlane) {
  for (const CutCase& c : cutCases()) {
    SCOPED_TRACE(c.name);
    const auto split = c.plane.split(c.mesh);
    ASSERT_TRUE(split.has_value());
    EXPECT_TRUE(isClosedOrEmpty(*split));
    EXPECT_NEAR(volumeOf(*split), volumeOf(c.mesh), 1e-9 * volumeOf(c.mesh));
    EXPECT_EQ(genusOf(*split), genusOf(c.mesh));
    const auto parts = c.plane.cut(c.mesh);
    ASSERT_TRUE(parts.has_value());
    std::size_t inPlane = 0;
    for (const auto& v : split->vertices) inPlane += v[c.plane.axis] == c.plane.offset ? 1 : 0;
    std::size_t capPoints = 0;
    for (const auto& v : (*parts)[0].vertices) capPoints += v[c.plane.axis] == c.plane.offset ? 1 : 0;
    EXPECT_GT(inPlane, 0U);
    EXPECT_EQ(inPlane, capPoints);
    // No triangle crosses the plane any more.
    for (const auto& t : split->triangles) {
      bool below = false;
      bool above = false;
      for (std::uint32_t i : t) {
        below = below || split->vertices[i][c.plane.axis] < c.plane.offset;
        above = above || split->vertices[i][c.plane.axis] > c.plane.offset;
      }
      EXPECT_FALSE(below && above);
    }
  }
}

// A flat quadrilateral of two triangles is cut across its two sides, where its neighbours are cut
// too, and not along its diagonal: a point there would be rounded off the straight line where the
// wall meets the plane. A wall twisted out of plane is still cut triangle by triangle.
TEST(AxisPlaneSplit, CutsFlatQuadrilateralsAcrossTheirSidesOnly) {
  constexpr int segments = 24;
  TriangleMesh twisted = cylinderMesh({0, 0, -1}, 3, 5, segments);
  for (int i = 0; i < segments; ++i) {
    const double angle = 2 * std::numbers::pi * (i + 0.3) / segments;
    twisted.vertices[static_cast<std::size_t>(segments + i)] = {3 * std::cos(angle), 3 * std::sin(angle), 4};
  }
  struct QuadCase {
    const char* name;
    TriangleMesh mesh;
    std::size_t pointsInPlane;
    bool onVerticalEdges;
  };
  const std::vector<QuadCase> cases{
      {"straight wall", cylinderMesh({0, 0, -1}, 3, 5, segments), segments, true},
      {"twisted wall", twisted, 2 * segments, false},
  };
  const AxisPlane plane{2, 1.25};
  for (const QuadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto split = plane.split(c.mesh);
    ASSERT_TRUE(split.has_value());
    EXPECT_TRUE(isClosedOrEmpty(*split));
    EXPECT_NEAR(volumeOf(*split), volumeOf(c.mesh), 1e-9 * volumeOf(c.mesh));
    std::size_t inPlane = 0;
    std::size_t onEdges = 0;
    for (const auto& v : split->vertices) {
      if (v[2] != plane.offset) continue;
      ++inPlane;
      for (int i = 0; i < segments; ++i) {
        const auto& corner = c.mesh.vertices[static_cast<std::size_t>(i)];
        if (corner[0] == v[0] && corner[1] == v[1]) ++onEdges;
      }
    }
    EXPECT_EQ(inPlane, c.pointsInPlane);
    if (c.onVerticalEdges) {
      EXPECT_EQ(onEdges, inPlane);
    }
    const auto parts = plane.cut(c.mesh);
    ASSERT_TRUE(parts.has_value());
    const auto joined = plane.join((*parts)[0], (*parts)[1]);
    ASSERT_TRUE(joined.has_value());
    EXPECT_NEAR(volumeOf(*joined), volumeOf(c.mesh), 1e-9 * volumeOf(c.mesh));
  }
}

TEST(AxisPlaneCut, PartsCutAgainAcrossTheFirstPlaneStillJoin) {
  const TriangleMesh frame = frameMesh();
  const AxisPlane first{0, 20};
  const AxisPlane second{1, 5};
  const auto halves = first.cut(frame);
  ASSERT_TRUE(halves.has_value());
  std::array<TriangleMesh, 2> rejoined;
  for (int i = 0; i < 2; ++i) {
    const auto quarters = second.cut((*halves)[i]);
    ASSERT_TRUE(quarters.has_value());
    const auto joined = second.join((*quarters)[0], (*quarters)[1]);
    ASSERT_TRUE(joined.has_value());
    rejoined[i] = *joined;
  }
  const auto whole = first.join(rejoined[0], rejoined[1]);
  ASSERT_TRUE(whole.has_value());
  EXPECT_TRUE(isClosedOrEmpty(*whole));
  EXPECT_NEAR(volumeOf(*whole), volumeOf(frame), 1e-9);
  EXPECT_EQ(genusOf(*whole), 1);
}

TEST(AxisPlaneCut, PlaneBesideTheMeshLeavesOnePartEmpty) {
  const TriangleMesh box = boxMesh({0, 0, 0}, {1, 1, 1});
  const auto parts = AxisPlane{2, 5}.cut(box);
  ASSERT_TRUE(parts.has_value());
  EXPECT_NEAR(volumeOf((*parts)[0]), 1.0, 1e-12);
  EXPECT_TRUE((*parts)[1].triangles.empty());
}

TEST(AxisPlaneCut, RefusesPlanesThroughOrNearVertices) {
  const TriangleMesh box = boxMesh({0, 0, 0}, {1, 1, 1});
  EXPECT_FALSE((AxisPlane{0, 1}.cut(box).has_value()));
  EXPECT_FALSE((AxisPlane{0, 1 + AxisPlane::clearance / 2}.cut(box).has_value()));
  EXPECT_FALSE((AxisPlane{3, 0.5}.cut(box).has_value()));
  EXPECT_FALSE((AxisPlane{0, std::nan("")}.cut(box).has_value()));
}

TEST(AxisPlaneJoin, RefusesPartsThatDoNotMeetAlongThePlane) {
  const TriangleMesh box = boxMesh({0, 0, 0}, {2, 2, 2});
  const auto parts = AxisPlane{0, 1}.cut(boxMesh({0, 0, 0}, {2, 2, 2}));
  const auto other = AxisPlane{0, 1}.cut(boxMesh({0, 0, 0}, {2, 3, 2}));
  ASSERT_TRUE(parts.has_value() && other.has_value());
  EXPECT_FALSE((AxisPlane{0, 1}.join((*parts)[0], (*other)[1]).has_value()));
  EXPECT_FALSE((AxisPlane{0, 1}.join((*parts)[0], box).has_value()));
}

}  // namespace axisPlaneTests
}  // namespace zelto::meshlib
