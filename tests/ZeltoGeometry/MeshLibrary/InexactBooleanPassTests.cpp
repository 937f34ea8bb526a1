#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/ExactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FixtureMeshes.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"

namespace zelto::meshlib {
namespace inexactBooleanPassTests {

using namespace testing;

// A unit cube whose top front edge runs through two vertices rounded to one point (8 and 9): the
// edge between them has no length and its two faces none either, as when rounding brings
// together the ends of an edge shorter than a rounding step.
TriangleMesh cubeWithCollapsedEdge() {
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},   {0, 0, 1},
                   {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0.5, 0, 1}, {0.5, 0, 1}};
  mesh.triangles = {{0, 2, 1}, {0, 3, 2}, {4, 8, 6}, {8, 9, 6}, {9, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 9},
                    {0, 9, 8}, {0, 8, 4}, {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
  return mesh;
}

// A unit cube whose top face has a vertex (8) rounded a fraction of an ulp across the face's
// diagonal: the thin face over the diagonal turns over and lies folded on its neighbour.
TriangleMesh cubeWithFoldedSliver() {
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0},
                   {0, 1, 0}, {0, 0, 1}, {1, 0, 1},
                   {1, 1, 1}, {0, 1, 1}, {0.5, std::nextafter(0.5, 0.0), 1}};
  mesh.triangles = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 8}, {4, 8, 7}, {8, 6, 7}, {0, 1, 5},
                    {0, 5, 4}, {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
  return mesh;
}

// The box [1, 2] × [0, 1]² as a Boolean along a crease leaves it: on the top edge of its face x = 1,
// points A (8) and B (10) rounded a quarter of a micrometre either side of a corner M (9); on the
// top, a vertex P (11) 5e-8 inside that edge; on the face x = 1, a vertex S (12) 8e-9 below the
// top, so that the faces S A M and S M B are lower than a rounding step over their long sides.
// The face beyond S A has its far corner (4) on the edge, so no flip mends S A M; moving A onto M
// folds the top face Q P A (Q = 6) over its neighbours in their plane, sweeping no volume, while
// M moves onto A along the straight edge and changes nothing.
TriangleMesh boxWithLowFacesAlongACrease() {
  const double d = 2.5e-7;
  TriangleMesh mesh;
  mesh.vertices = {{1, 0, 0},       {2, 0, 0},          {2, 1, 0},         {1, 1, 0},       {1, 0, 1},
                   {2, 0, 1},       {2, 1, 1},          {1, 1, 1},         {1, 0.5 - d, 1}, {1, 0.5, 1},
                   {1, 0.5 + d, 1}, {1 + 5e-8, 0.5, 1}, {1, 0.9, 1 - 8e-9}};
  mesh.triangles = {{8, 4, 5},   {8, 5, 6},   {6, 11, 8}, {6, 10, 11}, {11, 9, 8}, {11, 10, 9}, {6, 7, 10}, {12, 7, 3},
                    {12, 10, 7}, {12, 9, 10}, {12, 8, 9}, {12, 4, 8},  {12, 0, 4}, {12, 3, 0},  {0, 2, 1},  {0, 3, 2},
                    {1, 2, 6},   {1, 6, 5},   {0, 1, 5},  {0, 5, 4},   {3, 7, 6},  {3, 6, 2}};
  return mesh;
}

TEST(RoundSoundly, MendsFacesThatRoundingCollapsedOrFolded) {
  struct Case {
    const char* name;
    TriangleMesh mesh;
    std::vector<std::uint32_t> rounded;
    ResultVertices vertices;
    std::size_t corners;
  };
  // Lean results also lose the vertex left on a straight edge or inside a flat face; full ones
  // keep it.
  const std::vector<Case> cases{
      {"edge of no length, lean", cubeWithCollapsedEdge(), {8, 9}, ResultVertices::lean, 8},
      {"edge of no length, all vertices", cubeWithCollapsedEdge(), {8, 9}, ResultVertices::all, 9},
      {"folded sliver, lean", cubeWithFoldedSliver(), {8}, ResultVertices::lean, 8},
      {"folded sliver, all vertices", cubeWithFoldedSliver(), {8}, ResultVertices::all, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TriangleMesh mesh = c.mesh;
    ASSERT_TRUE(InexactBooleanPass::roundSoundly(mesh, c.rounded, c.vertices));
    EXPECT_TRUE(isClosedManifold(mesh));
    EXPECT_NEAR(signedVolume(mesh), 1.0, 1e-12);
    EXPECT_EQ(mesh.vertices.size(), c.corners);
    EXPECT_EQ(mesh.triangles.size(), 2 * c.corners - 4);
    EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(mesh));
  }
  EXPECT_FALSE(InexactBooleanPass::isFreeOfCrossings(cubeWithFoldedSliver()));
}

