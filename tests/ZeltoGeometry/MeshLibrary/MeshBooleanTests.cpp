#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/ExactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/InsideOutParts.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FixtureMeshes.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace meshBooleanTests {

using testing::boxMesh;
using testing::cylinderMesh;
using testing::fixtureMesh;
using testing::isClosedManifold;
using testing::joinedMeshes;
using testing::prismMesh;
using testing::sphereMesh;
using Point = std::array<double, 3>;

// Corefinement, as the adapter runs it today: the reference the core must agree with.
TriangleMesh corefined(BooleanOperation operation, const TriangleMesh& first, const TriangleMesh& second) {
  const std::vector<BooleanOperand> operands{{&first, MeshBox::of(first), nullptr},
                                             {&second, MeshBox::of(second), nullptr}};
  const BooleanOutcome outcome = BooleanEngine::evaluate(operation, operands);
  EXPECT_EQ(outcome.result.status, 0);
  return outcome.result.mesh;
}

// The mesh turned by `degrees` about the axis through `centre` along (1, 2, 3).
TriangleMesh rotated(TriangleMesh mesh, Point centre, double degrees) {
  const double norm = std::sqrt(14.0);
  const Point k{1 / norm, 2 / norm, 3 / norm};
  const double angle = degrees * std::numbers::pi / 180;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (Point& p : mesh.vertices) {
    const Point v{p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    const Point cross{k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
    const double dot = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    for (int i = 0; i < 3; ++i) p[i] = centre[i] + v[i] * c + cross[i] * s + k[i] * dot * (1 - c);
  }
  return mesh;
}

std::string operationName(BooleanOperation operation) {
  switch (operation) {
    case BooleanOperation::add:
      return "add";
    case BooleanOperation::subtract:
      return "subtract";
    case BooleanOperation::intersect:
      return "intersect";
  }
  return "";
}

// The core's result must be what corefinement gives: a closed manifold (or nothing) of the same
// volume and genus. Both round the new points to doubles, each its own way; 1e-9 of the operands'
// volume is far above that rounding and far below any missing or doubled piece.
void expectSameSolid(const MeshBooleanOutcome& core, const TriangleMesh& reference, double scale) {
  ASSERT_EQ(core.failure, MeshBooleanFailure::none);
  if (reference.triangles.empty()) {
    EXPECT_TRUE(core.mesh.triangles.empty());
    return;
  }
  ASSERT_TRUE(isClosedManifold(core.mesh));
  EXPECT_NEAR(volumeOf(core.mesh), volumeOf(reference), 1e-9 * scale);
  EXPECT_EQ(genusOf(core.mesh), genusOf(reference));
  const auto box = boundingBoxOf(core.mesh);
  const auto expected = boundingBoxOf(reference);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], expected[i], 1e-9 * std::cbrt(scale));
}

// The same solid, and one that does not cross itself anywhere.
void expectAgreement(const MeshBooleanOutcome& core, const TriangleMesh& reference, double scale) {
  expectSameSolid(core, reference, scale);
  if (core.mesh.triangles.empty()) return;
  EXPECT_TRUE(InexactBooleanPass::isSoundAround(core.mesh, core.newVertices));
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(core.mesh));
}

struct PairCase {
  std::string name;
  TriangleMesh first;
  TriangleMesh second;
};

std::vector<PairCase> crossingPairs() {
  const TriangleMesh box = boxMesh({0, 0, 0}, {10, 10, 10});
  return {
      {"OverlappingBoxes", box, boxMesh({3.3, 4.1, 5.7}, {13.1, 12.9, 17.3})},
      {"BoxAndRotatedCopy", box, rotated(box, {5, 5, 5}, 31)},
      {"CylinderThroughBox", box, cylinderMesh({4.9, 5.2, -2.1}, 3.1, 14.3, 24)},
      {"SphereInsideBoxCorner", box, sphereMesh({9.3, 8.7, 1.1}, 3.3, 24)},
      {"OffsetSpheres", sphereMesh({0, 0, 0}, 10, 64), sphereMesh({5.1, 3.3, 1.7}, 10, 64)},
      {"SphereAndTurnedCopy", sphereMesh({0, 0, 0}, 10, 48), rotated(sphereMesh({0, 0, 0}, 10, 48), {0, 0, 0}, 7)},
      {"CylinderAndTurnedCylinder", cylinderMesh({0, 0, -5}, 3, 10, 32),
       rotated(cylinderMesh({0.3, 0.2, -5}, 3, 10, 32), {0, 0, 0}, 80)},
      {"DisjointBoxes", box, boxMesh({20, 0, 0}, {25, 5, 5})},
      // Two vertical edges of the cutter pass exactly through the diagonals x + y = 10 of the top
      // and bottom faces: two edges meeting at a point, which δ alone would split in two.
      {"CutterEdgesThroughFaceDiagonals", box, boxMesh({3, 4, -1}, {6, 7, 12})},
      {"BoxInsideBox", box, boxMesh({2.5, 2.5, 2.5}, {7.5, 7.5, 7.5})},
  };
}

TEST(MeshBooleanTests, AgreesWithCorefinementOnCrossingSolids) {
  for (const PairCase& c : crossingPairs()) {
    const double scale = std::abs(volumeOf(c.first)) + std::abs(volumeOf(c.second));
    for (const BooleanOperation operation :
         {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}) {
      SCOPED_TRACE(c.name + " " + operationName(operation));
      expectAgreement(MeshBoolean::combine(operation, c.first, c.second), corefined(operation, c.first, c.second),
                      scale);
    }
  }
}

// A cutter whose vertical edges pass exactly through the diagonals of the plate's faces: the
// crossings δ splits in two are one vertex again, and the core decides this itself.
TEST(MeshBooleanTests, EdgesMeetingExactlyGiveOneVertex) {
  const TriangleMesh plate = boxMesh({0, 0, 0}, {10, 10, 10});
  const MeshBooleanOutcome through =
      MeshBoolean::combine(BooleanOperation::subtract, plate, boxMesh({3, 4, -1}, {6, 7, 12}));
  ASSERT_EQ(through.failure, MeshBooleanFailure::none);
  ASSERT_TRUE(isClosedManifold(through.mesh));
  EXPECT_NEAR(volumeOf(through.mesh), 1000 - 90, 1e-9);
  EXPECT_EQ(genusOf(through.mesh), 1);
}

// Cutters whose vertical edges pass a few ulps beside the plate's face diagonals: the crossings on a
// diagonal lie within rounding of each other and of the cutter's edge, so their order along the
// diagonal and the split of each face must come from exact signs, and the pieces that have no size
// in doubles must close up.
TEST(MeshBooleanTests, EdgesPassingUlpsBesideADiagonalAreDecided) {
  const TriangleMesh box = boxMesh({0, 0, 0}, {10, 10, 10});
  const auto moved = [](double x, double towards, int ulps) {
    for (int i = 0; i < ulps; ++i) x = std::nextafter(x, towards);
    return x;
  };
  for (const int ulps : {1, 2, 5, 64}) {
    for (const double side : {-1.0, 1.0}) {
      const double x = moved(3, 3 + side, ulps);
      const double y = moved(7, 7 + side, ulps);
      const std::vector<PairCase> cases{
          {"LowCornerMoved", box, boxMesh({x, 4, -1}, {6, 7, 12})},
          {"HighCornerMoved", box, boxMesh({3, 4, -1}, {6, y, 12})},
          {"BothMoved", box, boxMesh({x, 4, -1}, {6, y, 12})},
      };
      for (const PairCase& c : cases) {
        for (const BooleanOperation operation :
             {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}) {
          SCOPED_TRACE(c.name + " " + std::to_string(ulps * side) + " ulps " + operationName(operation));
          expectAgreement(MeshBoolean::combine(operation, c.first, c.second), corefined(operation, c.first, c.second),
                          std::abs(volumeOf(c.first)) + std::abs(volumeOf(c.second)));
        }
      }
    }
  }
}

// The tetrahedron on four points, its faces turned outward.
TriangleMesh tetrahedronMesh(const std::array<Point, 4>& corners) {
  TriangleMesh mesh{{corners.begin(), corners.end()}, {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}}};
  if (volumeOf(mesh) < 0) {
    for (auto& t : mesh.triangles) std::swap(t[1], t[2]);
  }
  return mesh;
}

