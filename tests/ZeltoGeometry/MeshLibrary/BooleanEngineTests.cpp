#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanTally.hpp"
#include "ZeltoGeometry/MeshLibrary/ExactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/InsideOutParts.hpp"
#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/ExactPassReference.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FixtureMeshes.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace booleanEngineTests {

using namespace testing;

// A result in doubles that a later call can take: closed, free of crossings, without a part that
// bounds nothing or a vertex joining fans.
void expectResultALaterCallCanTake(const BooleanOutcome& outcome) {
  ASSERT_EQ(outcome.result.status, 0);
  ASSERT_EQ(outcome.exact, nullptr);
  const TriangleMesh& result = outcome.result.mesh;
  EXPECT_TRUE(isClosedManifold(result));
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(result));
  EXPECT_FALSE(InsideOutParts::removedFrom(result).has_value());
  EXPECT_FALSE(hasPinchedVertex(result));
}

// Fixture meshes (named without ".off") as crossing-free operands, in the order named.
struct FixtureOperands {
  explicit FixtureOperands(const std::vector<std::string>& names) {
    meshes.reserve(names.size());
    for (const std::string& name : names) meshes.push_back(fixtureMesh(name + ".off"));
    for (const TriangleMesh& mesh : meshes) operands.push_back({&mesh, MeshBox::of(mesh), nullptr, true});
  }
  bool loaded() const {
    return std::none_of(meshes.begin(), meshes.end(), [](const TriangleMesh& mesh) { return mesh.triangles.empty(); });
  }

  std::vector<TriangleMesh> meshes;
  std::vector<BooleanOperand> operands;
};

// A step of a random chain, cut down to the neighbourhood of its piece: a sphere added to the
// chain's result where the exact union holds two vertices that rounding brings to one place and no
// move parts, a feature finer than a rounding step that rounding cannot take back to doubles. Kept
// in exact coordinates, it made every later Boolean of the chain run in exact arithmetic. The
// engine decides the call again with the smaller operand scaled by a hair and returns doubles: a
// closed solid free of crossings, within 1e-6 of the exact union's volume and bounds.
TEST(BooleanEngine, AResultFinerThanRoundingComesBackInDoubles) {
  const FixtureOperands fixture({"sphere-added-finer-than-rounding-piece", "sphere-added-finer-than-rounding-base"});
  ASSERT_TRUE(fixture.loaded());
  const std::vector<BooleanOperand>& operands = fixture.operands;

  ExactBooleanPass::Result exact = ExactBooleanPass::run(BooleanOperation::add, {&operands[0], &operands[1]});
  const double exactVolume = volumeOf(exact.mesh);
  const auto exactBounds = boundingBoxOf(exact.mesh);
  ASSERT_FALSE(InexactBooleanPass::roundSoundly(exact.mesh, exact.roundedVertices, ResultVertices::lean))
      << "the exact union rounds back as it is: this case no longer shows a feature finer than rounding";

  const BooleanOutcome outcome = BooleanEngine::evaluate(BooleanOperation::add, operands);
  ASSERT_EQ(outcome.result.status, 0);
  EXPECT_EQ(outcome.exact, nullptr);
  EXPECT_TRUE(isClosedManifold(outcome.result.mesh));
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(outcome.result.mesh));
  EXPECT_NEAR(volumeOf(outcome.result.mesh), exactVolume, 1e-6 * exactVolume);
  const auto bounds = boundingBoxOf(outcome.result.mesh);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], exactBounds[i], 1e-6);
}