// Mending may move vertices across a plane (here B onto S, 8e-9 below the top) within the volume
// it allows, 1e-9 of the solid's; it must not fold a face over its neighbours.
TEST(RoundSoundly, MendsLowFacesAlongACreaseWithoutFoldingTheFacesBeside) {
  for (const ResultVertices vertices : {ResultVertices::lean, ResultVertices::all}) {
    TriangleMesh mesh = boxWithLowFacesAlongACrease();
    ASSERT_TRUE(InexactBooleanPass::roundSoundly(mesh, {8, 10}, vertices));
    EXPECT_TRUE(isClosedManifold(mesh));
    EXPECT_EQ(eulerCharacteristic(mesh), 2);
    EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(mesh));
    EXPECT_NEAR(signedVolume(mesh), 1.0, 1e-9);
    const Bounds bounds = boundsOf(mesh);
    EXPECT_EQ(bounds.min, (Point{1, 0, 0}));
    EXPECT_EQ(bounds.max, (Point{2, 1, 1}));
  }
}

// A unit cube with a low bump on each of its faces y = 0 and x = 1, whose common edge A B (1, 5)
// each face reaches with a triangle of no area: on the face y = 0 the one with its third corner P
// (8) on the edge, on the face x = 1 the one with its third corner Q (9) a few units in the last
// place inside the face, as when an exact result had one point there for two corners and rounding
// set them apart. The bumps keep P and Q from sliding along the edge, and flipping A B leaves two
// faces with the short side P Q, which then goes.
TriangleMesh cubeWithLowFacesMeetingAcrossAnEdge() {
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, 0},        {1, 0, 0},        {1, 1, 0},       {0, 1, 0},      {0, 0, 1},
                   {1, 0, 1},        {1, 1, 1},        {0, 1, 1},       {1, 0, 0.5},    {1, 1e-16, 0.5 + 4e-16},
                   {0.6, -0.2, 0.3}, {0.5, -0.1, 0.7}, {1.2, 0.4, 0.3}, {1.1, 0.6, 0.7}};
  mesh.triangles = {{0, 2, 1},  {0, 3, 2},   {4, 5, 6},   {4, 6, 7},  {3, 7, 6},  {3, 6, 2},   {0, 4, 7},  {0, 7, 3},
                    {0, 1, 10}, {1, 8, 10},  {8, 11, 10}, {8, 5, 11}, {5, 4, 11}, {4, 10, 11}, {4, 0, 10}, {1, 5, 8},
                    {1, 2, 12}, {2, 13, 12}, {2, 6, 13},  {6, 5, 13}, {5, 9, 13}, {9, 12, 13}, {9, 1, 12}, {1, 9, 5}};
  return mesh;
}

TEST(RoundSoundly, JoinsCornersThatRoundingSetApartAcrossAnEdge) {
  for (const ResultVertices vertices : {ResultVertices::lean, ResultVertices::all}) {
    TriangleMesh mesh = cubeWithLowFacesMeetingAcrossAnEdge();
    ASSERT_TRUE(InexactBooleanPass::roundSoundly(mesh, {8, 9}, vertices));
    EXPECT_TRUE(isClosedManifold(mesh));
    EXPECT_EQ(eulerCharacteristic(mesh), 2);
    EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(mesh));
    // The cube and its two bumps.
    EXPECT_NEAR(signedVolume(mesh), 673.0 / 600.0, 1e-12);
    const Bounds bounds = boundsOf(mesh);
    EXPECT_EQ(bounds.min, (Point{0, -0.2, 0}));
    EXPECT_EQ(bounds.max, (Point{1.2, 1, 1}));
  }
}

