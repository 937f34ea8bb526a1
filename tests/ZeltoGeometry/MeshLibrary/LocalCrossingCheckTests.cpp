#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/MeshChecks.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"

namespace zelto::meshlib {
namespace localCrossingCheckTests {

using testing::boxMesh;
using testing::cylinderMesh;
using testing::joinedMeshes;
using testing::sphereMesh;
using Point = std::array<double, 3>;

// The 10 mm box with its top face split into four around a vertex at `middle` (vertex 8): the
// vertex a Boolean would have made there, then moved.
TriangleMesh boxWithTopVertexAt(Point middle) {
  TriangleMesh mesh = boxMesh({0, 0, 0}, {10, 10, 10});
  mesh.triangles.erase(mesh.triangles.begin() + 2, mesh.triangles.begin() + 4);
  mesh.vertices.push_back(middle);
  for (const auto& [a, b] : {std::pair{4u, 5u}, {5u, 7u}, {7u, 6u}, {6u, 4u}}) mesh.triangles.push_back({a, b, 8});
  return mesh;
}

// A prism on the triangle (0, 0), (10, 2), (3, 9) from z = 0 to 10, its top split into three around
// a vertex at `middle` (vertex 6). Its walls stand upright but in no axis plane: two corners of each
// lie straight above the other two.
TriangleMesh prismWithTopVertexAt(Point middle) {
  TriangleMesh mesh{{{0, 0, 0}, {10, 2, 0}, {3, 9, 0}, {0, 0, 10}, {10, 2, 10}, {3, 9, 10}, middle}, {{0, 2, 1}}};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t j = (i + 1) % 3;
    mesh.triangles.push_back({i, j, j + 3});
    mesh.triangles.push_back({i, j + 3, i + 3});
    mesh.triangles.push_back({i + 3, j + 3, 6});
  }
  return mesh;
}

// A tetrahedron on the triangle (0, 0, 0), (6, 0, 0), (0, 6, 0), its apex (vertex 3) at `apex`.
TriangleMesh tetrahedronWithApexAt(Point apex) {
  return {{{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, apex}, {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}}};
}

// The box [0, 10]³ with a tetrahedron pointing down at it from above, its apex (vertex 11) at `apex`.
TriangleMesh boxAndTetrahedronPointingAt(Point apex) {
  const TriangleMesh tip{
      {{apex[0] - 2, apex[1] - 2, 14}, {apex[0] + 3, apex[1] - 1, 14}, {apex[0], apex[1] + 3, 14}, apex},
      {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}}};
  return joinedMeshes(boxMesh({0, 0, 0}, {10, 10, 10}), tip);
}

// A slab from z = 0 to 1 whose top is the given faces (counter-clockwise seen from above) on the
// given points, each point numbered as given at the top and after them at the bottom; the bottom
// mirrors the top and a wall stands on each side of the top's boundary.
TriangleMesh slabUnder(const std::vector<std::array<double, 2>>& points,
                       const std::vector<std::array<std::uint32_t, 3>>& top) {
  const auto n = static_cast<std::uint32_t>(points.size());
  TriangleMesh mesh;
  for (const double z : {1.0, 0.0}) {
    for (const auto& p : points) mesh.vertices.push_back({p[0], p[1], z});
  }
  std::set<std::pair<std::uint32_t, std::uint32_t>> sides;
  for (const auto& t : top) {
    mesh.triangles.push_back(t);
    mesh.triangles.push_back({t[0] + n, t[2] + n, t[1] + n});
    for (int i = 0; i < 3; ++i) sides.insert({t[i], t[(i + 1) % 3]});
  }
  for (const auto& [u, v] : sides) {
    if (sides.contains({v, u})) continue;
    mesh.triangles.push_back({v, u, u + n});
    mesh.triangles.push_back({v, u + n, v + n});
  }
  return mesh;
}

// The slab under the square [0, 10]² with the square hole (4, 6)².
TriangleMesh slabWithAHole() {
  std::vector<std::array<double, 2>> points{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 4}, {6, 4}, {6, 6}, {4, 6}};
  std::vector<std::array<std::uint32_t, 3>> top;
  for (std::uint32_t k = 0; k < 4; ++k) {
    const std::uint32_t next = (k + 1) % 4;
    top.push_back({k, next, next + 4});
    top.push_back({k, next + 4, k + 4});
  }
  return slabUnder(points, top);
}

