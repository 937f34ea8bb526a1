#include "ZeltoGeometry/MeshLibrary/InsideOutParts.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/ExactPassReference.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FixtureMeshes.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace insideOutPartsTests {

// Far beyond what any of these calls takes, even in a sanitized build.
constexpr unsigned kSecondsToReturn = 120;

using testing::boxMesh;
using testing::fixtureMesh;
using testing::isClosedManifold;
using testing::joinedMeshes;

TriangleMesh turnedInsideOut(TriangleMesh mesh) {
  for (auto& t : mesh.triangles) std::swap(t[1], t[2]);
  return mesh;
}

struct PartsCase {
  std::string name;
  TriangleMesh mesh;
  // What is left once the parts go, or nothing where none goes.
  std::optional<std::size_t> keptTriangles;
  double keptVolume = 0.0;
};

// A flat hollow a hair thick from a chain of Booleans, left under a slab when the solid around it
// was cut away: four faces facing inward, 1e-7 apart at most, in empty space below the slab.
constexpr double kSlabVolume = 4.0 * (6.5 - 5.5000002);

// Two flat tetrahedra from a chain of Booleans, facing outward, 1e-7 thick at most, inside a box:
// the points they hold are wound around twice. A cutter's sides run through both.
constexpr double kBoxWithSliversVolume = 8.0;

// Half a millimetre long and 1e-7 across, as rounding leaves where a cut runs along a face.
TriangleMesh needleMesh() { return boxMesh({20, 0, 0}, {20.5, 1e-7, 1e-7}); }

std::vector<PartsCase> partsCases() {
  const TriangleMesh solid = boxMesh({0, 0, 0}, {10, 10, 10});
  const TriangleMesh hollow = turnedInsideOut(boxMesh({2, 2, 2}, {8, 8, 8}));
  const TriangleMesh innermost = turnedInsideOut(boxMesh({4, 4, 4}, {6, 6, 6}));
  const TriangleMesh island = boxMesh({4, 4, 4}, {6, 6, 6});
  const TriangleMesh needle = needleMesh();
  return {
      {"SolidAlone", solid, std::nullopt},
      {"HollowInsideASolid", joinedMeshes(solid, hollow), std::nullopt},
      {"IslandInAHollow", joinedMeshes(joinedMeshes(solid, hollow), island), std::nullopt},
      {"InsideOutBoxBesideASolid", joinedMeshes(solid, turnedInsideOut(boxMesh({20, 0, 0}, {25, 5, 5}))), 12, 1000},
      {"InsideOutBoxInsideAHollow", joinedMeshes(joinedMeshes(solid, hollow), innermost), 24, 1000 - 216},
      {"FlatHollowUnderASlab", fixtureMesh("flat-hollow-under-a-slab-base.off"), 12, kSlabVolume},
      {"OutwardBoxInsideASolid", joinedMeshes(solid, island), 12, 1000},
      // The centre of the box's largest face, (14/3, 6, 4), looks along x onto the diagonal of the
      // solid's face at x = 10 (y + z = 10): the winding around it is counted along another axis.
      {"OutwardBoxInsideASolidFacingADiagonal", joinedMeshes(solid, boxMesh({4, 5, 4}, {6, 8, 6})), 12, 1000},
      // Partly inside: the union of the two, which the mesh crosses itself to describe.
      {"OutwardBoxCrossingASolid", joinedMeshes(solid, boxMesh({5, 5, 5}, {15, 15, 15})), std::nullopt},
      {"OutwardBoxInsideAnIslandInAHollow",
       joinedMeshes(joinedMeshes(joinedMeshes(solid, hollow), island), boxMesh({4.5, 4.5, 4.5}, {5.5, 5.5, 5.5})), 36,
       1000 - 216 + 8},
      {"FlatSliversInsideABox", fixtureMesh("flat-slivers-inside-a-box-base.off"), 12, kBoxWithSliversVolume},
      // Parts that enclose nothing go whichever way they face; a small part that encloses
      // something stays, as does a solid that is all needle.
      {"NeedleBesideASolid", joinedMeshes(solid, needle), 12, 1000},
      {"InsideOutNeedleBesideASolid", joinedMeshes(solid, turnedInsideOut(needle)), 12, 1000},
      {"SmallBoxBesideASolid", joinedMeshes(solid, boxMesh({20, 0, 0}, {20.01, 0.01, 0.01})), std::nullopt},
      {"NeedleAlone", needle, std::nullopt},
  };
}

TEST(InsideOutPartsTests, RemovesPartsThatFaceTheWrongWayForWhereTheyLie) {
  for (const PartsCase& c : partsCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.mesh.triangles.empty());
    const std::optional<TriangleMesh> kept = InsideOutParts::removedFrom(c.mesh);
    ASSERT_EQ(kept.has_value(), c.keptTriangles.has_value());
    if (!kept) continue;
    EXPECT_EQ(kept->triangles.size(), *c.keptTriangles);
    EXPECT_TRUE(isClosedManifold(*kept));
    EXPECT_NEAR(volumeOf(*kept), c.keptVolume, 1e-9 * c.keptVolume);
  }
}