// A unit cube whose top face is a fan around its centre P (8), and above it a pyramid standing on
// its tip, cut off just above P by a small triangle (9, 10, 11) that rounding brought to P's place:
// the exact solids do not touch. The tip's three copies are joined by edges of no length, so the
// four vertices at P's place count as joined until mending makes the tip one vertex; that vertex
// and P then lie at one place that no edge joins, and are parted.
TriangleMesh cubeUnderAPyramidWhoseCutTipRoundingFlattened() {
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, 0},     {1, 0, 0},     {1, 1, 0},     {0, 1, 0}, {0, 0, 1},
                   {1, 0, 1},     {1, 1, 1},     {0, 1, 1},     {0.5, 0.5, 1},
                   {0.5, 0.5, 1}, {0.5, 0.5, 1}, {0.5, 0.5, 1}, {0, 0, 2}, {1, 0, 2}, {0.5, 1, 2}};
  mesh.triangles = {{0, 2, 1},    {0, 3, 2},    {0, 1, 5},    {0, 5, 4},    {3, 7, 6},    {3, 6, 2},
                    {0, 4, 7},    {0, 7, 3},    {1, 2, 6},    {1, 6, 5},    {4, 5, 8},    {5, 6, 8},
                    {6, 7, 8},    {7, 4, 8},    {12, 13, 14}, {9, 11, 10},  {9, 10, 13},  {9, 13, 12},
                    {10, 11, 14}, {10, 14, 13}, {11, 9, 12},  {11, 12, 14}};
  return mesh;
}

TEST(RoundSoundly, PartsAVertexFromCopiesThatMendingJoinsIntoOne) {
  for (const ResultVertices vertices : {ResultVertices::lean, ResultVertices::all}) {
    TriangleMesh mesh = cubeUnderAPyramidWhoseCutTipRoundingFlattened();
    ASSERT_TRUE(InexactBooleanPass::roundSoundly(mesh, {8, 9, 10, 11}, vertices));
    EXPECT_TRUE(isClosedManifold(mesh));
    // Two shells, each a sphere.
    EXPECT_EQ(eulerCharacteristic(mesh), 4);
    EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(mesh));
    // The cube and the pyramid of height 1 on a triangle of area 1/2.
    EXPECT_NEAR(signedVolume(mesh), 7.0 / 6.0, 1e-9);
    const Bounds bounds = boundsOf(mesh);
    EXPECT_EQ(bounds.min, (Point{0, 0, 0}));
    EXPECT_EQ(bounds.max, (Point{1, 1, 2}));
  }
}

// Two tetrahedra, one standing on its base (z = 0) and one on its tip under the base z = 2, whose
// tips are triangles a few units in the last place across around (1, 1, 1), joined tip to tip by
// a tube of four faces: the exact surface is one shell with a neck narrower than a rounding step.
// The tips share their corner at the point itself (0), which rounding left; the others (1 and 2 on
// the lower tip, 3 and 4 above them on the upper) are rounded ones, 1, 2 and 3 by `offsets` units
// in the last place off the point across, 4 by `fourth` units along each axis.
TriangleMesh tetrahedraJoinedByANeck(const std::array<int, 3>& offsets, const std::array<int, 3>& fourth) {
  const double e = std::ldexp(1.0, -52);
  const double s = std::sqrt(3.0) / 2.0;
  TriangleMesh mesh;
  mesh.vertices = {{1, 1, 1},
                   {1 - offsets[0] * e, 1 + offsets[0] * e, 1},
                   {1 - offsets[1] * e, 1 - offsets[1] * e, 1},
                   {1 - offsets[2] * e, 1 + offsets[2] * e, 1 + 2 * e},
                   {1 + fourth[0] * e, 1 + fourth[1] * e, 1 + fourth[2] * e},
                   {2, 1, 0},
                   {0.5, 1 + s, 0},
                   {0.5, 1 - s, 0},
                   {2, 1, 2},
                   {0.5, 1 + s, 2},
                   {0.5, 1 - s, 2}};
  // Lower base, upper top, then the sides of each from its base to its tip, then the tube.
  mesh.triangles = {{5, 7, 6}, {8, 9, 10}, {5, 6, 1}, {5, 1, 0}, {6, 7, 2},  {6, 2, 1},
                    {7, 5, 0}, {7, 0, 2},  {0, 3, 9}, {0, 9, 8}, {3, 4, 10}, {3, 10, 9},
                    {4, 0, 8}, {4, 8, 10}, {0, 1, 3}, {1, 2, 4}, {1, 4, 3},  {2, 0, 4}};
  return mesh;
}