// A slab whose top is a fan around (2, 2) (vertex 4) with two triangles folded out of it at (4, 0)
// (vertex 1): their far corners (5 and 6) lie at one place, so they touch along a side they do not
// share and the top's boundary goes back over itself there. The top covers no point twice.
TriangleMesh slabWithTouchingFlaps() {
  return slabUnder({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}, {5, -1}, {5, -1}},
                   {{4, 0, 1}, {4, 1, 2}, {4, 2, 3}, {4, 3, 0}, {1, 0, 5}, {2, 1, 6}});
}

// The mesh with a tetrahedron on the given corners added, turned outwards; corners are vertices of
// the mesh or, numbered from its vertex count, new points.
TriangleMesh withTetrahedron(TriangleMesh mesh, std::array<std::uint32_t, 4> corners, const std::vector<Point>& added) {
  mesh.vertices.insert(mesh.vertices.end(), added.begin(), added.end());
  const auto& v = mesh.vertices;
  const auto minus = [](const Point& p, const Point& q) { return Point{p[0] - q[0], p[1] - q[1], p[2] - q[2]}; };
  const Point u = minus(v[corners[1]], v[corners[0]]);
  const Point w = minus(v[corners[2]], v[corners[0]]);
  const Point d = minus(v[corners[3]], v[corners[0]]);
  const double volume =
      d[0] * (u[1] * w[2] - u[2] * w[1]) - d[1] * (u[0] * w[2] - u[2] * w[0]) + d[2] * (u[0] * w[1] - u[1] * w[0]);
  if (volume > 0) std::swap(corners[1], corners[2]);
  const auto [a, b, c, e] = corners;
  for (const std::array<std::uint32_t, 3> t : {std::array{a, b, c}, {a, e, b}, {b, e, c}, {c, e, a}}) {
    mesh.triangles.push_back(t);
  }
  return mesh;
}

struct CheckCase {
  std::string name;
  TriangleMesh mesh;
  std::vector<std::uint32_t> vertices;
  bool sound;
  // The mesh meets itself wrongly away from the listed vertices, where neither check looks.
  bool faultAway = false;
};