// A cutter whose face lies on x - y - z = -1 - η passes η beside three corners of the unit cube:
// it cuts the edge from the kept corner (1, 1, 1) at 1 - η, which rounds onto that corner, and the
// edges at (0, 0, 1) and (0, 1, 0) at η from them, which doubles still hold. A crossing that
// rounds onto a corner is that corner in the faces of both solids; as a vertex of its own it left
// the cube's face a piece with two corners at one place, which could not be cut into triangles.
TEST(MeshBooleanTests, CrossingsThatRoundOntoACornerAreThatCorner) {
  const TriangleMesh cube = boxMesh({0, 0, 0}, {1, 1, 1});
  for (const int exponent : {-56, -60}) {
    const double eta = std::ldexp(1.0, exponent);
    // Corners on the plane, each with one coordinate small enough to carry η exactly, and an
    // apex on the side of the cube's corner (0, 1, 1).
    const TriangleMesh cutter = tetrahedronMesh(
        {{{3, 4.0625, -0.0625 + eta}, {-3, -1.9375, -0.0625 + eta}, {1.9375, -0.0625 + eta, 3}, {-1, 3, 1.5}}});
    const double scale = std::abs(volumeOf(cube)) + std::abs(volumeOf(cutter));
    for (const BooleanOperation operation :
         {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}) {
      SCOPED_TRACE(std::to_string(exponent) + " " + operationName(operation));
      const MeshBooleanOutcome core = MeshBoolean::combine(operation, cube, cutter);
      expectAgreement(core, corefined(operation, cube, cutter), scale);
      // The cutter holds the cube's corner tetrahedron x + (1 - y) + (1 - z) < 1 - η, of volume
      // (1 - η)³ / 6: 1/6 to within far less than the tolerance.
      if (operation == BooleanOperation::subtract) {
        EXPECT_NEAR(volumeOf(core.mesh), 5.0 / 6.0, 1e-12);
      } else if (operation == BooleanOperation::intersect) {
        EXPECT_NEAR(volumeOf(core.mesh), 1.0 / 6.0, 1e-12);
      }
    }
  }
}

// A unit cube whose top falls by `drop` from y = 0 to y = 1, as earlier cuts leave faces a hair
// off an axis plane.
TriangleMesh slopedCubeMesh(double drop) {
  return {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1 - drop}, {0, 1, 1 - drop}},
          {{0, 2, 1},
           {0, 3, 2},
           {4, 5, 6},
           {4, 6, 7},
           {0, 1, 5},
           {0, 5, 4},
           {1, 2, 6},
           {1, 6, 5},
           {2, 3, 7},
           {2, 7, 6},
           {3, 0, 4},
           {3, 4, 7}}};
}

// A box flush on z = 1 touches the sloped top along its high edge y = 0 only and lies a hair above
// the rest. The growth that decides the contact is infinitely small; laid out as a real growth of
// a few millionths, the box's bottom passed the whole top, crossings were drawn at the wrong end
// of their edges and the top's pieces came out pinched. A cutter there takes nothing from the cube
// (volume 1 - drop / 2) and has no part in common with it.
TEST(MeshBooleanTests, ContactsAHairFromOtherFeaturesAreLaidOutAsDecided) {
  for (const int exponent : {-8, -10}) {
    const double drop = std::pow(10.0, exponent);
    const TriangleMesh sloped = slopedCubeMesh(drop);
    for (const auto& [name, box] : std::vector<std::pair<std::string, TriangleMesh>>{
             {"FlushOnTheHighSide", boxMesh({0.25, -0.5, 1}, {0.75, 0.5, 2})},
             {"FlushAcrossTheTop", boxMesh({0.25, -0.5, 1}, {0.75, 1.5, 2})}}) {
      for (const BooleanOperation operation : {BooleanOperation::subtract, BooleanOperation::intersect}) {
        SCOPED_TRACE(name + " 1e" + std::to_string(exponent) + " " + operationName(operation));
        const MeshBooleanOutcome core = MeshBoolean::combine(operation, sloped, box);
        expectAgreement(core, corefined(operation, sloped, box), 2);
        EXPECT_NEAR(volumeOf(core.mesh), operation == BooleanOperation::subtract ? 1 - drop / 2 : 0.0, 1e-12);
      }
    }
  }
}

// Solids that meet along faces, edges or at a point: the core decides each contact the way users
// expect (shared faces merge, flush cutters cut through, shared faces bound an intersection) and
// gives the closed forms. Where solids touch only along an edge or at a corner, both the core and
// corefinement pull the touching points apart by about 1e-7 of a millimetre (the result would
// otherwise touch itself, which a later step takes for a crossing), so those volumes and all
// bounds are compared within 1e-6 of the size.
struct TouchingCase {
  std::string name;
  TriangleMesh second;
  // Volume and genus for add, subtract and intersect; no volume for an empty result.
  std::array<std::optional<std::pair<double, int>>, 3> expected;
};

TEST(MeshBooleanTests, TouchingSolidsAreDecidedAsUsersExpect) {
  const TriangleMesh box = boxMesh({0, 0, 0}, {10, 10, 10});
  using Result = std::optional<std::pair<double, int>>;
  const Result none;
  const auto solid = [](double volume, int genus) { return Result{{volume, genus}}; };
  // Genus -1: two closed surfaces that touched, pulled apart.
  const std::vector<TouchingCase> cases{
      {"FaceSharing", boxMesh({0, 0, 10}, {10, 10, 20}), {solid(2000, 0), solid(1000, 0), none}},
      {"PartOfAFaceShared", boxMesh({2, 3, 10}, {7, 8, 14}), {solid(1100, 0), solid(1000, 0), none}},
      {"EdgeSharing", boxMesh({10, 10, 0}, {20, 20, 10}), {solid(2000, -1), solid(1000, 0), none}},
      {"CornerSharing", boxMesh({10, 10, 10}, {20, 20, 20}), {solid(2000, -1), solid(1000, 0), none}},
      {"CoplanarTopFlushCutter", boxMesh({3, 3, 5}, {7, 7, 10}), {solid(1000, 0), solid(920, 0), solid(80, 0)}},
      {"CoplanarThroughCutter", boxMesh({3, 3, 0}, {7, 7, 10}), {solid(1000, 0), solid(840, 1), solid(160, 0)}},
      {"SameBox", box, {solid(1000, 0), none, solid(1000, 0)}},
  };
  const std::array<BooleanOperation, 3> operations{BooleanOperation::add, BooleanOperation::subtract,
                                                   BooleanOperation::intersect};
  for (const TouchingCase& c : cases) {
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(c.name + " " + operationName(operations[k]));
      const MeshBooleanOutcome core = MeshBoolean::combine(operations[k], box, c.second);
      ASSERT_EQ(core.failure, MeshBooleanFailure::none);
      const TriangleMesh reference = corefined(operations[k], box, c.second);
      if (!c.expected[k]) {
        EXPECT_TRUE(core.mesh.triangles.empty());
        EXPECT_TRUE(reference.triangles.empty());
        continue;
      }
      ASSERT_TRUE(isClosedManifold(core.mesh));
      // Surfaces left touching would be, to the exact check, faces that meet improperly, and the
      // adapter would leave the call to corefinement.
      EXPECT_TRUE(InexactBooleanPass::isSoundAround(core.mesh, core.newVertices));
      EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(core.mesh));
      // Otherwise the results have only the operands' own coordinates: exact up to the sum's
      // rounding.
      const bool parted = c.expected[k]->second < 0;
      EXPECT_NEAR(volumeOf(core.mesh), c.expected[k]->first, parted ? 1e-6 * c.expected[k]->first : 1e-9);
      EXPECT_EQ(genusOf(core.mesh), c.expected[k]->second);
      EXPECT_EQ(genusOf(reference), c.expected[k]->second);
      EXPECT_NEAR(volumeOf(reference), c.expected[k]->first, 1e-6 * c.expected[k]->first);
      const auto bounds = boundingBoxOf(core.mesh);
      const auto expected = boundingBoxOf(reference);
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], expected[i], 1e-6 * 20);
    }
  }
}

// The box from 0 to 10 on each axis with a hollow box inside, its faces turned into the hollow.
TriangleMesh hollowedBox(Point low, Point high) {
  TriangleMesh hollowed = boxMesh({0, 0, 0}, {10, 10, 10});
  const TriangleMesh hollow = boxMesh(low, high);
  const auto offset = static_cast<std::uint32_t>(hollowed.vertices.size());
  hollowed.vertices.insert(hollowed.vertices.end(), hollow.vertices.begin(), hollow.vertices.end());
  for (const auto& t : hollow.triangles) hollowed.triangles.push_back({t[0] + offset, t[2] + offset, t[1] + offset});
  return hollowed;
}

