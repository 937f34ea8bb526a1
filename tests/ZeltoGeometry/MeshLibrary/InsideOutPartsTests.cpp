#include "ZeltoGeometry/MeshLibrary/InsideOutParts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/ExactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FixtureMeshes.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace insideOutPartsTests {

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

std::vector<PartsCase> partsCases() {
  const TriangleMesh solid = boxMesh({0, 0, 0}, {10, 10, 10});
  const TriangleMesh hollow = turnedInsideOut(boxMesh({2, 2, 2}, {8, 8, 8}));
  const TriangleMesh innermost = turnedInsideOut(boxMesh({4, 4, 4}, {6, 6, 6}));
  return {
      {"SolidAlone", solid, std::nullopt},
      {"HollowInsideASolid", joinedMeshes(solid, hollow), std::nullopt},
      {"InsideOutBoxBesideASolid", joinedMeshes(solid, turnedInsideOut(boxMesh({20, 0, 0}, {25, 5, 5}))), 12, 1000},
      {"InsideOutBoxInsideAHollow", joinedMeshes(joinedMeshes(solid, hollow), innermost), 24, 1000 - 216},
      {"FlatHollowUnderASlab", fixtureMesh("flat-hollow-under-a-slab-base.off"), 12, kSlabVolume},
  };
}

TEST(InsideOutPartsTests, RemovesInsideOutPartsThatLieInNoSolid) {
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

struct HoldingCase {
  std::string name;
  TriangleMesh mesh;
  std::vector<std::uint32_t> vertices;
  bool expected = false;
};

// Only the parts that hold one of the given vertices count: a solid's own vertices say nothing of
// an inside-out box beside it, and a sound hollow is no fault wherever the vertices are.
TEST(InsideOutPartsTests, FindsAnInsideOutPartInNoSolidOnlyWhereItHoldsAGivenVertex) {
  const TriangleMesh solid = boxMesh({0, 0, 0}, {10, 10, 10});
  const TriangleMesh hollow = turnedInsideOut(boxMesh({2, 2, 2}, {8, 8, 8}));
  const TriangleMesh besideASolid = joinedMeshes(solid, turnedInsideOut(boxMesh({20, 0, 0}, {25, 5, 5})));
  const std::uint32_t firstOfTheSecond = static_cast<std::uint32_t>(solid.vertices.size());
  const std::vector<HoldingCase> cases{
      {"InsideOutBoxBesideASolid", besideASolid, {0, firstOfTheSecond}, true},
      {"SolidsVerticesOnly", besideASolid, {0, 1, 2}, false},
      {"NoVertices", besideASolid, {}, false},
      {"VertexBeyondTheMesh", besideASolid, {1000}, false},
      {"SoundHollow", joinedMeshes(solid, hollow), {0, firstOfTheSecond}, false},
  };
  for (const HoldingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InsideOutParts::anyHolding(c.mesh, c.vertices), c.expected);
  }
}

// A sphere cutting a base whose faces lie within rounding of the sphere's own faces, each a few
// units in the last place inside it. The core closed two of those faces with two pieces of the
// sphere into a part of their own, inside out and in no solid, and the volume the part stood for
// was missing from the rest. The result must be the solid corefinement gives, without such a part.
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

  const ExactBooleanPass::Result exact = ExactBooleanPass::run(BooleanOperation::subtract, {&operands[0], &operands[1]});
  const double scale = std::abs(volumeOf(base)) + std::abs(volumeOf(cutter));
  EXPECT_NEAR(volumeOf(result), volumeOf(exact.mesh), 1e-9 * scale);
  EXPECT_EQ(genusOf(result), genusOf(exact.mesh));
  const auto box = boundingBoxOf(result);
  const auto expected = boundingBoxOf(exact.mesh);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], expected[i], 1e-9 * std::cbrt(scale));
}

}  // namespace insideOutPartsTests
}  // namespace zelto::meshlib