// Small meshes that show each way faces can meet wrongly, and their sound neighbours.
std::vector<CheckCase> handMadeCases() {
  TriangleMesh open = boxWithTopVertexAt({5, 5, 10});
  open.triangles.pop_back();
  TriangleMesh notANumber = boxWithTopVertexAt({5, 5, std::numeric_limits<double>::quiet_NaN()});
  TriangleMesh outOfRange = boxWithTopVertexAt({5, 5, 10});
  outOfRange.triangles[0][2] = 40;
  // Faults far from the listed vertex that still make the mesh unreadable.
  const TriangleMesh twoApart = joinedMeshes(boxWithTopVertexAt({5, 5, 10}), boxMesh({20, 5, 5}, {25, 15, 15}));
  TriangleMesh openFarAway = twoApart;
  openFarAway.triangles.pop_back();
  TriangleMesh notANumberFarAway = twoApart;
  notANumberFarAway.vertices.back()[1] = std::numeric_limits<double>::quiet_NaN();
  // A long tetrahedron coming from far away, its tip at the top next to the listed vertex.
  const auto longTipAt = [](double z) {
    return withTetrahedron(boxWithTopVertexAt({5, 5, 10}), {9, 10, 11, 12},
                           {{6, 5, z}, {40, 30, 50}, {45, 30, 50}, {40, 35, 55}});
  };
  return {
      {"SplitTop", boxWithTopVertexAt({5, 5, 10}), {8}, true},
      {"TopVertexPushedIn", boxWithTopVertexAt({5, 5, 4}), {8}, true},
      {"TopVertexPushedThroughTheBottom", boxWithTopVertexAt({5, 5, -1}), {8}, false},
      // (5, 5, 0) lies on the bottom face's diagonal: a touch, not a crossing.
      {"TopVertexPushedOntoTheBottom", boxWithTopVertexAt({5, 5, 0}), {8}, false},
      {"TopVertexPushedOutThroughASide", boxWithTopVertexAt({12, 5, 10}), {8}, false},
      {"TopVertexOnAnEdgeLeavesAFlatFace", boxWithTopVertexAt({10, 5, 10}), {8}, false},
      {"TwoBoxesCrossing",
       joinedMeshes(boxMesh({0, 0, 0}, {10, 10, 10}), boxMesh({5, 5, 5}, {15, 15, 15})),
       {8},
       false},
      // Walls of both boxes near the listed corners, crossing each other across their planes.
      {"TwoBoxesCrossingNearCornersOfBoth",
       joinedMeshes(boxMesh({0, 0, 0}, {10, 10, 10}), boxMesh({5, 5, 5}, {15, 15, 15})),
       {7, 8},
       false},
      // Only faces near the listed vertex are looked at: the boxes cross far from the corner.
      {"CrossingFarFromTheListedVertex",
       joinedMeshes(boxMesh({0, 0, 0}, {10, 10, 10}), boxMesh({5, 5, 5}, {15, 15, 15})),
       {0},
       true,
       true},
      // A small box through a side face next to the split top, away from the top's faces.
      {"CrossingNextToTheFacesAroundTheVertex",
       joinedMeshes(boxWithTopVertexAt({5, 5, 10}), boxMesh({4, -1, 8}, {6, 1, 9})),
       {8},
       false},
      {"TwoBoxesApart", joinedMeshes(boxMesh({0, 0, 0}, {10, 10, 10}), boxMesh({20, 5, 5}, {25, 15, 15})), {8}, true},
      // Listed vertices at two places far apart, the region between them empty but for a box that
      // meets nothing: a small box through a side of the far box is still found.
      {"CrossingAtOneOfTwoPlacesFarApart",
       joinedMeshes(joinedMeshes(boxWithTopVertexAt({5, 5, 10}), boxMesh({100, 100, 100}, {110, 110, 110})),
                    joinedMeshes(boxMesh({104, 99, 108}, {106, 101, 109}), boxMesh({50, 50, 50}, {52, 52, 52}))),
       {8, 9, 10, 11, 12, 13, 14, 15, 16},
       false},
      {"NothingAtTwoPlacesFarApart",
       joinedMeshes(joinedMeshes(boxWithTopVertexAt({5, 5, 10}), boxMesh({100, 100, 100}, {110, 110, 110})),
                    boxMesh({50, 50, 50}, {52, 52, 52})),
       {8, 9, 10, 11, 12, 13, 14, 15, 16},
       true},
      {"TipTouchingAFace", boxAndTetrahedronPointingAt({3, 4, 10}), {11}, false},
      {"TipJustAboveAFace", boxAndTetrahedronPointingAt({3, 4, 10.000001}), {11}, true},
      {"TipOnAnEdge", boxAndTetrahedronPointingAt({10, 4, 10}), {11}, false},
      {"TipOnACorner", boxAndTetrahedronPointingAt({10, 10, 10}), {11}, false},
      {"TipThroughAFace", boxAndTetrahedronPointingAt({3, 4, 9}), {11}, false},
      // The top's faces stand on the walls' planes, folded up away from the walls.
      {"PrismTopVertexStraightAboveACorner", prismWithTopVertexAt({10, 2, 13}), {6}, true},
      // Folded down onto a wall: the vertex touches the wall's upright edge.
      {"PrismTopVertexOnAnUprightEdge", prismWithTopVertexAt({10, 2, 5}), {6}, false},
      {"PrismTopVertexPushedIn", prismWithTopVertexAt({4, 3, 6}), {6}, true},
      {"PrismTopVertexPushedOutThroughAWall", prismWithTopVertexAt({6, -1, 8}), {6}, false},
      {"Tetrahedron", tetrahedronWithApexAt({1, 1, 5}), {3}, true},
      // The apex in the base's plane inside the base: three faces folded onto the base.
      {"ApexFoldedIntoTheBase", tetrahedronWithApexAt({1, 1, 0}), {3}, false},
      // Through the base the tetrahedron is inside out, but no two faces meet wrongly.
      {"ApexThroughTheBase", tetrahedronWithApexAt({1, 1, -5}), {3}, true},
      {"TwoFacesBackToBack", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 1}}}, {0}, false},
      // Faces in one axis plane: the top of a slab with a hole (its vertex 0 listed, so the whole top
      // is looked at), and what can meet it wrongly there.
      {"SlabWithAHole", slabWithAHole(), {0}, true},
      {"TipTouchingATopWithAHole",
       withTetrahedron(slabWithAHole(), {16, 17, 18, 19}, {{2, 5, 1}, {1, 4, 3}, {3, 4, 3}, {2, 7, 3}}),
       {0, 16},
       false},
      {"TipThroughATopWithAHole",
       withTetrahedron(slabWithAHole(), {16, 17, 18, 19}, {{2, 5, 0.5}, {1, 4, 3}, {3, 4, 3}, {2, 7, 3}}),
       {0, 16},
       false},
      {"TipJustAboveATopWithAHole",
       withTetrahedron(slabWithAHole(), {16, 17, 18, 19}, {{2, 5, 1.000001}, {1, 4, 3}, {3, 4, 3}, {2, 7, 3}}),
       {0, 16},
       true},
      // A tetrahedron on two opposite corners of the box's top, whose own edge between them lies
      // across the top's diagonal.
      {"EdgeAcrossATop",
       withTetrahedron(boxMesh({0, 0, 0}, {10, 10, 10}), {4, 7, 8, 9}, {{6, 4, 13}, {4, 6, 13}}),
       {4},
       false},
      {"TopWithFlapsTouchingAlongASide", slabWithTouchingFlaps(), {4}, false},
      {"NoVertexListed", boxWithTopVertexAt({5, 5, -1}), {}, true, true},
      {"OnlyVerticesBeyondTheMesh", boxWithTopVertexAt({5, 5, -1}), {9, 1000}, true, true},
      {"LongTipTouchingATopFaceNearTheVertex", longTipAt(10), {8}, false},
      {"LongTipJustAboveATopFaceNearTheVertex", longTipAt(10.000001), {8}, true},
      {"Open", open, {8}, false},
      {"OpenFarFromTheListedVertex", openFarAway, {8}, false, true},
      {"NotANumberFarFromTheListedVertex", notANumberFarAway, {8}, false, true},
      {"NotANumber", notANumber, {8}, false},
      {"IndexOutOfRange", outOfRange, {8}, false},
  };
}