// Hollows that come to touch at a corner inside one solid: each copy of the corner moves out of
// the solid, into its own hollow. Moved into the solid, as touching solids are, each would reach
// into the other hollow.
TEST(MeshBooleanTests, HollowsTouchingAtACornerArePulledApartIntoThemselves) {
  const TriangleMesh hollowed = hollowedBox({2, 2, 2}, {5, 5, 5});
  const MeshBooleanOutcome core =
      MeshBoolean::combine(BooleanOperation::subtract, hollowed, boxMesh({5, 5, 5}, {8, 8, 8}));
  ASSERT_EQ(core.failure, MeshBooleanFailure::none);
  ASSERT_TRUE(isClosedManifold(core.mesh));
  EXPECT_TRUE(InexactBooleanPass::isSoundAround(core.mesh, core.newVertices));
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(core.mesh));
  // The parting moves points by about 1e-7: the hollows' volumes change by about that much times
  // their faces' size.
  EXPECT_NEAR(volumeOf(core.mesh), 1000 - 2 * 27, 1e-6 * 1000);
}

// A hollow whose tip touches a wall from inside: the tip's fan sees the wall flat against it and
// cannot tell on its own which way is out, so it moves away from the wall as the wall's copy does.
// Moved into its solid, towards the wall, it stayed where the wall's copy went.
TEST(MeshBooleanTests, AHollowTouchingAWallFromInsideIsPulledAwayFromIt) {
  // An octahedron hollow of radius 2 centred at (3, 5, 5), its tip on the cutter's face x = 1.
  TriangleMesh hollowed = boxMesh({0, 0, 0}, {10, 10, 10});
  const auto offset = static_cast<std::uint32_t>(hollowed.vertices.size());
  for (const Point& p : std::vector<Point>{{1, 5, 5}, {5, 5, 5}, {3, 3, 5}, {3, 7, 5}, {3, 5, 3}, {3, 5, 7}}) {
    hollowed.vertices.push_back(p);
  }
  // Faces turned inwards: the hollow's surface faces into it.
  for (const std::uint32_t tip : {0U, 1U}) {
    const std::array<std::uint32_t, 4> ring{2, 4, 3, 5};
    for (std::size_t i = 0; i < 4; ++i) {
      std::array<std::uint32_t, 3> t{tip, ring[i], ring[(i + 1) % 4]};
      if (tip == 1) std::swap(t[1], t[2]);
      hollowed.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
    }
  }
  const double hollow = 4.0 / 3.0 * 2.0 * 2.0 * 2.0;
  const double outer = 1000.0 - hollow;
  ASSERT_NEAR(volumeOf(hollowed), outer, 1e-9) << "the hollow faces the wrong way";
  const TriangleMesh cutter = boxMesh({1, -1, -1}, {11, 11, 11});
  const MeshBooleanOutcome core = MeshBoolean::combine(BooleanOperation::intersect, hollowed, cutter);
  ASSERT_EQ(core.failure, MeshBooleanFailure::none);
  ASSERT_TRUE(isClosedManifold(core.mesh));
  EXPECT_TRUE(InexactBooleanPass::isSoundAround(core.mesh, core.newVertices));
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(core.mesh));
  // The parting moves points by about 1e-7: the volume changes by about that much times the faces'
  // size.
  EXPECT_NEAR(volumeOf(core.mesh), 900 - hollow, 1e-6 * 1000);
  EXPECT_EQ(genusOf(core.mesh), -1);
}

// The exact pass's result, rounded and mended as the adapter takes it: a reference that does not
// go through the core.
TriangleMesh exactlyCombined(BooleanOperation operation, const TriangleMesh& first, const TriangleMesh& second) {
  const std::vector<BooleanOperand> operands{{&first, MeshBox::of(first), nullptr, true},
                                             {&second, MeshBox::of(second), nullptr, true}};
  ExactBooleanPass::Result exact = ExactBooleanPass::run(operation, {&operands[0], &operands[1]});
  EXPECT_TRUE(InexactBooleanPass::roundSoundly(exact.mesh, exact.roundedVertices, ResultVertices::lean));
  return exact.mesh;
}

// Steps of random chains where the result touches itself at a point or along an edge, and the fans
// of the copies there are wedges whose mean normal does not point into them:
// - PegTouchingARoundedSolid: an 8-sided peg added where its vertical edge touches a vertex of a
//   rounded solid. One copy's fan guessed the other sheet on its inner side and moved out of its
//   solid, through the other sheet.
// - HoleTouchingAWallFromInside: a 16-sided cylinder cut out where its vertical edge lies on a wall
//   of the base. Along the edge, each copy's fan is a thin wedge of the wall and the cylinder; the
//   copies moved out of the wall side by side and crossed each other.
// Parted as first guessed, the fans crossed other faces by about 1e-9, far beyond what the repair
// of rounding may move, and the call went to corefinement. Each point's copies are parted the
// first way that leaves their faces clear. Corefinement pulls touching points apart by up to 1e-6,
// so volumes and bounds are compared within 1e-6 of the size.
TEST(MeshBooleanTests, TouchingPointsInWedgesArePartedWithoutCrossing) {
  struct WedgeCase {
    std::string name;
    BooleanOperation operation;
  };
  const std::vector<WedgeCase> cases{{"peg-touching-a-rounded-solid", BooleanOperation::add},
                                     {"hole-touching-a-wall", BooleanOperation::subtract}};
  for (const WedgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TriangleMesh base = fixtureMesh(c.name + "-base.off");
    const TriangleMesh cutter = fixtureMesh(c.name + "-cutter.off");
    ASSERT_FALSE(base.triangles.empty());
    ASSERT_FALSE(cutter.triangles.empty());
    const MeshBooleanOutcome core = MeshBoolean::combine(c.operation, base, cutter);
    ASSERT_EQ(core.failure, MeshBooleanFailure::none);
    ASSERT_TRUE(isClosedManifold(core.mesh));
    EXPECT_TRUE(InexactBooleanPass::isSoundAround(core.mesh, core.newVertices));
    EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(core.mesh));
    const TriangleMesh reference = exactlyCombined(c.operation, base, cutter);
    const double scale = volumeOf(base) + volumeOf(cutter);
    EXPECT_NEAR(volumeOf(core.mesh), volumeOf(reference), 1e-6 * scale);
    EXPECT_EQ(genusOf(core.mesh), genusOf(reference));
    const auto bounds = boundingBoxOf(core.mesh);
    const auto expected = boundingBoxOf(reference);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], expected[i], 1e-6 * std::cbrt(scale));
  }
}

// A cutter whose edge runs along an edge of a hollow, the two on opposite sides of it: the solid
// touches itself along that segment, four faces share it, and around either end the solid is one.
// The slit opens by a hair, as where corefinement grows the cutter, and the result is the
// hollow and the cutter's room joined along the segment. Volumes against closed forms, and for a
// step of a random chain (a hollow's wedge-shaped tip on a box's edge, the box's top flush with the
// hollow's ceiling) the base's volume less the part the cutter takes: corefinement cannot give
// the difference itself without growing the cutter by far more than the slit.
TEST(MeshBooleanTests, ACutterAlongAHollowsEdgeOpensTheSlitBetween) {
  struct SlitCase {
    std::string name;
    TriangleMesh base;
    TriangleMesh cutter;
    // Where there are closed forms: the volume, and the genus (-1: the outer surface and the
    // hollow joined to the cutter's room, two spheres).
    std::optional<std::pair<double, int>> expected;
  };
  const std::vector<SlitCase> cases{
      {"CutterEndingBesideTheHollow", hollowedBox({2, 5, 2}, {5, 8, 8}), boxMesh({5, 3, 4}, {7, 5, 6}),
       std::pair{1000.0 - 54 - 8, -1}},
      {"CutterFlushWithTheHollowsCeiling", hollowedBox({2, 5, 2}, {5, 8, 8}), boxMesh({5, 3, 4}, {7, 5, 8}),
       std::pair{1000.0 - 54 - 16, -1}},
      {"StepOfARandomChain", fixtureMesh("cutter-along-a-hollows-edge-base.off"),
       fixtureMesh("cutter-along-a-hollows-edge-cutter.off"), std::nullopt},
      // Elsewhere in the same step, solids touching at a point part as corefinement parts them.
      {"StepOfARandomChainWithSolidsTouchingAtAPoint",
       fixtureMesh("cutter-along-a-hollows-edge-solids-touching-base.off"),
       fixtureMesh("cutter-along-a-hollows-edge-solids-touching-cutter.off"), std::nullopt},
  };
  for (const SlitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.base.triangles.empty());
    ASSERT_FALSE(c.cutter.triangles.empty());
    const MeshBooleanOutcome core = MeshBoolean::combine(BooleanOperation::subtract, c.base, c.cutter);
    ASSERT_EQ(core.failure, MeshBooleanFailure::none);
    ASSERT_TRUE(isClosedManifold(core.mesh));
    EXPECT_TRUE(InexactBooleanPass::isSoundAround(core.mesh, core.newVertices));
    EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(core.mesh));
    const double scale = volumeOf(c.base) + volumeOf(c.cutter);
    const double taken = volumeOf(exactlyCombined(BooleanOperation::intersect, c.base, c.cutter));
    EXPECT_NEAR(volumeOf(core.mesh), volumeOf(c.base) - taken, 1e-9 * scale);
    if (c.expected) {
      EXPECT_NEAR(volumeOf(core.mesh), c.expected->first, 1e-9 * scale);
      EXPECT_EQ(genusOf(core.mesh), c.expected->second);
    }
    const TriangleMesh reference = exactlyCombined(BooleanOperation::subtract, c.base, c.cutter);
    EXPECT_EQ(genusOf(core.mesh), genusOf(reference));
    const auto box = boundingBoxOf(core.mesh);
    const auto expected = boundingBoxOf(reference);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], expected[i], 1e-9 * std::cbrt(scale));
  }
}

