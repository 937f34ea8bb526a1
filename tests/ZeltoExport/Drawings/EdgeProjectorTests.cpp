// Visible and hidden line work of orthographic views.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZeltoExport/Drawings/EdgeProjector.hpp"
#include "ZeltoExport/Support/DrawingFixtures.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace zelto {
namespace edgeProjectorTests {

using testing::canonical;
using Points = std::vector<PlanePoint>;

constexpr double creaseAngle = 25;
constexpr double tolerance = 0.05;

ProjectedView project(const Solid& solid, const ProjectionFrame& frame) {
  return EdgeProjector(ProjectionMesh(solid.toMesh()), creaseAngle).project(frame, tolerance);
}

ProjectionMesh handMesh(std::vector<SpacePoint> positions, std::vector<std::array<std::int64_t, 3>> triangles) {
  ProjectionMesh mesh;
  mesh.positions = std::move(positions);
  mesh.triangles = std::move(triangles);
  return mesh;
}

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

TEST(EdgeProjectorTests, AnEmptyMeshHasNoEdgesAndEmptyViews) {
  const EdgeProjector projector(ProjectionMesh(Mesh{}), creaseAngle);
  EXPECT_TRUE(projector.edges().empty());
  EXPECT_EQ(projector.epsilon(), 1e-9);
  EXPECT_EQ(projector.project(ProjectionFrame::front(), tolerance), ProjectedView{});
  EXPECT_EQ(projector.project(ProjectionFrame::top(), tolerance), ProjectedView{});
}

// Two triangles folded about the x axis by an angle; the second edge of the list is their shared
// edge once the boundary is sorted after it.
TEST(EdgeProjectorTests, OnlyFoldsSharperThanTheCreaseAngleAreCreases) {
  const struct {
    double fold;  // degrees
    bool crease;
  } cases[] = {{0, false}, {creaseAngle, false}, {creaseAngle + 0.0001, true}, {90, true}};
  for (const auto& c : cases) {
    const double angle = radians(c.fold);
    const EdgeProjector projector(
        handMesh({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -std::cos(angle), std::sin(angle)}}, {{0, 1, 2}, {1, 0, 3}}),
        creaseAngle);
    ASSERT_FALSE(projector.edges().empty());
    const EdgeProjector::Edge& shared = projector.edges().front();
    EXPECT_EQ(shared.faces[1], 1);
    EXPECT_EQ(shared.isCrease, c.crease) << c.fold;
  }
}

// Seen from the top, T (front-facing) meets the zero-area triangle Z along p1-p2; Z's other edges
// are shared with two back-facing triangles. Only p1-p2 of the line p1-p5 is drawn: a silhouette,
// though Z makes no crease.
TEST(EdgeProjectorTests, AZeroAreaTriangleMakesNoCreaseButBoundsASilhouette) {
  const SpacePoint p0{0, 0, 0}, p1{1, 0, 0}, p2{0.5, 1, 0}, p5{0, 2, 0}, q{0, 0, -1}, q2{1, 1, -1};
  const EdgeProjector projector(handMesh({p0, p1, p2, p5, q, q2}, {{0, 1, 2}, {2, 1, 3}, {3, 1, 4}, {2, 3, 5}}),
                                creaseAngle);
  EXPECT_EQ(projector.normals()[1], (SpacePoint{}));
  for (const EdgeProjector::Edge& edge : projector.edges()) {
    if (edge.faces[0] == 1 || edge.faces[1] == 1) {
      EXPECT_FALSE(edge.isCrease);
    }
  }
  // Visible length along the line from p1 towards p5.
  const PlanePoint from{1, 0};
  const PlanePoint direction = PlanePoint{-1, 2};
  double along = 0;
  for (const ProjectedPolyline& line : projector.project(ProjectionFrame::top(), 1e-3).visible) {
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
      const PlanePoint a = line.points[i];
      const PlanePoint b = line.points[i + 1];
      if (std::abs(cross(direction, a - from)) < 1e-9 && std::abs(cross(direction, b - from)) < 1e-9) {
        along += length(b - a);
      }
    }
  }
  EXPECT_NEAR(along, length(PlanePoint{-0.5, 1}), 1e-9);
}