// Corefinement's own check of the neighbourhood compares the faces near the vertices only with
// each other: it misses a face pushed into one farther away (the top vertex pushed through the
// bottom, a tip touching the box). This check compares them with every face, so where the mesh is
// wrong only near the vertices, the reference is corefinement's check of the whole mesh; and
// whatever corefinement's neighbourhood check refuses, this one refuses too.
void expectAgreement(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices, bool faultAway) {
  const bool sound = LocalCrossingCheck::isSoundAround(mesh, vertices);
  if (!faultAway) {
    EXPECT_EQ(sound, InexactBooleanPass::isFreeOfCrossings(mesh));
  }
  if (!InexactBooleanPass::isSoundAround(mesh, vertices)) {
    EXPECT_FALSE(sound);
  }
}

// On a mesh that moved only around the vertices (a core's result, one of its new vertices moved
// anywhere), looking at the faces around them alone decides as corefinement's check of the whole
// mesh does: every wrong meeting has a face that moved.
void expectAgreementAroundOnly(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices) {
  EXPECT_EQ(LocalCrossingCheck::isSoundAround(mesh, vertices, nullptr, LocalCrossingCheck::Surface::closed,
                                              LocalCrossingCheck::Near::aroundOnly),
            InexactBooleanPass::isFreeOfCrossings(mesh));
}