// A step of a random chain with such a slit and, at the cutter's corner, hollows meeting at a
// point: corefinement grows the cutter for the slit and joins the hollows through a neck, which the
// core would keep apart. The core leaves the step to corefinement.
TEST(MeshBooleanTests, ASlitBesideHollowsMeetingAtAPointIsLeftToCorefinement) {
  const TriangleMesh base = fixtureMesh("cutter-along-a-hollows-edge-hollows-meeting-base.off");
  const TriangleMesh cutter = fixtureMesh("cutter-along-a-hollows-edge-hollows-meeting-cutter.off");
  ASSERT_FALSE(base.triangles.empty());
  ASSERT_FALSE(cutter.triangles.empty());
  const MeshBooleanOutcome core = MeshBoolean::combine(BooleanOperation::subtract, base, cutter);
  EXPECT_EQ(core.failure, MeshBooleanFailure::touchingContact);
  EXPECT_TRUE(core.mesh.triangles.empty());
  EXPECT_TRUE(isClosedManifold(corefined(BooleanOperation::subtract, base, cutter)));
}

// The core's union of the meshes, one after the other (empty where a step fails).
TriangleMesh unitedOneByOne(const std::vector<TriangleMesh>& meshes) {
  TriangleMesh united = meshes.front();
  for (std::size_t i = 1; i < meshes.size(); ++i) {
    MeshBooleanOutcome step = MeshBoolean::combine(BooleanOperation::add, united, meshes[i]);
    EXPECT_EQ(step.failure, MeshBooleanFailure::none) << "step " << i;
    united = std::move(step.mesh);
  }
  return united;
}

// A result of the core, known to be a closed, oriented manifold, has only its faces near the other
// operand filed: the result is the same to the bit. The tools cross the base, touch its faces, lie
// inside it, apart from it, under it and over it within its outline, where the rays of its vertices
// pass through the tool.
TEST(MeshBooleanTests, AProvenOperandGivesTheSameResult) {
  const TriangleMesh base = unitedOneByOne(
      {boxMesh({0, 0, 0}, {20, 20, 10}), sphereMesh({14, 6, 10}, 5, 24), cylinderMesh({4, 15, -3}, 2.5, 16, 16)});
  ASSERT_TRUE(isClosedManifold(base));
  const std::vector<std::pair<std::string, TriangleMesh>> tools{
      {"Crossing", boxMesh({8.3, 7.1, 4.3}, {12.9, 11.7, 13.1})},
      {"OnTheTop", boxMesh({2, 2, 10}, {6, 6, 12})},
      {"Inside", sphereMesh({10, 10, 5}, 2, 16)},
      {"Apart", boxMesh({30, 0, 0}, {33, 3, 3})},
      {"UnderTheOutline", boxMesh({6, 6, -8}, {9, 9, -5})},
      {"OverTheOutline", boxMesh({-1, -1, 16}, {21, 3, 18})},
      {"ThroughTheBottom", cylinderMesh({12, 13, -4}, 1.5, 6, 12)},
      // Two parts at opposite corners of the top, whose box holds the sphere's cap between them.
      {"TwoPartsApart", joinedMeshes(boxMesh({1, 1, 8}, {3, 3, 12}), boxMesh({17, 17, 8}, {19, 19, 12}))},
  };
  for (const auto& [name, tool] : tools) {
    for (const BooleanOperation operation :
         {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}) {
      SCOPED_TRACE(name + " " + operationName(operation));
      const MeshBooleanOutcome checked = MeshBoolean::combine(operation, base, tool);
      const MeshBooleanOutcome proven = MeshBoolean::combine(operation, base, tool, &base);
      EXPECT_EQ(proven.failure, checked.failure);
      EXPECT_EQ(proven.mesh.vertices, checked.mesh.vertices);
      EXPECT_EQ(proven.mesh.triangles, checked.mesh.triangles);
      EXPECT_EQ(proven.newVertices, checked.newVertices);
    }
  }
}

// A U of three 10 mm bars, 10 mm tall, open towards +y, made by earlier steps.
TriangleMesh uMesh() {
  return unitedOneByOne(
      {boxMesh({0, 0, 0}, {30, 10, 10}), boxMesh({0, 10, 0}, {10, 30, 10}), boxMesh({20, 10, 0}, {30, 30, 10})});
}

// A union or an intersection moves whichever operand can grow or shrink about its centre: a U,
// made by earlier steps, cannot, while the block filling its slot can, in either order.
TEST(MeshBooleanTests, ContactWithAPartThatCannotGrowAsAWholeIsDecidedInEitherOrder) {
  const TriangleMesh u = uMesh();
  ASSERT_NEAR(volumeOf(u), 7000, 1e-9);
  const TriangleMesh slot = boxMesh({10, 10, 0}, {20, 30, 10});
  for (const bool slotFirst : {false, true}) {
    SCOPED_TRACE(slotFirst ? "slot first" : "U first");
    const TriangleMesh& first = slotFirst ? slot : u;
    const TriangleMesh& second = slotFirst ? u : slot;
    const MeshBooleanOutcome filled = MeshBoolean::combine(BooleanOperation::add, first, second);
    ASSERT_EQ(filled.failure, MeshBooleanFailure::none);
    ASSERT_TRUE(isClosedManifold(filled.mesh));
    EXPECT_NEAR(volumeOf(filled.mesh), 9000, 1e-9);
    EXPECT_EQ(genusOf(filled.mesh), 0);
    const MeshBooleanOutcome common = MeshBoolean::combine(BooleanOperation::intersect, first, second);
    ASSERT_EQ(common.failure, MeshBooleanFailure::none);
    EXPECT_TRUE(common.mesh.triangles.empty());
  }
}

// A fillet along z in the corner at (10, 10): the square [10, 18]² less a 16-gon's quarter about
// (18, 18), 10 mm long. Its flat sides touch what it fills; about its mean it is not star-shaped
// (the concave faces near the flat sides show their outside to it), only about points near the
// corner.
TriangleMesh filletMesh() {
  std::vector<std::array<double, 2>> outline{{10, 10}};
  for (int i = 0; i <= 4; ++i) {
    const double angle = std::numbers::pi * (1.5 - 0.125 * i);
    outline.push_back({18 + 8 * std::cos(angle), 18 + 8 * std::sin(angle)});
  }
  return prismMesh(outline, {10.2, 10.2, 0}, 10);
}

// A fillet in the inner corner of a U: the U cannot grow as a whole about any point, the fillet
// only about points near its corner; moved about such a point it merges with both faces it touches.
TEST(MeshBooleanTests, FilletTouchingAPartThatCannotGrowAsAWholeUnitesAsCorefinementDoes) {
  const TriangleMesh u = uMesh();
  const TriangleMesh fillet = filletMesh();
  for (const bool filletFirst : {false, true}) {
    SCOPED_TRACE(filletFirst ? "fillet first" : "U first");
    const TriangleMesh& first = filletFirst ? fillet : u;
    const TriangleMesh& second = filletFirst ? u : fillet;
    const MeshBooleanOutcome filled = MeshBoolean::combine(BooleanOperation::add, first, second);
    expectAgreement(filled, corefined(BooleanOperation::add, first, second), volumeOf(u));
    EXPECT_EQ(genusOf(filled.mesh), 0);
    EXPECT_NEAR(volumeOf(filled.mesh), volumeOf(u) + volumeOf(fillet), 1e-9 * volumeOf(u));
  }
}