// Calls on random chains' results whose exact result holds a feature narrower than a unit in the
// last place, which rounding collapses so that mending cannot take it. Kept in exact coordinates,
// each made every later Boolean of its chain run in exact arithmetic, with the cutter grown by a hair
// or ten as well. Each comes back in doubles with the exact result's volume.
// - A box cut where the feature is a sliver wedge: its two corners at the open side come to one
//   place, joined by an edge whose ends share a third corner, so that no collapse can mend it. The
//   corners are welded, and the wedge's sides, then lying on each other, go in pairs.
// - A ball cut where it is a neck between two sheets: welded, the sheets meet along edges of four
//   faces, and each keeps copies of the welded vertices of its own, which are then parted.
// - A box intersected where it is a fold: a face's corners come onto one line, the middle one on
//   the long side, and the corner across that side is already joined to it, so that neither a flip
//   nor a collapse can take the face. A corner of its shortest side moves a unit in the last place
//   off the line.
// - A box cut across two sheets a few hundred-millionths of a millimetre apart: the cut leaves faces
//   lower than a step on one of them, and moving a low corner along its face's long side would take
//   it across the other sheet. Mending is tried again within a step and leaves those faces thin.
TEST(BooleanEngine, CallsWhoseRoundingCollapsesAFeatureComeBackInDoubles) {
  const std::pair<std::string, BooleanOperation> calls[] = {
      {"box-cut-where-rounding-closes-a-wedge", BooleanOperation::subtract},
      {"ball-cut-where-rounding-closes-a-neck", BooleanOperation::subtract},
      {"box-intersected-where-rounding-flattens-a-face", BooleanOperation::intersect},
      {"box-cut-where-mending-moves-a-corner-across-a-sheet", BooleanOperation::subtract},
  };
  for (const auto& [name, operation] : calls) {
    SCOPED_TRACE(name);
    const FixtureOperands fixture({name + "-base", name + "-cutter"});
    ASSERT_TRUE(fixture.loaded());
    const std::vector<BooleanOperand>& operands = fixture.operands;

    ExactBooleanPass::Result exact = ExactBooleanPass::run(operation, {&operands[0], &operands[1]});
    const double exactVolume = volumeOf(exact.mesh);
    const BooleanOutcome outcome = BooleanEngine::evaluate(operation, operands);
    expectResultALaterCallCanTake(outcome);
    EXPECT_NEAR(volumeOf(outcome.result.mesh), exactVolume, 1e-9 * exactVolume);
  }
}

// Two cutters taken at once from a neighbourhood of a random chain's result, where they touch it so
// that corefinement refuses the batch, in doubles and exactly: the whole model failed. The engine
// decides the call again with the cutters grown by a hair. The result is closed, free of crossings
// and removes what the cutters removed one after the other.
TEST(BooleanEngine, ACutCorefinementRefusesIsDecidedWithTheCuttersGrownByAHair) {
  const TriangleMesh base = fixtureMesh("cutters-corefinement-refuses-base.off");
  const TriangleMesh first = fixtureMesh("cutters-corefinement-refuses-first.off");
  const TriangleMesh second = fixtureMesh("cutters-corefinement-refuses-second.off");
  ASSERT_FALSE(base.triangles.empty());
  ASSERT_FALSE(first.triangles.empty());
  ASSERT_FALSE(second.triangles.empty());
  const BooleanOperand baseOperand{&base, MeshBox::of(base), nullptr, true};
  const BooleanOperand firstOperand{&first, MeshBox::of(first), nullptr, true};
  const BooleanOperand secondOperand{&second, MeshBox::of(second), nullptr, true};
  EXPECT_THROW(ExactBooleanPass::run(BooleanOperation::subtract, {&baseOperand, &firstOperand, &secondOperand}),
               MeshRefusal);

  const BooleanOutcome outcome =
      BooleanEngine::evaluate(BooleanOperation::subtract, {baseOperand, firstOperand, secondOperand});
  ASSERT_EQ(outcome.result.status, 0);
  EXPECT_EQ(outcome.exact, nullptr);
  const TriangleMesh& result = outcome.result.mesh;
  EXPECT_TRUE(isClosedManifold(result));
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(result));

  const BooleanOutcome once = BooleanEngine::evaluate(BooleanOperation::subtract, {baseOperand, firstOperand});
  ASSERT_EQ(once.result.status, 0);
  const TriangleMesh& cut = once.result.mesh;
  const BooleanOutcome twice =
      BooleanEngine::evaluate(BooleanOperation::subtract, {{&cut, MeshBox::of(cut), nullptr, true}, secondOperand});
  ASSERT_EQ(twice.result.status, 0);
  EXPECT_NEAR(volumeOf(result), volumeOf(twice.result.mesh), 1e-6 * volumeOf(base));
  const auto bounds = boundingBoxOf(result);
  const auto expected = boundingBoxOf(twice.result.mesh);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], expected[i], 1e-6);
}