// Told the surface is closed, the check decides as it does on closed meshes, and still refuses a
// mesh it finds open, or cannot read, near the vertices. Told it can read it too, it decides alike
// on every closed mesh it can read.
TEST(LocalCrossingCheckTests, FindsFacesMeetingWronglyNearTheVertices) {
  const auto readable = [](const TriangleMesh& mesh) {
    return std::all_of(mesh.vertices.begin(), mesh.vertices.end(),
                       [](const auto& p) { return std::isfinite(p[0] + p[1] + p[2]); }) &&
           std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                       [&mesh](const auto& t) { return isProperTriangle(t, mesh.vertices.size()); });
  };
  for (const CheckCase& c : handMadeCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LocalCrossingCheck::isSoundAround(c.mesh, c.vertices), c.sound);
    expectAgreement(c.mesh, c.vertices, c.faultAway);
    const bool closed = testing::isClosedManifold(c.mesh);
    if (closed || !c.faultAway) {
      EXPECT_EQ(LocalCrossingCheck::isSoundAround(c.mesh, c.vertices, nullptr, LocalCrossingCheck::Surface::closed),
                c.sound);
    }
    if (closed && readable(c.mesh)) {
      EXPECT_EQ(
          LocalCrossingCheck::isSoundAround(c.mesh, c.vertices, nullptr, LocalCrossingCheck::Surface::closedReadable),
          c.sound);
    }
  }
}

// Looking at the faces around the vertices alone, the check still finds them meeting any face, but
// no longer two faces next to them and far from them that meet each other: those did not move.
TEST(LocalCrossingCheckTests, LooksAtTheFacesAroundTheVerticesAlone) {
  const auto aroundOnly = [](const TriangleMesh& mesh, std::uint32_t vertex) {
    return LocalCrossingCheck::isSoundAround(mesh, {vertex}, nullptr, LocalCrossingCheck::Surface::unproven,
                                             LocalCrossingCheck::Near::aroundOnly);
  };
  EXPECT_TRUE(aroundOnly(boxWithTopVertexAt({5, 5, 4}), 8));
  EXPECT_FALSE(aroundOnly(boxWithTopVertexAt({5, 5, -1}), 8));
  EXPECT_FALSE(aroundOnly(boxWithTopVertexAt({12, 5, 10}), 8));
  EXPECT_FALSE(aroundOnly(boxAndTetrahedronPointingAt({3, 4, 10}), 11));
  const TriangleMesh boxThroughASide = joinedMeshes(boxWithTopVertexAt({5, 5, 10}), boxMesh({4, -1, 8}, {6, 1, 9}));
  EXPECT_FALSE(LocalCrossingCheck::isSoundAround(boxThroughASide, {8}));
  EXPECT_TRUE(aroundOnly(boxThroughASide, 8));
}

// The faces with a corner among the vertices, then every face sharing a side with one of those.
std::vector<std::uint32_t> facesAroundAndNext(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices) {
  const auto hasCorner = [&vertices](const std::array<std::uint32_t, 3>& t) {
    return std::any_of(t.begin(), t.end(), [&vertices](std::uint32_t v) {
      return std::find(vertices.begin(), vertices.end(), v) != vertices.end();
    });
  };
  std::vector<std::uint32_t> fans;
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    if (hasCorner(mesh.triangles[f])) fans.push_back(f);
  }
  std::vector<std::uint32_t> faces;
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    const auto& t = mesh.triangles[f];
    const bool next = std::any_of(fans.begin(), fans.end(), [&](std::uint32_t g) {
      const auto& u = mesh.triangles[g];
      return std::count_if(t.begin(), t.end(),
                           [&u](std::uint32_t v) { return std::find(u.begin(), u.end(), v) != u.end(); }) >= 2;
    });
    if (next) faces.push_back(f);
  }
  return faces;
}

// Given the faces the check around the vertices reads and every face as the ones they may reach,
// the check among given faces decides as the check around the vertices does, on closed meshes
// (it does not read the rest of the mesh, so it cannot tell an open one).
TEST(LocalCrossingCheckTests, ChecksAmongGivenFacesAsAroundTheirVertices) {
  for (const CheckCase& c : handMadeCases()) {
    if (!testing::isClosedManifold(c.mesh)) continue;
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> all(c.mesh.triangles.size());
    std::iota(all.begin(), all.end(), 0U);
    EXPECT_EQ(LocalCrossingCheck::isSoundAmong(c.mesh, facesAroundAndNext(c.mesh, c.vertices), all), c.sound);
  }
  const TriangleMesh box = boxWithTopVertexAt({5, 5, 10});
  const auto faces = static_cast<std::uint32_t>(box.triangles.size());
  EXPECT_TRUE(LocalCrossingCheck::isSoundAmong(box, {0, 1}, {0, 1, 2, 3}));
  EXPECT_FALSE(LocalCrossingCheck::isSoundAmong(box, {0, faces}, {0, 1}));
  EXPECT_FALSE(LocalCrossingCheck::isSoundAmong(box, {0}, {1, faces}));
}