// A cutter through the slab whose end cuts the flat hollow's top edge: the Boolean core keeps the
// cutter's face inside the hollow the wrong way round and fails (and corefinement never returns on
// the pair). Without the hollow the cut is a through hole in the slab.
TEST(InsideOutPartsTests, ACutThroughAFlatHollowInEmptySpaceCutsTheSolidAlone) {
  const TriangleMesh base = fixtureMesh("flat-hollow-under-a-slab-base.off");
  const TriangleMesh cutter = fixtureMesh("flat-hollow-under-a-slab-cutter.off");
  ASSERT_FALSE(base.triangles.empty());
  ASSERT_FALSE(cutter.triangles.empty());
  const std::optional<TriangleMesh> solid = InsideOutParts::removedFrom(base);
  ASSERT_TRUE(solid.has_value());
  const MeshBooleanOutcome outcome = MeshBoolean::combine(BooleanOperation::subtract, *solid, cutter);
  ASSERT_EQ(outcome.failure, MeshBooleanFailure::none);
  ASSERT_TRUE(isClosedManifold(outcome.mesh));
  // The cutter is a regular 12-gon of radius 0.5 (area 3 r²) standing through the slab.
  const double hole = 3 * 0.25 * (6.5 - 5.5000002);
  EXPECT_NEAR(volumeOf(outcome.mesh), kSlabVolume - hole, 1e-9 * kSlabVolume);
  EXPECT_EQ(genusOf(outcome.mesh), 1);
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(outcome.mesh));
}

// A box minus a box whose sides run through the flat slivers inside the first. The slivers bound
// nothing, so the cut is a notch in the box. With them, corefinement returned a surface whose links
// around a vertex never close, and the walk that looks for pinched vertices on it never ended; the
// call runs in a child process with an alarm, so that a call that never returns fails the test.
TEST(InsideOutPartsDeathTest, ACutThroughFlatSliversInsideASolidReturns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TriangleMesh base = fixtureMesh("flat-slivers-inside-a-box-base.off");
  const TriangleMesh cutter = fixtureMesh("flat-slivers-inside-a-box-cutter.off");
  ASSERT_FALSE(base.triangles.empty());
  ASSERT_FALSE(cutter.triangles.empty());
  const std::vector<BooleanOperand> operands{{&base, MeshBox::of(base), nullptr, true},
                                             {&cutter, MeshBox::of(cutter), nullptr, true}};
  EXPECT_EXIT(
      {
        alarm(kSecondsToReturn);
        BooleanEngine::evaluate(BooleanOperation::subtract, operands);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  if (HasFailure()) return;
  const BooleanOutcome outcome = BooleanEngine::evaluate(BooleanOperation::subtract, operands);
  ASSERT_EQ(outcome.result.status, 0);
  EXPECT_EQ(outcome.exact, nullptr);
  ASSERT_TRUE(isClosedManifold(outcome.result.mesh));
  // The cutter takes [4, 5] x [1.5, 3] x [3, 5] out of the box [3, 5] x [1, 3] x [3, 5].
  const double notch = 1.0 * 1.5 * 2.0;
  EXPECT_NEAR(volumeOf(outcome.result.mesh), kBoxWithSliversVolume - notch, 1e-9 * kBoxWithSliversVolume);
  const MeshBox box = MeshBox::of(outcome.result.mesh);
  EXPECT_EQ(box.min, (std::array<double, 3>{3, 1, 3}));
  EXPECT_EQ(box.max, (std::array<double, 3>{5, 3, 5}));
  EXPECT_EQ(genusOf(outcome.result.mesh), 0);
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(outcome.result.mesh));
}

struct HoldingCase {
  std::string name;
  TriangleMesh mesh;
  std::vector<std::uint32_t> vertices;
  InsideOutParts::Found expected = InsideOutParts::Found::none;
};

// A part that bounds nothing holds a given vertex or lies elsewhere: a solid's own vertices put an
// inside-out box beside it elsewhere, and a sound hollow is no fault wherever the vertices are.
TEST(InsideOutPartsTests, FindsWhetherAPartThatBoundsNothingHoldsAGivenVertex) {
  using Found = InsideOutParts::Found;
  const TriangleMesh solid = boxMesh({0, 0, 0}, {10, 10, 10});
  const TriangleMesh hollow = turnedInsideOut(boxMesh({2, 2, 2}, {8, 8, 8}));
  const TriangleMesh besideASolid = joinedMeshes(solid, turnedInsideOut(boxMesh({20, 0, 0}, {25, 5, 5})));
  const std::uint32_t firstOfTheSecond = static_cast<std::uint32_t>(solid.vertices.size());
  const std::vector<HoldingCase> cases{
      {"InsideOutBoxBesideASolid", besideASolid, {0, firstOfTheSecond}, Found::holding},
      {"SolidsVerticesOnly", besideASolid, {0, 1, 2}, Found::elsewhere},
      {"NoVertices", besideASolid, {}, Found::elsewhere},
      {"VertexBeyondTheMesh", besideASolid, {1000}, Found::elsewhere},
      {"SoundHollow", joinedMeshes(solid, hollow), {0, firstOfTheSecond}, Found::none},
      {"OutwardBoxInsideASolid",
       joinedMeshes(solid, boxMesh({2, 2, 2}, {8, 8, 8})),
       {firstOfTheSecond},
       Found::holding},
      // A part that encloses nothing goes as `removedFrom` takes it, wherever it lies.
      {"NeedleHoldingAGivenVertex", joinedMeshes(solid, needleMesh()), {firstOfTheSecond}, Found::elsewhere},
  };
  for (const HoldingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InsideOutParts::find(c.mesh, c.vertices), c.expected);
  }
}