// A body that cannot grow as a whole and two pieces added to it: a fillet touching it, and a comb
// through the fillet that touches nothing. Taken in their order, the comb and the fillet are united
// first, and that piece cannot grow as a whole where it touches the body either; each piece is then
// added to the body instead.
TEST(MeshBooleanTests, PiecesAddedToAHollowBodyAreEachMovedOntoIt) {
  const TriangleMesh body = uMesh();
  const TriangleMesh fillet = filletMesh();
  // Teeth through the fillet's curved faces, joined by a bar away from it.
  const TriangleMesh comb =
      unitedOneByOne({boxMesh({11, 12, 2.5}, {12, 25, 7.5}), boxMesh({15, 12, 2.5}, {16, 25, 7.5}),
                      boxMesh({11, 22, 2.5}, {16, 25, 7.5})});
  const MeshBooleanOutcome all = MeshBoolean::evaluate(BooleanOperation::add, {&comb, &fillet, &body});
  const TriangleMesh reference = corefined(BooleanOperation::add, corefined(BooleanOperation::add, body, comb), fillet);
  expectAgreement(all, reference, volumeOf(body));
}

// A square outline with rounded corners, `size` wide from `corner`: the hull of four regular
// 32-gons of `radius`, as feet and bins are drawn.
std::vector<std::array<double, 2>> roundedOutline(Point corner, double size, double radius) {
  std::vector<std::array<double, 2>> outline;
  const std::array<std::array<double, 2>, 4> centres{
      {{size - radius, radius}, {size - radius, size - radius}, {radius, size - radius}, {radius, radius}}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= 8; ++i) {
      const double angle = std::numbers::pi / 2 * (c - 1) + std::numbers::pi / 16 * i;
      outline.push_back(
          {corner[0] + centres[c][0] + radius * std::cos(angle), corner[1] + centres[c][1] + radius * std::sin(angle)});
    }
  }
  return outline;
}

// A square foot with rounded corners, `size` wide and `height` tall, from `corner` up.
TriangleMesh roundedFootMesh(Point corner, double size, double height, double radius) {
  return prismMesh(roundedOutline(corner, size, radius), {corner[0] + size / 2, corner[1] + size / 2, corner[2]},
                   height);
}

// Rounded feet on a pitch half a millimetre under their width: neighbours overlap in thin strips
// and share their bottom and top planes, which the union merges into one bottom and one top.
TEST(MeshBooleanTests, OverlappingFeetInOnePlaneUniteAsCorefinementDoes) {
  std::vector<TriangleMesh> feet;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) feet.push_back(roundedFootMesh({41.5 * i, 41.5 * j, 0}, 42, 5, 4));
  }
  std::vector<const TriangleMesh*> operands;
  std::vector<BooleanOperand> reference;
  for (const TriangleMesh& foot : feet) {
    operands.push_back(&foot);
    reference.push_back({&foot, MeshBox::of(foot), nullptr});
  }
  const MeshBooleanOutcome core = MeshBoolean::evaluate(BooleanOperation::add, operands);
  const BooleanOutcome expected = BooleanEngine::evaluate(BooleanOperation::add, reference);
  expectAgreement(core, expected.result.mesh, volumeOf(feet[0]) * 6);
  // Where four feet meet, their rounded corners leave a hole through the union.
  EXPECT_EQ(genusOf(core.mesh), 2);
}

// A bin's walls on a chamfered foot whose top is the walls' bottom outline computed another way:
// every other corner of it lies one unit in the last place off. The foot's sloping faces then
// nearly share an edge with the walls' bottom, touching exactly at one end only.
TEST(MeshBooleanTests, FootWhoseTopIsTheWallsBottomUpToRoundingUnitesAsCorefinementDoes) {
  const std::vector<std::array<double, 2>> outline = roundedOutline({-21, -21, 0}, 42, 4);
  const TriangleMesh walls = prismMesh(outline, {0, 0, 4.75}, 20.65);
  TriangleMesh foot = prismMesh(outline, {0, 0, 2.6}, 2.15);
  const auto n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The foot narrows by its height downwards, as a 45-degree chamfer.
    for (int axis = 0; axis < 2; ++axis) foot.vertices[i][axis] *= 1 - 2.15 / 21;
    if (i % 2 == 1) foot.vertices[n + i][0] = std::nextafter(foot.vertices[n + i][0], 100.0);
  }
  const double scale = volumeOf(walls) + volumeOf(foot);
  for (const BooleanOperation operation : {BooleanOperation::add, BooleanOperation::intersect}) {
    SCOPED_TRACE(operationName(operation));
    const MeshBooleanOutcome core = MeshBoolean::combine(operation, walls, foot);
    expectSameSolid(core, corefined(operation, walls, foot), scale);
  }
  const MeshBooleanOutcome joined = MeshBoolean::combine(BooleanOperation::add, walls, foot);
  EXPECT_TRUE(InexactBooleanPass::isSoundAround(joined.mesh, joined.newVertices));
  EXPECT_EQ(genusOf(joined.mesh), 0);
}

// Rounded squares drawn inward by each level's inset, at each level's height, joined ring to ring
// and capped with fans: a plate, or a pocket with its chamfers as a baseplate cuts it.
TriangleMesh loftedMesh(double x, double y, double size, double radius,
                        const std::vector<std::array<double, 2>>& levels) {
  TriangleMesh mesh;
  std::uint32_t n = 0;
  for (const auto& [z, inset] : levels) {
    const auto ring = roundedOutline({x + inset, y + inset, 0}, size - 2 * inset, radius - inset);
    n = static_cast<std::uint32_t>(ring.size());
    for (const auto& p : ring) mesh.vertices.push_back({p[0], p[1], z});
  }
  const auto count = static_cast<std::uint32_t>(levels.size());
  mesh.vertices.push_back({x + size / 2, y + size / 2, levels.front()[0]});
  mesh.vertices.push_back({x + size / 2, y + size / 2, levels.back()[0]});
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t j = (i + 1) % n;
    for (std::uint32_t level = 0; level + 1 < count; ++level) {
      const std::uint32_t low = level * n;
      mesh.triangles.push_back({low + i, low + j, low + n + j});
      mesh.triangles.push_back({low + i, low + n + j, low + n + i});
    }
    mesh.triangles.push_back({count * n, j, i});
    mesh.triangles.push_back({count * n + 1, (count - 1) * n + i, (count - 1) * n + j});
  }
  return mesh;
}

// A baseplate: 3 x 3 chamfered pockets through a rounded plate, on a pitch 2 mm under their width.
// Neighbouring pockets overlap, so they are cut in turns, and the rims one turn leaves on the top
// lie in the chamfers of the next up to rounding: their edges nearly meet, and the top is cut
// along its own rim, leaving a strip narrower than rounding.
TEST(MeshBooleanTests, OverlappingChamferedPocketsCutAPlateAsCorefinementDoes) {
  const TriangleMesh plate = loftedMesh(-63, -63, 126, 4, {{{0, 0}, {4.65, 0}}});
  std::vector<TriangleMesh> pockets;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      pockets.push_back(
          loftedMesh(-64 + 42 * i, -64 + 42 * j, 44, 4.5, {{{-1, 2.95}, {3, 2.95}, {4.8, 1.15}, {6.15, 0}}}));
    }
  }
  std::vector<const TriangleMesh*> operands{&plate};
  std::vector<BooleanOperand> reference{{&plate, MeshBox::of(plate), nullptr}};
  for (const TriangleMesh& pocket : pockets) {
    operands.push_back(&pocket);
    reference.push_back({&pocket, MeshBox::of(pocket), nullptr});
  }
  const MeshBooleanOutcome core = MeshBoolean::evaluate(BooleanOperation::subtract, operands);
  const BooleanOutcome expected = BooleanEngine::evaluate(BooleanOperation::subtract, reference);
  expectAgreement(core, expected.result.mesh, volumeOf(plate));
  EXPECT_EQ(genusOf(core.mesh), 9);
}