// Asked for them, the check lists the faces it finds meeting wrongly: each meets some face wrongly
// by the check among given faces, and every face around the vertices or next to them that does is
// there. A mesh it cannot read lists none.
TEST(LocalCrossingCheckTests, ListsTheFacesMeetingWrongly) {
  for (const CheckCase& c : handMadeCases()) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> wrong{7};
    EXPECT_EQ(LocalCrossingCheck::isSoundAround(c.mesh, c.vertices, &wrong), c.sound);
    const bool finite = std::all_of(c.mesh.vertices.begin(), c.mesh.vertices.end(), [](const Point& p) {
      return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    });
    if (c.sound || !finite || !testing::isClosedManifold(c.mesh)) {
      EXPECT_TRUE(wrong.empty());
      continue;
    }
    EXPECT_TRUE(std::is_sorted(wrong.begin(), wrong.end()));
    std::vector<std::uint32_t> all(c.mesh.triangles.size());
    std::iota(all.begin(), all.end(), 0U);
    for (const std::uint32_t f : wrong) EXPECT_FALSE(LocalCrossingCheck::isSoundAmong(c.mesh, {f}, all)) << f;
    for (const std::uint32_t f : facesAroundAndNext(c.mesh, c.vertices)) {
      if (!LocalCrossingCheck::isSoundAmong(c.mesh, {f}, all)) {
        EXPECT_TRUE(std::binary_search(wrong.begin(), wrong.end(), f)) << f;
      }
    }
  }
}

TEST(LocalCrossingCheckTests, RefusesCoordinatesTooLargeForExactSigns) {
  TriangleMesh huge = boxWithTopVertexAt({5, 5, 10});
  for (auto& p : huge.vertices) p[0] *= 1e300;
  EXPECT_FALSE(LocalCrossingCheck::isSoundAround(huge, {8}));
}

TriangleMesh turned(TriangleMesh mesh, Point centre, double degrees) {
  const double angle = degrees * std::numbers::pi / 180;
  for (Point& p : mesh.vertices) {
    const double x = p[0] - centre[0];
    const double y = p[1] - centre[1];
    p[0] = centre[0] + x * std::cos(angle) - y * std::sin(angle);
    p[1] = centre[1] + x * std::sin(angle) + y * std::cos(angle);
  }
  return mesh;
}

// A random solid near the origin; `onGrid` puts it on a half-millimetre grid, where faces share
// planes and the core's new vertices land exactly on other faces.
TriangleMesh randomSolid(std::mt19937& random, bool onGrid) {
  std::uniform_real_distribution<double> place(-6, 6);
  std::uniform_int_distribution<int> gridStep(-12, 12);
  std::uniform_int_distribution<int> kind(0, 3);
  const auto coordinate = [&] { return onGrid ? 0.5 * gridStep(random) : place(random); };
  const Point at{coordinate(), coordinate(), coordinate()};
  const double s = onGrid ? 0.5 * (8 + std::abs(gridStep(random))) : 4 + std::abs(place(random));
  switch (kind(random)) {
    case 0:
      return boxMesh(at, {at[0] + s, at[1] + 0.5 * s, at[2] + 1.5 * s});
    case 1:
      return sphereMesh(at, 0.5 * s, 16);
    case 2:
      return cylinderMesh(at, 0.5 * s, 2 * s, 12);
    default:
      return turned(boxMesh(at, {at[0] + s, at[1] + s, at[2] + 0.5 * s}), at, onGrid ? 90 : place(random) * 7);
  }
}