// Mending collapses a neck narrower than a rounding step into a loop of edges shorter than the
// step. Where rounding put a corner of the neck on the shared one, left at one place with it (an
// edge of no length between them), the neck cannot stay in doubles: it is cut there, each side
// closed and parted from the other by a few units in the last place, two shells where the exact
// surface had one, with its volume and bounds. Where the tube collapses into two such loops, the
// piece between them is a shell within a step across, which goes. Where rounding kept the corners
// apart, the sliver neck stays, also where a face around it is left with its corners on one line
// (corner 4 on the upper tetrahedron's edge from the shared corner to (2, 1, 2)): a corner moves a
// unit in the last place off that line, and the face has an area again.
TEST(RoundSoundly, CutsANeckNarrowerThanARoundingStep) {
  struct Case {
    const char* name;
    std::array<int, 3> offsets;
    std::array<int, 3> fourth;
    long eulerCharacteristic;
  };
  const std::vector<Case> cases{
      {"corner 1 on the shared one", {0, 2, 2}, {-2, -2, 2}, 4},
      {"corner 2 on the shared one, corner 3 just above it", {2, 0, 0}, {-2, -2, 2}, 4},
      {"every corner apart", {1, 2, 1}, {-2, -2, 2}, 2},
      {"every corner apart, one on a line with two others", {1, 2, 1}, {-2, 0, -2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TriangleMesh before = tetrahedraJoinedByANeck(c.offsets, c.fourth);
    ASSERT_TRUE(isClosedManifold(before));
    ASSERT_EQ(eulerCharacteristic(before), 2);
    // Each tetrahedron: a base of area 3 sqrt(3) / 4, a height of 1.
    ASSERT_NEAR(signedVolume(before), std::sqrt(3.0) / 2.0, 1e-12);
    for (const ResultVertices vertices : {ResultVertices::lean, ResultVertices::all}) {
      TriangleMesh mesh = before;
      ASSERT_TRUE(InexactBooleanPass::roundSoundly(mesh, {1, 2, 3, 4}, vertices));
      EXPECT_TRUE(isClosedManifold(mesh));
      // Two shells, each a sphere, or one.
      EXPECT_EQ(eulerCharacteristic(mesh), c.eulerCharacteristic);
      EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(mesh));
      EXPECT_NEAR(signedVolume(mesh), signedVolume(before), 1e-9 * signedVolume(before));
      const Bounds bounds = boundsOf(mesh);
      EXPECT_EQ(bounds.min, (Point{0.5, 1 - std::sqrt(3.0) / 2.0, 0}));
      EXPECT_EQ(bounds.max, (Point{2, 1 + std::sqrt(3.0) / 2.0, 2}));
    }
  }
}

// Unions taken from long chains of Booleans, whose exact results rounding broke among the hairline
// features earlier steps left on the base; each once kept its exact coordinates, and every later
// Boolean on it ran on exact numbers.
// - A 16-sided cylinder whose side edge x = 1 meets the corner of a face of the base along one point.
//   Corefinement shrinks the base by a hair to part that contact, which leaves faces lower than a
//   rounding step along the crease that the cylinder then crosses, and a corner on the cylinder's
//   bottom 5e-8 inside it. Mending those faces once folded a bottom face over its neighbours.
// - A sphere, a 12-sided cylinder and a box on a base with a wall 1e-8 high (near (4.612, 2.030,
//   4)). Rounding brings together two corners of a sliver wedge on that wall whose ends also share a
//   corner beyond the wedge's two faces: the edge between them cannot be collapsed without pinching
//   the surface until the edge to that corner is flipped away.
// - A 16-sided cylinder whose crossings with a flat face of the base come side by side a unit in the
//   last place apart, no edge joining them: rounded to one place, their fans face one way, and moved
//   along their normals they stayed together. Parted within the face, each into its own fan, they
//   come back in doubles.
// An 8-sided rod along z whose bottom cap a unit in the last place tilts (three corners lower than
// the others, as an earlier rounding left them), cut by a box from the cap's plane up: the cut
// leaves a wafer at most a unit thick under the tilted half of the cap, a shell of its own that
// rounding flattens onto itself.
TriangleMesh rodWithATiltedCap() {
  TriangleMesh rod = cylinderMesh({4, 2.5, 1}, 0.5, 6, 8);
  for (auto& v : rod.vertices) {
    if (v[2] == 1 && v[0] < 3.9) v[2] = std::nextafter(1.0, 0.0);
  }
  return rod;
}

TEST(RoundSoundly, ExactResultsAmongHairlineFeaturesComeBackInDoubles) {
  struct Case {
    const char* name;
    BooleanOperation operation;
    TriangleMesh base;
    std::vector<TriangleMesh> others;
    // Shells thinner than a rounding step that rounding drops.
    int flatShells;
  };
  const std::vector<Case> cases{
      {"cylinder touching the base along an edge",
       BooleanOperation::add,
       fixtureMesh("cylinder-touching-base.off"),
       {cylinderMesh({2.5, 3, 4.5}, 1.5, 0.5, 16)},
       0},
      {"a sphere, a cylinder and a box over a hairline wall",
       BooleanOperation::add,
       fixtureMesh("hairline-wall-base.off"),
       {sphereMesh({3, 2, 2}, 1, 8), cylinderMesh({3.5, 2, 4}, 1.5, 3, 12), boxMesh({3, 1.5, 3}, {6, 2.5, 4})},
       0},
      {"a cylinder whose crossings with a face come side by side",
       BooleanOperation::add,
       fixtureMesh("crossings-side-by-side-base.off"),
       {cylinderMesh({4.5, 1, 1}, 0.5, 2.5, 16)},
       0},
      // Faces of the base lie within 1e-7 of the plane of the box's bottom, tilted: the cut leaves
      // a wedge between the bottom and one of them, thinner than a rounding step where it ends at
      // the box's side. Mending that low end joins the wedge's two sheets at the corners there,
      // and the two, each triangulated its own way, cross by units in the last place.
      {"a box whose bottom meets a face of the base at a grazing angle",
       BooleanOperation::subtract,
       fixtureMesh("box-grazing-a-tilted-face-base.off"),
       {fixtureMesh("box-grazing-a-tilted-face-cutter.off")},
       0},
      // Rounding leaves a face with a side shorter than a step and its corners on one line, whose
      // side mending cannot collapse (its ends share a corner beyond its two faces); a corner of
      // that side moves a unit in the last place off the line.
      {"a small sphere cut where it touches the base",
       BooleanOperation::subtract,
       fixtureMesh("sphere-cut-finer-than-rounding-base.off"),
       {fixtureMesh("sphere-cut-finer-than-rounding-cutter.off")},
       0},
      {"a box cut from the plane of a cap tilted by a unit in the last place",
       BooleanOperation::subtract,
       rodWithATiltedCap(),
       {boxMesh({3.5, 1.5, 1}, {6.5, 3, 3})},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.base.triangles.empty());
    std::vector<BooleanOperand> operands;
    if (c.operation == BooleanOperation::subtract) operands.push_back({&c.base, MeshBox::of(c.base), nullptr, true});
    for (const TriangleMesh& other : c.others) operands.push_back({&other, MeshBox::of(other), nullptr, true});
    if (c.operation != BooleanOperation::subtract) operands.push_back({&c.base, MeshBox::of(c.base), nullptr, true});
    std::vector<const BooleanOperand*> pointers;
    for (const BooleanOperand& operand : operands) pointers.push_back(&operand);
    const ExactBooleanPass::Result exact = ExactBooleanPass::run(c.operation, pointers);
    TriangleMesh mesh = exact.mesh;
    ASSERT_TRUE(InexactBooleanPass::roundSoundly(mesh, exact.roundedVertices, ResultVertices::lean));
    EXPECT_TRUE(isClosedManifold(mesh));
    EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(mesh));
    // The exact result's volume and topology, from its coordinates rounded once (the volume to 1e-16
    // of it at most), less the dropped shells (each a sphere, of no volume to speak of).
    EXPECT_NEAR(signedVolume(mesh), signedVolume(exact.mesh), 1e-9 * signedVolume(exact.mesh));
    EXPECT_EQ(eulerCharacteristic(mesh), eulerCharacteristic(exact.mesh) - 2 * c.flatShells);
  }
}