// Steps of a batch that overlap one another are joined among themselves before they meet the
// large operand, once: the solid is the same as the steps taken in turn, and the vertices made
// joining them that the result keeps (where the pieces cross inside a pocket, or above the body)
// are reported with the rest, since only around those is the result checked.
TEST(MeshBooleanTests, OverlappingStepsGiveTheSameSolidAndReportTheVerticesTheyMade) {
  const TriangleMesh base = boxMesh({0, 0, 0}, {20, 20, 10});
  const TriangleMesh block = boxMesh({4.3, 4.1, 6.2}, {12.7, 9.3, 14.1});
  const TriangleMesh post = cylinderMesh({10.2, 8.7, 4.9}, 3.1, 12, 16);
  std::vector<Point> given;
  for (const TriangleMesh* mesh : {&base, &block, &post}) {
    given.insert(given.end(), mesh->vertices.begin(), mesh->vertices.end());
  }
  std::sort(given.begin(), given.end());
  for (const BooleanOperation operation : {BooleanOperation::add, BooleanOperation::subtract}) {
    SCOPED_TRACE(operationName(operation));
    const MeshBooleanOutcome batch = MeshBoolean::evaluate(operation, {&base, &block, &post}, &base);
    ASSERT_EQ(batch.failure, MeshBooleanFailure::none);
    EXPECT_TRUE(isClosedManifold(batch.mesh));
    const MeshBooleanOutcome first = MeshBoolean::combine(operation, base, block, &base);
    const MeshBooleanOutcome inTurn = MeshBoolean::combine(operation, first.mesh, post, &first.mesh);
    ASSERT_EQ(inTurn.failure, MeshBooleanFailure::none);
    EXPECT_NEAR(volumeOf(batch.mesh), volumeOf(inTurn.mesh), 1e-9 * volumeOf(base));
    std::vector<char> reported(batch.mesh.vertices.size(), 0);
    for (const std::uint32_t v : batch.newVertices) reported[v] = 1;
    std::size_t made = 0;
    for (std::uint32_t v = 0; v < batch.mesh.vertices.size(); ++v) {
      if (std::binary_search(given.begin(), given.end(), batch.mesh.vertices[v])) continue;
      ++made;
      EXPECT_EQ(reported[v], 1) << v;
    }
    EXPECT_GT(made, 0U);
  }
}

// An 8-sided cylinder on the half-millimetre grid has corners a unit in the last place off it
// (2.4999999999999996 for 2.5), where it touches a box in a plane of the box's faces. The growth
// then leaves made points a rounding error beside a box edge and from the cylinder's corner: strips
// of flat triangles along one line, and needles across a side shorter than rounding.
TEST(MeshBooleanTests, ContactsACornerAUnitInTheLastPlaceOffTheGridGiveTheSameSolid) {
  struct GridCase {
    std::string name;
    BooleanOperation operation;
    TriangleMesh first;
    TriangleMesh second;
  };
  const std::vector<GridCase> cases{
      {"CylinderCutFlushIntoABoxTop", BooleanOperation::subtract, boxMesh({2.5, 2, 1.5}, {3.5, 2.5, 3.5}),
       cylinderMesh({2.5, 3, 3.5}, 1.5, 2.5, 8)},
      {"BoxOnACylinderSide", BooleanOperation::intersect, cylinderMesh({1.5, 4, 2}, 1.5, 3, 8),
       boxMesh({1, 1.5, 3.5}, {1.5, 3.5, 5.5})},
      {"BoxAgainstACylinder", BooleanOperation::add, cylinderMesh({2.5, 2, 1}, 1.5, 3, 8),
       boxMesh({3.5, 3, 1.5}, {5.5, 5, 4})},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectAgreement(MeshBoolean::combine(c.operation, c.first, c.second), corefined(c.operation, c.first, c.second),
                    volumeOf(c.first) + volumeOf(c.second));
  }
}

// A closed sheet of no thickness (its volume rounds to about 1e-15), as corefinement left it in a
// step of a random chain: two faces a hair apart, along a wall at x = 5.
TriangleMesh sheetOfNoThickness() {
  TriangleMesh sheet;
  sheet.vertices = {{4.999999949285717, 5.5, 6.500000017619046},
                    {4.999999962500001, 5.830357114027044, 6.5},
                    {4.9999999492857246, 5.5, 6.5},
                    {5.0, 5.5, 6.500000017619035},
                    {5.0, 5.830356964027049, 6.5},
                    {5.0, 5.5, 6.5}};
  sheet.triangles = {{0, 1, 2}, {3, 4, 0}, {0, 4, 1}, {4, 2, 1}, {2, 4, 5}, {5, 4, 3}, {2, 5, 3}, {0, 2, 3}};
  return sheet;
}

// Steps of random chains (the second base cut down to the cutter's neighbourhood).
// - PegBesideACutter: the base carries an 8-sided peg turned by half a sector, whose corner lies on
//   a side of the 8-sided cutter beside it up to rounding. The peg's vertical edge there runs along
//   the cutter's side face without touching it exactly, and the points where the cutter's bottom
//   and the peg's top cross that face round onto the edge: the pieces between them are flat, as
//   where solids touch, and are zipped the same way.
// - CylinderAmongHairlineSteps: the cutter meets steps 3e-8 to 1e-7 high that earlier retries
//   left. Zipping the flat strips there can turn two cut neighbours opposite each other, a wall of
//   no thickness, which goes as those the contact leaves do.
// - BoxAmongHairlineSteps: a box touching a base with steps 1e-8 high. A cut face triangulated in
//   its layout, where crossings at the contact have moved by the growth's step, has pieces that turn
//   over when drawn at the crossings' own places (the step passes those steps): the difference
//   folded its face onto its neighbours.
// - BoxOnSharedCorners: a box added to a base whose corners it meets, where the crossings land on
//   corners of the base's faces exactly (the box has a corner there too) or a unit in the last place
//   off them. Drawn apart from the corner, the piece between them turned either way and no ear cut
//   the face.
// - BoxAlongAFaceSide: a box added where its face runs along a side of a face of the base. The
//   piece of that face outside the box runs out along the side and back along the box's cut, and
//   passes a corner twice: no ear cut it as one loop; cut as the loops between the passes, it is an
//   ordinary piece and a strip of no width.
// - BoxOverCornersAHairApart: a box added over made corners 1e-9 apart on one line. Zipping the
//   flat strip there cut a neighbour into the strip it had just zipped, round after round, until
//   the rounds ran out and a flat triangle was left.
// - BoxOverCornersAHairApartBesideASheet: the same, with a sheet of no thickness elsewhere in the
//   base, closed into a part of its own (as corefinement left one in an earlier step of that chain).
//   The sheet is the base's own and passes through untouched: it does not make the result one to
//   hand over, as a sheet that zipping closes would.
// - CylinderTouchingAlongAFlatStrip: an 8-sided cylinder whose vertical edge touches a face of the
//   base along a line, where earlier steps left made corners. The flat triangles there close among
//   themselves, and one of their sides is also a side of two triangles of the face: no one
//   neighbour runs along it, so they were not taken out, and around that side four triangles lay
//   in one plane, two of them flat, which no angle orders.
TEST(MeshBooleanTests, StepsOfRandomChainsGiveTheSameSolid) {
  struct ChainStepCase {
    std::string name;
    std::string base;
    TriangleMesh cutter;
    std::vector<BooleanOperation> operations;
    TriangleMesh carried{};
  };
  const std::vector<ChainStepCase> cases{
      {"PegBesideACutter",
       "peg-beside-cutter-base.off",
       cylinderMesh({4, 5.5, 1.5}, 1.5, 2, 8),
       {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}},
      {"CylinderAmongHairlineSteps",
       "cylinder-among-hairline-steps-base.off",
       fixtureMesh("cylinder-among-hairline-steps-cutter.off"),
       {BooleanOperation::subtract, BooleanOperation::intersect}},
      {"BoxAmongHairlineSteps",
       "box-among-hairline-steps-base.off",
       boxMesh({1.5, 4.5, 5}, {3, 5, 8}),
       {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}},
      {"BoxOnSharedCorners",
       "box-on-shared-corners-base.off",
       fixtureMesh("box-on-shared-corners-cutter.off"),
       {BooleanOperation::add}},
      {"BoxAlongAFaceSide",
       "box-along-a-face-side-base.off",
       fixtureMesh("box-along-a-face-side-cutter.off"),
       {BooleanOperation::add, BooleanOperation::intersect}},
      {"CylinderCrossingJustBeyondAFaceSide",
       "crossing-beyond-a-face-side-base.off",
       fixtureMesh("crossing-beyond-a-face-side-cutter.off"),
       {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}},
      {"BoxOverCornersAHairApart",
       "box-over-corners-a-hair-apart-base.off",
       fixtureMesh("box-over-corners-a-hair-apart-cutter.off"),
       {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}},
      {"BoxOverCornersAHairApartBesideASheet",
       "box-over-corners-a-hair-apart-base.off",
       fixtureMesh("box-over-corners-a-hair-apart-cutter.off"),
       {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect},
       sheetOfNoThickness()},
      {"CylinderTouchingAlongAFlatStrip",
       "touching-along-a-flat-strip-base.off",
       fixtureMesh("touching-along-a-flat-strip-cutter.off"),
       {BooleanOperation::subtract, BooleanOperation::intersect}},
      // A corner of the base lies within rounding of a face of the sphere: two edges leaving it
      // cross that face a unit in the last place apart, and drawn apart the two would leave a
      // piece no ear cuts.
      {"SphereByACornerWithinRounding",
       "sphere-by-a-corner-within-rounding-base.off",
       fixtureMesh("sphere-by-a-corner-within-rounding-cutter.off"),
       {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}},
      // Two faces of the cylinder cut a face of the base along nearly one line from where their
      // common edge passes through it: the piece between the cuts is a spike whose tip rounding
      // turned over.
      {"CylinderCutsAlongNearlyOneLine",
       "cylinder-cuts-along-nearly-one-line-base.off",
       fixtureMesh("cylinder-cuts-along-nearly-one-line-cutter.off"),
       {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}},
      // The sphere's pole rests on a face of the base a hair from the face's side: the loop its
      // edges cut there, laid out far smaller than that hair, is drawn across the side.
      {"SpherePoleByAFaceSide",
       "sphere-pole-by-a-face-side-base.off",
       fixtureMesh("sphere-pole-by-a-face-side-cutter.off"),
       {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}},
  };
  for (const ChainStepCase& c : cases) {
    const TriangleMesh base = joinedMeshes(fixtureMesh(c.base), c.carried);
    ASSERT_FALSE(base.triangles.empty()) << c.base;
    ASSERT_FALSE(c.cutter.triangles.empty()) << c.name;
    for (const BooleanOperation operation : c.operations) {
      SCOPED_TRACE(c.name + " " + operationName(operation));
      MeshBooleanOutcome core = MeshBoolean::combine(operation, base, c.cutter);
      if (!c.carried.triangles.empty() && core.failure == MeshBooleanFailure::none) {
        // The carried part encloses nothing: the core passes it through, the engine drops it.
        EXPECT_TRUE(InexactBooleanPass::isSoundAround(core.mesh, core.newVertices));
        if (std::optional<TriangleMesh> solid = InsideOutParts::removedFrom(core.mesh)) {
          core.mesh = std::move(*solid);
          core.newVertices.clear();
        }
      }
      expectAgreement(core, corefined(operation, base, c.cutter), volumeOf(base) + volumeOf(c.cutter));
    }
  }
}