TEST(EdgeProjectorTests, AClosedBoxSeenFaceOnIsItsOutline) {
  const ProjectedView view = project(Solid::box(20, 10, 30), ProjectionFrame::front());
  EXPECT_TRUE(view.hidden.empty());
  ASSERT_EQ(view.visible.size(), 1u);
  EXPECT_TRUE(view.visible[0].isClosed);
  EXPECT_EQ(canonical(view.visible),
            (std::vector<ProjectedPolyline>{{Points{{-10, 0}, {10, 0}, {10, 30}, {-10, 30}}, true}}));
}

// From the top: a square at z = 1 whose diagonal (no drawn edge) runs over the edge (2, 2)-(8, 8)
// of a triangle at z = 0. That edge lies on the border of both halves of the square and stays
// visible; the triangle's other edges are hidden.
TEST(EdgeProjectorTests, AnEdgeOnAnOccludersBorderIsNotHidden) {
  const EdgeProjector projector(
      handMesh({{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {2, 2, 0}, {8, 2, 0}, {8, 8, 0}},
               {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}}),
      creaseAngle);
  const ProjectedView view = projector.project(ProjectionFrame::top(), tolerance);
  EXPECT_EQ(canonical(view.visible), (std::vector<ProjectedPolyline>{{Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
                                                                     {Points{{2, 2}, {8, 8}}, false}}));
  EXPECT_EQ(canonical(view.hidden), (std::vector<ProjectedPolyline>{{Points{{2, 2}, {8, 2}, {8, 8}}, false}}));
}

TEST(EdgeProjectorTests, ACubeWithAThroughHoleSeenFromTheTop) {
  const Solid part = Solid::cube(20).drillingThroughHole({0.0, 0.0}, 8, Tessellation::standard);
  const ProjectedView view = project(part, ProjectionFrame::top());
  EXPECT_TRUE(view.hidden.empty());
  const std::vector<ProjectedPolyline> lines = canonical(view.visible);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (ProjectedPolyline{Points{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true}));
  const ProjectedPolyline& hole = lines[1];
  EXPECT_TRUE(hole.isClosed);
  EXPECT_GE(hole.points.size(), 16u);
  for (const PlanePoint& p : hole.points) {
    // Float vertices of a 4 mm circle, then the comparison grid of 1e-6: a few 1e-7 mm off.
    EXPECT_NEAR(length(p), 4, 1e-5);
  }
}

TEST(EdgeProjectorTests, ACubeWithAThroughHoleSeenFromTheFrontShowsTheHoleHidden) {
  const Solid part = Solid::cube(20).drillingThroughHole({0.0, 0.0}, 8, Tessellation::standard);
  const ProjectedView top = project(part, ProjectionFrame::top());
  ASSERT_EQ(top.visible.size(), 2u);
  const std::size_t sides = std::max(top.visible[0].points.size(), top.visible[1].points.size());
  const double sagitta = 4 * (1 - std::cos(std::numbers::pi / static_cast<double>(sides)));

  const ProjectedView view = project(part, ProjectionFrame::front());
  EXPECT_EQ(canonical(view.visible),
            (std::vector<ProjectedPolyline>{{Points{{-10, 0}, {10, 0}, {10, 20}, {-10, 20}}, true}}));
  const std::vector<ProjectedPolyline> hidden = canonical(view.hidden);
  ASSERT_EQ(hidden.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const double side = i == 0 ? -1 : 1;
    ASSERT_EQ(hidden[i].points.size(), 2u);
    EXPECT_FALSE(hidden[i].isClosed);
    for (const PlanePoint& p : hidden[i].points) {
      EXPECT_LE(std::abs(side * p.x - 4 + sagitta / 2), sagitta / 2 + 1e-6) << p.x;
    }
    EXPECT_NEAR(hidden[i].points[0].y, 0, 1e-6);
    EXPECT_NEAR(hidden[i].points[1].y, 20, 1e-6);
  }
}

// An L seen from the front: a 30 × 10 foot with a 10 × 20 upright on its left, 20 deep.
TEST(EdgeProjectorTests, AnLBlockProjectsToItsDrawnViews) {
  const Solid part = testing::sidePrism({{-15, 0}, {15, 0}, {15, 10}, {-5, 10}, {-5, 30}, {-15, 30}}, 20);
  const ProjectedView front = project(part, ProjectionFrame::front());
  EXPECT_EQ(
      canonical(front.visible),
      (std::vector<ProjectedPolyline>{{Points{{-15, 0}, {15, 0}, {15, 10}, {-5, 10}, {-5, 30}, {-15, 30}}, true}}));
  EXPECT_TRUE(front.hidden.empty());
  const ProjectedView top = project(part, ProjectionFrame::top());
  EXPECT_EQ(canonical(top.visible), (std::vector<ProjectedPolyline>{
                                        {Points{{-5, -10}, {-15, -10}, {-15, 10}, {-5, 10}}, false},
                                        {Points{{-5, -10}, {-5, 10}}, false},
                                        {Points{{-5, -10}, {15, -10}, {15, 10}, {-5, 10}}, false},
                                    }));
  EXPECT_TRUE(top.hidden.empty());
}

// Seen from the left, the upright of the L hides the foot's top behind it.
TEST(EdgeProjectorTests, AnLBlockFromTheLeftHidesTheFoot) {
  const Solid part = testing::sidePrism({{-15, 0}, {15, 0}, {15, 10}, {-5, 10}, {-5, 30}, {-15, 30}}, 20);
  const ProjectionFrame left{{0, -1, 0}, {0, 0, 1}, {1, 0, 0}};
  const ProjectedView view = project(part, left);
  EXPECT_EQ(canonical(view.visible),
            (std::vector<ProjectedPolyline>{{Points{{-10, 0}, {10, 0}, {10, 30}, {-10, 30}}, true}}));
  EXPECT_EQ(canonical(view.hidden), (std::vector<ProjectedPolyline>{{Points{{-10, 10}, {10, 10}}, false}}));
}

double drawnLength(const std::vector<ProjectedPolyline>& lines) {
  double sum = 0;
  for (const ProjectedPolyline& line : lines) {
    const std::size_t count = line.points.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
      sum += length(line.points[i + 1] - line.points[i]);
    }
    if (line.isClosed && count > 2) {
      sum += length(line.points.front() - line.points[count - 1]);
    }
  }
  return sum;
}