// Two solids parted by moves of a few units in the last place: closed, apart, free of crossings,
// with the volume (the moves sweep pyramids that low) and the bounds of `before`.
void expectTwoPartedSolids(const TriangleMesh& mesh, const TriangleMesh& before, const Point& max) {
  EXPECT_TRUE(isClosedManifold(mesh));
  EXPECT_EQ(eulerCharacteristic(mesh), 4);
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(mesh));
  EXPECT_NEAR(signedVolume(mesh), signedVolume(before), 1e-9 * signedVolume(before));
  const Bounds bounds = boundsOf(mesh);
  EXPECT_EQ(bounds.min, (Point{0, 0, 0}));
  EXPECT_EQ(bounds.max, max);
}

// The unit cube and the box [1, 2] × [1, 2] × [lowest, lowest + 1] side by side, the second's vertices
// at x = y = 1 standing for places rounding brought onto the first's: the exact surface came
// within a unit in the last place of itself along their common edge, or at their common corner.
TriangleMesh cubesBroughtTogether(double lowest) {
  TriangleMesh mesh = boxMesh({0, 0, 0}, {1, 1, 1});
  const TriangleMesh other = boxMesh({1, 1, lowest}, {2, 2, lowest + 1});
  const auto offset = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), other.vertices.begin(), other.vertices.end());
  for (const auto& t : other.triangles) mesh.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
  return mesh;
}