// Pieces added to neighbourhoods of random chains' results, each a step whose result a later call
// could not take:
// - sliver-left-by-corefinement: the core leaves a part that bounds nothing, so the call goes to
//   corefinement, whose result held such a part too; a later cut through one can keep corefinement
//   from ever returning.
// - cylinder-touching-at-a-corner: the cylinder touches the solid at a corner, and the core's union
//   held one vertex with two fans of faces around it, which the next call could not load: the
//   chain failed there.
// Each result is closed, free of crossings, without a part that bounds nothing or a vertex joining
// fans, with the exact union's volume and bounds.
TEST(BooleanEngine, AddedPiecesLeaveResultsALaterCallCanTake) {
  for (const std::string name : {"sliver-left-by-corefinement", "cylinder-touching-at-a-corner"}) {
    SCOPED_TRACE(name);
    const FixtureOperands fixture({name + "-piece", name + "-base"});
    ASSERT_TRUE(fixture.loaded());
    const std::vector<BooleanOperand>& operands = fixture.operands;
    const BooleanOutcome outcome = BooleanEngine::evaluate(BooleanOperation::add, operands);
    expectResultALaterCallCanTake(outcome);
    const TriangleMesh& result = outcome.result.mesh;
    expectExactPassVolumeAndBounds(result, BooleanOperation::add, operands);
  }
}

// Calls taken from neighbourhoods of random chains' results, where the core's perturbation decides
// every contact but cannot lay the pieces out in doubles: two boxes whose pieces are too thin to
// triangulate, a prism whose crossings do not close up once rounded, a cylinder on faces of the
// result that a hair apart still cannot be laid out, and a cylinder added over steps a tenth of a
// hair high that earlier calls moved apart left, where ten hairs apart cannot be laid out either.
// Each went to corefinement, some tens of times slower (the last two then to the exact pass, 85 and
// 210 ms in all). The core decides the call again with the pieces grown by a hair, ten hairs or a
// hundred where fewer are not enough: a result a later call can take, within 1e-6 of the exact
// pass's volume and bounds (1e-5 a hundred hairs apart). In a batch (the two boxes), only the
// cutter it cannot lay out is grown, and the call goes on from the cuts made before it.
struct LaidOutApartCase {
  std::vector<std::string> fixtures;
  BooleanOperation operation;
  std::int64_t callsApart;
  std::int64_t stepsApart;
  double share = 1e-6;
};

TEST(BooleanEngine, ContactsTheCoreCannotLayOutInDoublesAreDecidedApartByTheCore) {
  const std::vector<LaidOutApartCase> cases{
      {{"boxes-cut-into-pieces-too-thin-for-doubles-base", "boxes-cut-into-pieces-too-thin-for-doubles-first",
        "boxes-cut-into-pieces-too-thin-for-doubles-second"},
       BooleanOperation::subtract,
       0,
       1},
      {{"prism-cut-where-crossings-do-not-close-base", "prism-cut-where-crossings-do-not-close-cutter"},
       BooleanOperation::subtract,
       1,
       0},
      {{"cylinder-cut-where-a-hair-apart-cannot-be-laid-out-base",
        "cylinder-cut-where-a-hair-apart-cannot-be-laid-out-cutter"},
       BooleanOperation::subtract,
       1,
       0},
      {{"cylinder-added-where-ten-hairs-apart-cannot-be-laid-out-base",
        "cylinder-added-where-ten-hairs-apart-cannot-be-laid-out-piece"},
       BooleanOperation::add,
       1,
       0,
       1e-5},
  };
  for (const LaidOutApartCase& c : cases) {
    SCOPED_TRACE(c.fixtures.front());
    const FixtureOperands fixture(c.fixtures);
    ASSERT_TRUE(fixture.loaded());
    const std::vector<BooleanOperand>& operands = fixture.operands;
    std::vector<const TriangleMesh*> plain;
    for (const TriangleMesh& mesh : fixture.meshes) plain.push_back(&mesh);
    ASSERT_NE(MeshBoolean::evaluate(c.operation, plain).failure, MeshBooleanFailure::none)
        << "the core lays this call out as it is: the case no longer shows a contact it cannot";

    BooleanTally::reset();
    const BooleanOutcome outcome = BooleanEngine::evaluate(c.operation, operands);
    const BooleanTally::Figures figures = BooleanTally::figures();
    EXPECT_EQ(figures.byCoreApart, c.callsApart);
    EXPECT_EQ(figures.stepsApart, c.stepsApart);
    EXPECT_EQ(figures.handOffCount(), 0);
    expectResultALaterCallCanTake(outcome);
    expectExactPassVolumeAndBounds(outcome.result.mesh, c.operation, operands, c.share);
  }
}

struct DecidedApartCase {
  std::string name;
  std::string fixture;
  BooleanTally::HandOff cause;
};