// One new vertex moved: by a random step about as long as its edges, onto another vertex, or into
// the plane of another vertex along one axis (where faces of the box-like solids lie).
TriangleMesh withOneVertexMoved(std::mt19937& random, TriangleMesh mesh, std::uint32_t v) {
  std::uniform_int_distribution<std::size_t> anyVertex(0, mesh.vertices.size() - 1);
  std::uniform_real_distribution<double> step(-1.5, 1.5);
  std::uniform_int_distribution<int> way(0, 2);
  Point& p = mesh.vertices[v];
  const Point other = mesh.vertices[anyVertex(random)];
  switch (way(random)) {
    case 0:
      for (double& x : p) x += step(random);
      break;
    case 1:
      p = other;
      break;
    default:
      p[static_cast<std::size_t>(way(random))] = other[static_cast<std::size_t>(way(random))];
      break;
  }
  return mesh;
}

// The core's results, and those results with one new vertex moved. Operands are free of crossings
// and the faces the core leaves whole do not cross each other, so only faces near the new vertices
// can meet wrongly (the same after moving one of them).
void expectAgreementOnCoreResults(bool onGrid, int pairs) {
  std::mt19937 random(onGrid ? 7001u : 7002u);
  std::uniform_int_distribution<int> pick(0, 2);
  int results = 0;
  for (int n = 0; n < pairs; ++n) {
    const TriangleMesh first = randomSolid(random, onGrid);
    const TriangleMesh second = randomSolid(random, onGrid);
    const auto operation = static_cast<BooleanOperation>(pick(random));
    const MeshBooleanOutcome core = MeshBoolean::combine(operation, first, second);
    if (core.failure != MeshBooleanFailure::none || core.newVertices.empty()) continue;
    SCOPED_TRACE("pair " + std::to_string(n));
    ++results;
    expectAgreement(core.mesh, core.newVertices, false);
    expectAgreementAroundOnly(core.mesh, core.newVertices);
    std::uniform_int_distribution<std::size_t> anyNew(0, core.newVertices.size() - 1);
    for (int k = 0; k < 4; ++k) {
      const std::uint32_t v = core.newVertices[anyNew(random)];
      SCOPED_TRACE("vertex " + std::to_string(v) + " moved, try " + std::to_string(k));
      const TriangleMesh moved = withOneVertexMoved(random, core.mesh, v);
      expectAgreement(moved, core.newVertices, false);
      expectAgreementAroundOnly(moved, core.newVertices);
    }
  }
  // The comparisons are only worth something when the core decided a fair share of the pairs.
  EXPECT_GT(results, pairs / 5);
}

TEST(LocalCrossingCheckTests, AgreesWithCorefinementsCheckOnCoreResults) { expectAgreementOnCoreResults(false, 60); }

TEST(LocalCrossingCheckTests, AgreesWithCorefinementsCheckOnCoreResultsOnAGrid) {
  expectAgreementOnCoreResults(true, 60);
}

// A plate drilled in one batch: its flat faces are cut into long slivers between the holes, and the
// rims' vertices fan out over them; moving rim vertices tests every kind of contact there.
TEST(LocalCrossingCheckTests, AgreesWithCorefinementsCheckOnADrilledPlate) {
  const TriangleMesh plate = boxMesh({0, 0, 0}, {60, 60, 3});
  std::vector<TriangleMesh> holes;
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) holes.push_back(cylinderMesh({5.3 + 10 * i, 4.6 + 10 * j, -1.1}, 3.7, 5.3, 16));
  }
  std::vector<const TriangleMesh*> operands{&plate};
  for (const TriangleMesh& hole : holes) operands.push_back(&hole);
  const MeshBooleanOutcome core = MeshBoolean::evaluate(BooleanOperation::subtract, operands);
  ASSERT_EQ(core.failure, MeshBooleanFailure::none);
  EXPECT_TRUE(LocalCrossingCheck::isSoundAround(core.mesh, core.newVertices));
  expectAgreement(core.mesh, core.newVertices, false);
  std::mt19937 random(7003u);
  std::uniform_int_distribution<std::size_t> anyNew(0, core.newVertices.size() - 1);
  for (int k = 0; k < 12; ++k) {
    const std::uint32_t v = core.newVertices[anyNew(random)];
    SCOPED_TRACE("vertex " + std::to_string(v) + " moved, try " + std::to_string(k));
    const TriangleMesh moved = withOneVertexMoved(random, core.mesh, v);
    expectAgreement(moved, core.newVertices, false);
    expectAgreementAroundOnly(moved, core.newVertices);
  }
}

}  // namespace localCrossingCheckTests
}  // namespace zelto::meshlib