// Vertices that rounding brought to one place, no edge joining them, are parted by a few units in
// the last place, each into its own solid, and the result comes back in doubles: two sheets meeting
// at a point or along an edge. Where no vertex there was rounded, the exact surface itself touches
// there, and the result is left as it was for the exact coordinates to keep.
TEST(RoundSoundly, PartsVerticesRoundingBroughtToOnePlace) {
  struct Case {
    const char* name;
    double lowest;
    std::vector<Point> rounded;
    bool parted;
  };
  const std::vector<Case> cases{
      {"at a corner", 1.0, {{1, 1, 1}}, true},
      {"along an edge", 0.0, {{1, 1, 0}, {1, 1, 1}}, true},
      {"along an edge, one end rounded", 0.0, {{1, 1, 1}}, false},
      {"touching exactly", 1.0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TriangleMesh before = cubesBroughtTogether(c.lowest);
    std::vector<std::uint32_t> rounded;
    for (std::uint32_t i = 0; i < before.vertices.size(); ++i) {
      if (std::find(c.rounded.begin(), c.rounded.end(), before.vertices[i]) != c.rounded.end()) rounded.push_back(i);
    }
    ASSERT_EQ(rounded.size(), 2 * c.rounded.size());
    for (const ResultVertices vertices : {ResultVertices::lean, ResultVertices::all}) {
      TriangleMesh mesh = before;
      ASSERT_EQ(InexactBooleanPass::roundSoundly(mesh, rounded, vertices), c.parted);
      if (!c.parted) {
        EXPECT_EQ(mesh.vertices, before.vertices);
        EXPECT_EQ(mesh.triangles, before.triangles);
        continue;
      }
      expectTwoPartedSolids(mesh, before, {2, 2, c.lowest + 1});
    }
  }
}

// Two blocks a few units in the last place apart: `near` and, from x = 1 + 4 ulp, [·, 2] × [0, 1]².
// The second block's face towards the first has a vertex P (the last) inside it, which rounding
// left at `p`: within a step of the first block, and its fan runs across the first block's faces.
TriangleMesh blocksWithAVertexRoundedAcross(const TriangleMesh& near, const Point& p) {
  const double x = 1.0 + 4.0 * std::ldexp(1.0, -52);
  TriangleMesh mesh = near;
  const auto o = static_cast<std::uint32_t>(mesh.vertices.size());
  const std::vector<Point> corners{{x, 0, 0}, {2, 0, 0}, {2, 1, 0}, {x, 1, 0}, {x, 0, 1},
                                   {2, 0, 1}, {2, 1, 1}, {x, 1, 1}, p};
  mesh.vertices.insert(mesh.vertices.end(), corners.begin(), corners.end());
  const std::vector<std::array<std::uint32_t, 3>> faces{{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5},
                                                        {0, 5, 4}, {3, 7, 6}, {3, 6, 2}, {1, 2, 6}, {1, 6, 5},
                                                        {0, 4, 8}, {4, 7, 8}, {7, 3, 8}, {3, 0, 8}};
  for (const auto& t : faces) mesh.triangles.push_back({t[0] + o, t[1] + o, t[2] + o});
  return mesh;
}

// Where two parts of a solid nearly touch, a vertex of one may round across a face or an edge of
// the other while every face stays wider than a rounding step: it is moved back by a few units in
// the last place, and the result comes back in doubles. A vertex deep across another face is a
// real crossing, which no such move parts.
TEST(RoundSoundly, PartsAVertexRoundedAcrossAnotherSheet) {
  const double belowOne = std::nextafter(1.0, 0.0);
  struct Case {
    const char* name;
    TriangleMesh near;
    Point p;
    bool parted;
  };
  const std::vector<Case> cases{
      {"across a face", boxMesh({0, 0, 0}, {1, 1, 1}), {belowOne, 0.5, 0.5}, true},
      {"onto a face, by its edge", boxMesh({0, 0, 0}, {1, 0.5, 1}), {belowOne, 0.5, 0.5}, true},
      {"deep across a face", boxMesh({0, 0, 0}, {1, 1, 1}), {0.9, 0.5, 0.5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TriangleMesh before = blocksWithAVertexRoundedAcross(c.near, c.p);
    const auto p = static_cast<std::uint32_t>(before.vertices.size() - 1);
    ASSERT_FALSE(InexactBooleanPass::isFreeOfCrossings(before));
    for (const ResultVertices vertices : {ResultVertices::lean, ResultVertices::all}) {
      TriangleMesh mesh = before;
      ASSERT_EQ(InexactBooleanPass::roundSoundly(mesh, {p}, vertices), c.parted);
      if (!c.parted) {
        EXPECT_EQ(mesh.vertices, before.vertices);
        continue;
      }
      expectTwoPartedSolids(mesh, before, {2, 1, 1});
    }
  }
}

// A piece added to a step of a random chain (cut down to the piece's neighbourhood), where the
// flat core's result crosses itself once the vertices it made are rounded: three of them lie a
// nanometre apart where corefinement makes one. Those vertices are the only ones the core moved
// off its exact result, as the exact pass's rounding moves its own, and the same mending takes the
// result back: the solid the exact pass gives, free of crossings. The piece touches the base at a
// corner, which each parts its own way by up to a micrometre, hence the tolerance of parted
// contacts.
TEST(RoundSoundly, MendsACoreResultAroundTheVerticesItMade) {
  const TriangleMesh piece = fixtureMesh("rounded-crossings-piece.off");
  const TriangleMesh base = fixtureMesh("rounded-crossings-base.off");
  ASSERT_FALSE(piece.triangles.empty());
  ASSERT_FALSE(base.triangles.empty());
  MeshBooleanOutcome core = MeshBoolean::combine(BooleanOperation::add, piece, base);
  ASSERT_EQ(core.failure, MeshBooleanFailure::none);
  ASSERT_FALSE(LocalCrossingCheck::isSoundAround(core.mesh, core.newVertices));
  ASSERT_TRUE(InexactBooleanPass::roundSoundly(core.mesh, core.newVertices, ResultVertices::lean));

  const BooleanOperand first{&piece, MeshBox::of(piece), nullptr};
  const BooleanOperand second{&base, MeshBox::of(base), nullptr};
  ExactBooleanPass::Result exact = ExactBooleanPass::run(BooleanOperation::add, {&first, &second});
  ASSERT_TRUE(InexactBooleanPass::roundSoundly(exact.mesh, exact.roundedVertices, ResultVertices::lean));
  ASSERT_TRUE(isClosedManifold(core.mesh));
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(core.mesh));
  EXPECT_NEAR(volumeOf(core.mesh), volumeOf(exact.mesh), 1e-6 * volumeOf(exact.mesh));
  EXPECT_EQ(genusOf(core.mesh), genusOf(exact.mesh));
  const auto bounds = boundingBoxOf(core.mesh);
  const auto expected = boundingBoxOf(exact.mesh);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], expected[i], 1e-6);
}

}  // namespace inexactBooleanPassTests
}  // namespace zelto::meshlib