// The base with a ball of 960 faces far from everything else: a chain's result is that large.
TriangleMesh withFarBall(const TriangleMesh& base) {
  const MeshBox box = MeshBox::of(base);
  return joinedMeshes(base, sphereMesh({box.max[0] + 10, box.max[1] + 10, box.max[2] + 10}, 2, 32));
}

// Cuts taken from random chains' results, where the core's result is an exact decision that
// rounding spoiled (it crosses itself once rounded beyond what mending parts, or holds a part that
// bounds nothing) and corefinement in doubles cannot decide the call either. The exact pass, several
// times slower, is left out: the core decides the call apart. On operands as large as a chain's,
// the core apart comes before corefinement, which is not tried at all, and before mending, so that
// a result whose rounding crosses itself is not handed off either.
TEST(BooleanEngine, CutsWhoseCoreResultRoundingSpoiledAreDecidedApartBeforeTheExactPass) {
  using HandOff = BooleanTally::HandOff;
  using Stage = BooleanTally::Stage;
  const std::vector<DecidedApartCase> cases{
      {"RoundingCannotBeMadeSound", "cylinder-cut-where-rounding-cannot-be-made-sound", HandOff::unsoundRounding},
      {"PartBoundingNothing", "cylinder-cut-leaving-a-part-that-bounds-nothing", HandOff::partBoundingNothing},
  };
  for (const DecidedApartCase& c : cases) {
    for (const bool large : {false, true}) {
      SCOPED_TRACE(c.name + (large ? " with a far ball" : ""));
      FixtureOperands fixture({c.fixture + "-base", c.fixture + "-cutter"});
      ASSERT_TRUE(fixture.loaded());
      if (large) {
        fixture.meshes[0] = withFarBall(fixture.meshes[0]);
        fixture.operands[0].box = MeshBox::of(fixture.meshes[0]);
      }
      const std::vector<BooleanOperand>& operands = fixture.operands;
      BooleanTally::reset();
      const BooleanOutcome outcome = BooleanEngine::evaluate(BooleanOperation::subtract, operands);
      const BooleanTally::Figures figures = BooleanTally::figures();
      const bool apartBeforeMending = large && c.cause == HandOff::unsoundRounding;
      if (figures.handOffs[static_cast<std::size_t>(c.cause)] != (apartBeforeMending ? 0 : 1)) {
        ADD_FAILURE() << "the core's result is taken or fails otherwise: the case no longer shows the fault";
        continue;
      }
      EXPECT_EQ(figures.byCoreApart, 1);
      EXPECT_EQ(figures.milliseconds[static_cast<std::size_t>(Stage::exactPass)], 0.0);
      if (large) {
        EXPECT_EQ(figures.milliseconds[static_cast<std::size_t>(Stage::corefinement)], 0.0);
      }
      expectResultALaterCallCanTake(outcome);
      expectExactPassVolumeAndBounds(outcome.result.mesh, BooleanOperation::subtract, operands, 1e-6);
    }
  }
}

// A ball added to a chain's result, cut down to its neighbourhood, where the exact union holds a
// feature finer than a rounding step: the core's rounding cannot be made sound, corefinement's
// neither, and with the operands a hair apart (1e-7 mm) the same holds. Ten hairs apart, the
// contact is an overlap wide enough for doubles: the result comes back in doubles rather than in
// exact coordinates that every later call would pay for, within 1e-5 of the exact volume and bounds.
TEST(BooleanEngine, AContactAHairApartCannotPartIsDecidedTenHairsApart) {
  const FixtureOperands fixture(
      {"ball-added-where-a-hair-apart-is-not-enough-base", "ball-added-where-a-hair-apart-is-not-enough-cutter"});
  ASSERT_TRUE(fixture.loaded());
  BooleanTally::reset();
  const BooleanOutcome outcome = BooleanEngine::evaluate(BooleanOperation::add, fixture.operands);
  EXPECT_GT(BooleanTally::figures().handOffCount(), 0) << "the core decides this call: it no longer shows the case";
  expectResultALaterCallCanTake(outcome);
  expectExactPassVolumeAndBounds(outcome.result.mesh, BooleanOperation::add, fixture.operands, 1e-5);
}

struct DecidedByCoreCase {
  std::string fixture;
  BooleanOperation operation;
};