// A box taken from a step of a random chain whose made corners lie 1e-9 apart along one line:
// zipping there turns back to a strip it zipped before, and what is left closes a sheet of no
// thickness into a part of its own (a volume of 1e-15 over a millimetre). Such a result is handed
// over rather than returned with a part that encloses nothing.
TEST(MeshBooleanTests, APartOfNoThicknessLeftByZippingIsNotReturned) {
  const TriangleMesh base = fixtureMesh("part-of-no-thickness-base.off");
  const TriangleMesh cutter = fixtureMesh("part-of-no-thickness-cutter.off");
  ASSERT_FALSE(base.triangles.empty());
  ASSERT_FALSE(cutter.triangles.empty());
  const MeshBooleanOutcome core = MeshBoolean::combine(BooleanOperation::subtract, base, cutter);
  if (core.failure != MeshBooleanFailure::none) {
    EXPECT_EQ(core.failure, MeshBooleanFailure::touchingContact);
    return;
  }
  expectAgreement(core, corefined(BooleanOperation::subtract, base, cutter), volumeOf(base) + volumeOf(cutter));
}

// A prism over a spike: the outline runs from a to b and back to c, 1.2e-8 short of b and a rounding
// error beside the line a b, as a rounded crossing left it in a step of a random chain. The cap
// triangle a b c is thin, not flat: its cross product rounds to zero in doubles, but its corners
// do not lie on one line.
TriangleMesh spikePrismMesh() {
  const std::array<std::array<double, 2>, 4> outline{{{3.7071067848477126, 1.2928932432772871},
                                                      {4, 2.000000015625},
                                                      {3.9999999954235435, 2.0000000045764565},
                                                      {3, 2.5}}};
  TriangleMesh mesh;
  for (const double z : {5.5, 6.5}) {
    for (const auto& p : outline) mesh.vertices.push_back({p[0], p[1], z});
  }
  mesh.triangles = {{4, 5, 6}, {4, 6, 7}, {0, 2, 1}, {0, 3, 2}};
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t j = (i + 1) % 4;
    mesh.triangles.push_back({i, j, 4 + j});
    mesh.triangles.push_back({i, 4 + j, 4 + i});
  }
  return mesh;
}

TEST(MeshBooleanTests, ThinTrianglesOfAnOperandWhoseAreaRoundsToZeroAreKept) {
  const TriangleMesh prism = spikePrismMesh();
  ASSERT_TRUE(isClosedManifold(prism));
  const auto& v = prism.vertices;
  const Point u{v[5][0] - v[4][0], v[5][1] - v[4][1], 0};
  const Point w{v[6][0] - v[4][0], v[6][1] - v[4][1], 0};
  ASSERT_EQ(u[0] * w[1] - u[1] * w[0], 0.0) << "the fixture no longer rounds the spike's area to zero";
  // A cutter far from the spike cuts the opposite corner.
  const TriangleMesh cutter = boxMesh({2.75, 2.25, 5}, {3.25, 2.75, 7});
  for (const BooleanOperation operation :
       {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}) {
    SCOPED_TRACE(operationName(operation));
    expectAgreement(MeshBoolean::combine(operation, prism, cutter), corefined(operation, prism, cutter),
                    volumeOf(prism) + volumeOf(cutter));
  }
}

TEST(MeshBooleanTests, UnfitOperandsAreRefused) {
  const TriangleMesh box = boxMesh({0, 0, 0}, {10, 10, 10});
  TriangleMesh open = box;
  open.triangles.pop_back();
  TriangleMesh notANumber = box;
  notANumber.vertices[3][1] = std::numeric_limits<double>::quiet_NaN();
  TriangleMesh outOfRange = box;
  outOfRange.triangles[2][1] = 99;
  TriangleMesh flipped = box;
  std::swap(flipped.triangles[0][1], flipped.triangles[0][2]);
  TriangleMesh repeatedCorner = box;
  repeatedCorner.triangles[4][2] = repeatedCorner.triangles[4][0];
  // Two boxes on one shared edge: that edge is used by four faces.
  TriangleMesh fourAtAnEdge = box;
  const TriangleMesh beside = boxMesh({10, 10, 0}, {20, 20, 10});
  std::vector<std::uint32_t> index;
  for (const auto& v : beside.vertices) {
    const auto at = std::find(box.vertices.begin(), box.vertices.end(), v);
    index.push_back(at != box.vertices.end() ? static_cast<std::uint32_t>(at - box.vertices.begin())
                                             : static_cast<std::uint32_t>(fourAtAnEdge.vertices.size()));
    if (at == box.vertices.end()) fourAtAnEdge.vertices.push_back(v);
  }
  for (const auto& t : beside.triangles) fourAtAnEdge.triangles.push_back({index[t[0]], index[t[1]], index[t[2]]});
  // A box whose top face has two corners at one place: a face without sides.
  TriangleMesh flat = boxMesh({0, 0, 0}, {10, 10, 10});
  flat.vertices[7] = flat.vertices[6];
  const TriangleMesh cutter = boxMesh({2.5, 2.5, 2.5}, {12.5, 7.5, 7.5});
  const std::vector<std::pair<std::string, std::pair<TriangleMesh, MeshBooleanFailure>>> cases{
      {"Open", {open, MeshBooleanFailure::invalidOperand}},
      {"NotANumber", {notANumber, MeshBooleanFailure::invalidOperand}},
      {"IndexOutOfRange", {outOfRange, MeshBooleanFailure::invalidOperand}},
      {"OneFaceFlipped", {flipped, MeshBooleanFailure::invalidOperand}},
      {"RepeatedCorner", {repeatedCorner, MeshBooleanFailure::invalidOperand}},
      {"FourFacesAtAnEdge", {fourAtAnEdge, MeshBooleanFailure::invalidOperand}},
  };
  for (const auto& [name, entry] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(MeshBoolean::combine(BooleanOperation::subtract, entry.first, cutter).failure, entry.second);
    EXPECT_EQ(MeshBoolean::combine(BooleanOperation::subtract, cutter, entry.first).failure, entry.second);
  }
  const MeshBooleanOutcome degenerate =
      MeshBoolean::combine(BooleanOperation::add, flat, boxMesh({2.5, 2.5, 2.5}, {7.5, 7.5, 12.5}));
  EXPECT_NE(degenerate.failure, MeshBooleanFailure::none);
}