// Given the box the other operands lay in, parts with no face touching it and none of the given
// vertices are known to bound something and are not tested: an inside-out box beside a solid is
// found only where it touches the box or holds a given vertex. A sound hollow is no fault either way.
TEST(InsideOutPartsTests, LooksOnlyAtPartsTouchingTheChangedBox) {
  using Found = InsideOutParts::Found;
  const TriangleMesh solid = boxMesh({0, 0, 0}, {10, 10, 10});
  const TriangleMesh besideASolid = joinedMeshes(solid, turnedInsideOut(boxMesh({20, 0, 0}, {25, 5, 5})));
  const TriangleMesh soundHollow = joinedMeshes(solid, turnedInsideOut(boxMesh({2, 2, 2}, {8, 8, 8})));
  const auto boxOf = [](std::array<double, 3> low, std::array<double, 3> high) {
    MeshBox box;
    box.add(low);
    box.add(high);
    return box;
  };
  const auto firstOfTheBox = static_cast<std::uint32_t>(solid.vertices.size());
  const struct {
    std::string name;
    const TriangleMesh& mesh;
    MeshBox changed;
    std::vector<std::uint32_t> vertices;
    Found expected;
  } cases[] = {
      {"AroundTheSolidOnly", besideASolid, boxOf({4, 4, 9}, {6, 6, 12}), {0}, Found::none},
      {"TouchingTheInsideOutBox", besideASolid, boxOf({25, 1, 1}, {27, 2, 2}), {0}, Found::elsewhere},
      {"HoldingAGivenVertex", besideASolid, boxOf({4, 4, 9}, {6, 6, 12}), {firstOfTheBox}, Found::holding},
      {"SoundHollow", soundHollow, boxOf({1, 1, 1}, {3, 3, 3}), {0}, Found::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InsideOutParts::find(c.mesh, c.vertices, &c.changed), c.expected);
  }
}

// A sphere cutting a base whose faces lie within rounding of the sphere's own faces, each a few
// units in the last place inside it. The core closed two of those faces with two pieces of the
// sphere into a part of their own, inside out and in no solid, and the volume the part stood for
// was missing from the rest. Corefinement in doubles cannot decide the call, and the core decides it
// with the operands a hair apart: the result must be the solid the exact pass gives, within what
// that moves, without such a part.
TEST(InsideOutPartsTests, ACutAlongFacesWithinRoundingLeavesNoInsideOutPart) {
  const TriangleMesh base = fixtureMesh("sphere-along-faces-within-rounding-base.off");
  const TriangleMesh cutter = fixtureMesh("sphere-along-faces-within-rounding-cutter.off");
  ASSERT_FALSE(base.triangles.empty());
  ASSERT_FALSE(cutter.triangles.empty());
  const std::vector<BooleanOperand> operands{{&base, MeshBox::of(base), nullptr, true},
                                             {&cutter, MeshBox::of(cutter), nullptr, true}};
  const BooleanOutcome outcome = BooleanEngine::evaluate(BooleanOperation::subtract, operands);
  ASSERT_EQ(outcome.result.status, 0);
  ASSERT_EQ(outcome.exact, nullptr);
  const TriangleMesh& result = outcome.result.mesh;
  ASSERT_TRUE(isClosedManifold(result));
  EXPECT_FALSE(InsideOutParts::removedFrom(result).has_value());
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(result));

  const TriangleMesh exact =
      testing::expectExactPassVolumeAndBounds(result, BooleanOperation::subtract, operands, 1e-6);
  EXPECT_EQ(genusOf(result), genusOf(exact));
}

}  // namespace insideOutPartsTests
}  // namespace zelto::meshlib