// Ribs 20 wide and 1 deep standing one behind the other, 4 mm apart, seen from the front: the
// edges of the ribs behind lie on the outlines of those in front, where they are drawn once as
// visible, or under a taller rib, where they are hidden.
TEST(EdgeProjectorTests, RibsInARowShowWhatRisesAboveTheRibsInFront) {
  const struct {
    std::vector<double> heights;  // front first
    double visible;
    double hidden;
  } cases[] = {
      {{10, 10, 10, 10}, 60, 0},  // the front rib's outline only
      {{10, 20}, 100, 0},         // the back rib's top half rises above, the front rib's top between
      {{20, 10}, 80, 20},         // the back rib's top edge hidden, its other edges on the outline
      {{10, 20, 30}, 140, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heights.size());
    std::vector<Solid> ribs;
    for (std::size_t i = 0; i < c.heights.size(); ++i) {
      ribs.push_back(Solid::box(20, 1, c.heights[i]).translated(0, 4.0 * static_cast<double>(i), 0));
    }
    const ProjectedView view = project(Solid::union_(ribs), ProjectionFrame::front());
    EXPECT_NEAR(drawnLength(view.visible), c.visible, 1e-6);
    EXPECT_NEAR(drawnLength(view.hidden), c.hidden, 1e-6);
  }
}

TEST(EdgeProjectorTests, BrokenMeshesProjectWithoutFault) {
  const Mesh box = Solid::box(20, 10, 30).toMesh();
  const struct {
    const char* name;
    float coordinate;
    bool foreignIndex;
  } cases[] = {{"NaN", NAN, false}, {"infinite", INFINITY, false}, {"1e30", 1e30f, false}, {"index", 0, true}};
  for (const auto& c : cases) {
    Mesh mesh = box;
    if (c.foreignIndex) {
      mesh.triangles.push_back({0, 1, 999});
    } else {
      mesh.vertices[0][0] = c.coordinate;
    }
    const EdgeProjector projector{ProjectionMesh(mesh), creaseAngle};
    for (const ProjectionFrame& frame : {ProjectionFrame::front(), ProjectionFrame::top()}) {
      const ProjectedView view = projector.project(frame, tolerance);
      for (const auto* lines : {&view.visible, &view.hidden}) {
        for (const ProjectedPolyline& line : *lines) {
          for (const PlanePoint& p : line.points) {
            EXPECT_TRUE(isFinite(p)) << c.name;
          }
        }
      }
    }
  }
}

}  // namespace edgeProjectorTests
}  // namespace zelto