// 6 x 6 round cutters through a 60 x 60 x 3 plate on a 10 mm pitch from (x, y).
std::vector<TriangleMesh> sixBySixHoles(double x, double y, int segments) {
  std::vector<TriangleMesh> holes;
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) holes.push_back(cylinderMesh({x + 10 * i, y + 10 * j, -1.1}, 3.7, 5.3, segments));
  }
  return holes;
}

// The plate less those holes, by the core and by corefinement, each in one batch.
struct DrilledPlate {
  TriangleMesh plate;
  MeshBooleanOutcome core;
  TriangleMesh expected;
};

DrilledPlate drilledPlate(double x, double y, int segments) {
  DrilledPlate result{boxMesh({0, 0, 0}, {60, 60, 3}), {}, {}};
  const std::vector<TriangleMesh> holes = sixBySixHoles(x, y, segments);
  std::vector<const TriangleMesh*> operands{&result.plate};
  std::vector<BooleanOperand> reference{{&result.plate, MeshBox::of(result.plate), nullptr}};
  for (const TriangleMesh& hole : holes) {
    operands.push_back(&hole);
    reference.push_back({&hole, MeshBox::of(hole), nullptr});
  }
  result.core = MeshBoolean::evaluate(BooleanOperation::subtract, operands);
  result.expected = BooleanEngine::evaluate(BooleanOperation::subtract, reference).result.mesh;
  return result;
}

// A plate with separate holes is one pass: the holes' boxes are apart.
TEST(MeshBooleanTests, BatchOfSeparateCuttersAgreesWithCorefinement) {
  const DrilledPlate drilled = drilledPlate(5.3, 4.6, 16);
  const MeshBooleanOutcome& core = drilled.core;
  expectAgreement(core, drilled.expected, volumeOf(drilled.plate));
  EXPECT_EQ(genusOf(core.mesh), 36);
  // The rims of the holes lie exactly in the plate's faces, where the next cut will find them.
  for (const auto& p : core.mesh.vertices) EXPECT_TRUE(p[2] == 0.0 || p[2] == 3.0) << p[2];
}

// Holes whose centres lie on the plate's face diagonals, with polygon corners an ulp beside them
// (cos 45° and sin 45° differ in the last place): the crossings on a diagonal come within ulps of
// each other and of the hole's edge, some only along the axis the plate's face is drawn without.
// The core decides the solid; rounded to doubles, a corner can still land an ulp on the wrong side
// of the diagonal, which the adapter's check around the new vertices finds and hands over.
TEST(MeshBooleanTests, HolesWithCornersBesideTheDiagonalsGiveTheSameSolid) {
  for (const int segments : {16, 32}) {
    SCOPED_TRACE(std::to_string(segments) + " segments");
    const DrilledPlate drilled = drilledPlate(5.1, 4.9, segments);
    expectSameSolid(drilled.core, drilled.expected, volumeOf(drilled.plate));
    EXPECT_EQ(genusOf(drilled.core.mesh), 36);
  }
}

// A random chain of steps, each checked against corefinement of the same two operands. The chain
// goes on from corefinement's result, so that both always start from the same mesh.
// `onGrid` puts every operand on a half-millimetre grid, where faces share planes and edges meet
// exactly at every step.
int handedOverInChain(bool onGrid, int steps) {
  std::mt19937 random(onGrid ? 20240611u : 20261214u);
  std::uniform_real_distribution<double> place(-8, 8);
  std::uniform_real_distribution<double> size(2, 9);
  std::uniform_real_distribution<double> angle(0, 90);
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<int> pick(0, 2);
  std::uniform_int_distribution<int> gridStep(-16, 16);
  const auto coordinate = [&] { return onGrid ? 0.5 * gridStep(random) : place(random); };
  const auto extent = [&] { return onGrid ? 0.5 * (4 + gridStep(random) % 13 + 13) : size(random); };
  TriangleMesh current = sphereMesh({0, 0, 0}, 10, 32);
  int handedOver = 0;
  for (int step = 0; step < steps; ++step) {
    const Point at{coordinate(), coordinate(), coordinate()};
    const double s = extent();
    TriangleMesh operand;
    switch (kind(random)) {
      case 0:
        operand = boxMesh(at, {at[0] + s, at[1] + s * 0.5, at[2] + s * 1.5});
        break;
      case 1:
        operand = sphereMesh(at, s * 0.5, 24);
        break;
      case 2:
        operand = cylinderMesh(at, s * 0.5, 2 * s, 20);
        break;
      default:
        operand = rotated(boxMesh(at, {at[0] + s, at[1] + s, at[2] + s * 0.5}), at, onGrid ? 90 : angle(random));
        break;
    }
    const auto operation = static_cast<BooleanOperation>(pick(random));
    const TriangleMesh reference = corefined(operation, current, operand);
    const MeshBooleanOutcome core = MeshBoolean::combine(operation, current, operand);
    SCOPED_TRACE("step " + std::to_string(step) + " " + operationName(operation));
    // The adapter takes a result only where it does not cross itself around the new vertices.
    if (core.failure == MeshBooleanFailure::none && InexactBooleanPass::isSoundAround(core.mesh, core.newVertices)) {
      expectAgreement(core, reference, std::abs(volumeOf(current)) + std::abs(volumeOf(operand)));
    } else {
      ++handedOver;
    }
    current = reference;
    if (current.triangles.empty()) current = sphereMesh({0, 0, 0}, 10, 32);
  }
  return handedOver;
}

TEST(MeshBooleanTests, RandomChainAgreesWithCorefinementAtEachStep) {
  // Random operands never touch exactly: the core must decide nearly all of them itself.
  EXPECT_LE(handedOverInChain(false, 60), 3);
}

TEST(MeshBooleanTests, ChainOnAGridAgreesWithCorefinementWheneverTheCoreDecides) {
  // The core decides exact contacts itself: faces in one plane, edges through edges and corners.
  // The last run handed one step over.
  EXPECT_LE(handedOverInChain(true, 60), 2);
}

// The same plate drilled one hole at a time: each result agrees with corefinement, and its faces
// in the plate's planes stay lean, so later holes cut few of them and the count stays near the
// batch's instead of growing with every hole.
TEST(MeshBooleanTests, HolesOneAtATimeStayNearTheBatchsTriangleCount) {
  const TriangleMesh plate = boxMesh({0, 0, 0}, {60, 60, 3});
  const std::vector<TriangleMesh> holes = sixBySixHoles(5.3, 4.6, 16);
  std::vector<const TriangleMesh*> operands{&plate};
  for (const TriangleMesh& hole : holes) operands.push_back(&hole);
  const MeshBooleanOutcome batch = MeshBoolean::evaluate(BooleanOperation::subtract, operands);
  ASSERT_EQ(batch.failure, MeshBooleanFailure::none);
  MeshBooleanOutcome step;
  step.mesh = plate;
  for (std::size_t k = 0; k < holes.size(); ++k) {
    SCOPED_TRACE("hole " + std::to_string(k));
    const TriangleMesh reference = corefined(BooleanOperation::subtract, step.mesh, holes[k]);
    step = MeshBoolean::combine(BooleanOperation::subtract, step.mesh, holes[k]);
    expectAgreement(step, reference, volumeOf(plate));
    ASSERT_EQ(step.failure, MeshBooleanFailure::none);
  }
  EXPECT_EQ(genusOf(step.mesh), 36);
  EXPECT_NEAR(volumeOf(step.mesh), volumeOf(batch.mesh), 1e-9 * volumeOf(plate));
  // Ear-cut fans left over the top and bottom made 3.2 times the batch's count. Flipped to
  // Delaunay, the faces are still crossed by each new rim, which gained two points per face
  // crossed: 1.55 times. Those points on straight rims go too, and the counts meet.
  EXPECT_LE(step.mesh.triangles.size(), batch.mesh.triangles.size() * 11 / 10);
}

}  // namespace meshBooleanTests
}  // namespace zelto::meshlib