// Calls from neighbourhoods of random chains' results that the core once could not take, and now
// decides itself, with no hand-off and without moving the operands apart, in a result a later call
// can take, within 1e-6 of the exact pass's volume and bounds:
// - ball-added-where-edges-cross-at-one-point: two edges of the result leave one vertex nearly
//   together and cross a face of the ball at points that round to one. The pieces of their four
//   faces then meet at the edge from that vertex to the joined point, which the core must part as
//   any contact; it left the edge as it was, refused its result as not closed, and the call kept
//   exact coordinates.
// - box-cut-along-faces-within-rounding: rounding lays a point the core made onto an edge, and
//   leaves a triangle on one line; the call went to the core apart. The core flips the cap away.
TEST(BooleanEngine, ContactsOfChainsThatRoundingSpoiledAreDecidedByTheCore) {
  const std::vector<DecidedByCoreCase> cases{
      {"ball-added-where-edges-cross-at-one-point", BooleanOperation::add},
      {"box-cut-along-faces-within-rounding", BooleanOperation::subtract},
  };
  for (const DecidedByCoreCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    const FixtureOperands fixture({c.fixture + "-base", c.fixture + "-cutter"});
    ASSERT_TRUE(fixture.loaded());
    BooleanTally::reset();
    const BooleanOutcome outcome = BooleanEngine::evaluate(c.operation, fixture.operands);
    const BooleanTally::Figures figures = BooleanTally::figures();
    EXPECT_EQ(figures.handOffCount(), 0);
    EXPECT_EQ(figures.byCore, 1);
    EXPECT_EQ(figures.byCoreApart, 0);
    expectResultALaterCallCanTake(outcome);
    expectExactPassVolumeAndBounds(outcome.result.mesh, c.operation, fixture.operands, 1e-6);
  }
}

// A ball added to a chain's result whose faces on one axis plane fold back onto each other above
// it, along an edge. The core's flips towards Delaunay go on from the faces around the vertices it
// made to their neighbours, and one turned a face of that plane over the fold, where no vertex it
// listed is: only the faces around those are checked, and the union came back crossing itself. Each
// face a flip changes now has a listed corner, and the result is one a later call can take.
TEST(BooleanEngine, FlipsBeyondTheVerticesTheCoreMadeAreChecked) {
  const FixtureOperands fixture(
      {"ball-added-where-flips-reach-a-fold-base", "ball-added-where-flips-reach-a-fold-piece"});
  ASSERT_TRUE(fixture.loaded());
  const BooleanOutcome outcome = BooleanEngine::evaluate(BooleanOperation::add, fixture.operands);
  expectResultALaterCallCanTake(outcome);
  const double base = volumeOf(fixture.meshes[0]);
  const double volume = volumeOf(outcome.result.mesh);
  EXPECT_GE(volume, base * (1 - 1e-9));
  EXPECT_LE(volume, (base + volumeOf(fixture.meshes[1])) * (1 + 1e-9));
}

// A ball inside a box whose bottom rises by a unit in the last place towards one far corner: the
// ball's lowest vertex lies a fraction of that below the bottom's plane, and its edges cross the
// bottom so near it that every crossing rounds onto it. The hole they cut has no size in doubles,
// so both surfaces are kept whole, touching at that vertex where the core made none. The core
// lists the kept corners around such crossings, where the check finds the contact, and the
// Boolean parts it: a difference a later call can take, of the exact volume.
TEST(BooleanEngine, ABallAHairThroughAWallIsPartedFromIt) {
  for (const double x : {2.0, 4.0}) {
    SCOPED_TRACE(x);
    TriangleMesh box = boxMesh({0, 1, 0}, {10, 11, 10});
    box.vertices[4][1] = std::nextafter(1.0, 2.0);
    const TriangleMesh ball = sphereMesh({x, 1.5, 3}, 0.5, 8);
    const MeshBooleanOutcome core = MeshBoolean::combine(BooleanOperation::subtract, box, ball);
    ASSERT_EQ(core.failure, MeshBooleanFailure::none);
    ASSERT_FALSE(InexactBooleanPass::isFreeOfCrossings(core.mesh))
        << "the core parts the ball from the wall: the case no longer shows crossings rounding away";
    EXPECT_FALSE(LocalCrossingCheck::isSoundAround(core.mesh, core.newVertices));

    const BooleanOutcome outcome =
        BooleanEngine::evaluate(BooleanOperation::subtract,
                                {{&box, MeshBox::of(box), nullptr, true}, {&ball, MeshBox::of(ball), nullptr, true}});
    expectResultALaterCallCanTake(outcome);
    EXPECT_NEAR(volumeOf(outcome.result.mesh), volumeOf(box) - volumeOf(ball), 1e-9);
  }
}

}  // namespace booleanEngineTests
}  // namespace zelto::meshlib
