#include "ZeltoGeometry/MeshLibrary/ExactBooleanPass.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FixtureMeshes.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace exactBooleanPassTests {

using namespace testing;

// A 16-sided cylinder standing on a neighbourhood of a long chain's result, cut out with a box
// around the contact, plus two small cubes at the chain result's extreme corners so that the base's
// box, and with it the hair by which corefinement shrinks the base to part the contacts, are those
// of the whole solid. Even that leaves the result touching itself at points, which are parted by
// moving each copy 1e-6 into its own solid. One such move pushed a face through a face of the
// cylinder's bottom that shares no corner with it; only the faces around the moved copies were
// checked against each other, so the result claimed to be free of crossings, could not be rounded
// back, and every later Boolean of the chain ran on exact numbers until corefinement met the
// crossing and stopped.
// An operand claimed free of crossings that crosses itself where it is cut, as a result the Boolean
// core's check around the vertices it made wrongly passed would be: the exact pass refuses it
// rather than corefining it unchecked, which may crash.
TEST(ExactBooleanPass, RefusesAnOperandCrossingItselfWhereItIsCutWhateverItClaims) {
  const TriangleMesh crossing = joinedMeshes(boxMesh({0, 0, 0}, {4, 4, 4}), boxMesh({2, 2, 2}, {6, 6, 6}));
  const TriangleMesh cutter = boxMesh({1, 1, 1}, {5, 5, 5});
  const BooleanOperand claimed{&crossing, MeshBox::of(crossing), nullptr, true};
  const BooleanOperand tool{&cutter, MeshBox::of(cutter), nullptr, true};
  EXPECT_THROW(ExactBooleanPass::run(BooleanOperation::subtract, {&claimed, &tool}), MeshRefusal);
}

TEST(ExactBooleanPass, PartingContactsCrossesNoFaceOfAnotherSheet) {
  const TriangleMesh base = fixtureMesh("cylinder-on-hairline-contacts-base.off");
  const TriangleMesh cylinder = fixtureMesh("cylinder-on-hairline-contacts-cylinder.off");
  ASSERT_FALSE(base.triangles.empty());
  ASSERT_FALSE(cylinder.triangles.empty());
  const BooleanOperand first{&base, MeshBox::of(base), nullptr, true};
  const BooleanOperand second{&cylinder, MeshBox::of(cylinder), nullptr, true};
  const BooleanOutcome outcome = BooleanEngine::evaluate(BooleanOperation::add, {first, second});
  ASSERT_EQ(outcome.result.status, 0);
  EXPECT_EQ(outcome.exact, nullptr);
  EXPECT_TRUE(outcome.crossingFree);
  EXPECT_TRUE(isClosedManifold(outcome.result.mesh));
  EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(outcome.result.mesh));
  // The union is the two operands less what they share; the partings move points by 1e-5 at most
  // over faces a few millimetres wide.
  const BooleanOutcome common = BooleanEngine::evaluate(BooleanOperation::intersect, {first, second});
  ASSERT_EQ(common.result.status, 0);
  const double expected = signedVolume(base) + signedVolume(cylinder) - signedVolume(common.result.mesh);
  EXPECT_NEAR(signedVolume(outcome.result.mesh), expected, 1e-4);
}

// Two overlapping boxes in one mesh, the faces of each cutting through the other, plus two cubes
// touching at a corner far away, loaded by the exact pass: it parts the corner, so the result's
// claim to be free of crossings rests on that parting, and here the claim is wrong (as a parting
// that crossed a face unseen once made it). Corefinement of such an operand unchecked is undefined:
// a cutter whose bottom meets both boxes' crossing faces crashed it. The operand must be refused,
// after its double mesh has been tried, without anything escaping the Boolean.
TEST(ExactBooleanPass, ExactOperandCrossingItselfUnnoticedIsRefused) {
  TriangleMesh crossing;
  for (const auto& [low, high] : std::vector<std::pair<Point, Point>>{
           {{0, 0, 0}, {2, 2, 2}}, {{1, 1, -1}, {3, 3, 1}}, {{9, 9, 9}, {10, 10, 10}}, {{10, 10, 10}, {11, 11, 11}}}) {
    const TriangleMesh box = boxMesh(low, high);
    const auto offset = static_cast<std::uint32_t>(crossing.vertices.size());
    crossing.vertices.insert(crossing.vertices.end(), box.vertices.begin(), box.vertices.end());
    for (const auto& t : box.triangles) crossing.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
  }
  const BooleanOperand plain{&crossing, MeshBox::of(crossing), nullptr, false};
  const ExactBooleanPass::Result loaded = ExactBooleanPass::run(BooleanOperation::add, {&plain});
  const BooleanOperand exact{&loaded.mesh, MeshBox::of(loaded.mesh), loaded.exact, true};
  const TriangleMesh cutter = boxMesh({1.5, 0.5, 0.5}, {2.5, 1.5, 5});
  const BooleanOperand tool{&cutter, MeshBox::of(cutter), nullptr, true};
  for (const BooleanOperation operation :
       {BooleanOperation::add, BooleanOperation::subtract, BooleanOperation::intersect}) {
    SCOPED_TRACE(static_cast<int>(operation));
    BooleanOutcome outcome;
    EXPECT_NO_THROW(outcome = BooleanEngine::evaluate(operation, {exact, tool}));
    EXPECT_EQ(outcome.result.status, 11);
  }
}

// A box with two flat slivers inside it that face outward, so that it bounds no volume, minus a
// box whose sides run through them. Corefinement requires operands that bound a volume; on these it
// reports success with a surface whose links around a vertex never close, and walking around that
// vertex never ended. The pass must check the links before it walks them and refuse the operands
// (or, should corefinement succeed after all, return the notch the cut makes in the box). The call
// runs in a child process with an alarm, so that a call that never returns fails the test.
TEST(ExactBooleanPassDeathTest, OperandsThatBoundNoVolumeAreRefusedRatherThanWalkedForever) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TriangleMesh base = fixtureMesh("flat-slivers-inside-a-box-base.off");
  const TriangleMesh cutter = fixtureMesh("flat-slivers-inside-a-box-cutter.off");
  ASSERT_FALSE(base.triangles.empty());
  ASSERT_FALSE(cutter.triangles.empty());
  const BooleanOperand first{&base, MeshBox::of(base), nullptr, true};
  const BooleanOperand second{&cutter, MeshBox::of(cutter), nullptr, true};
  // Far beyond what the call takes, even in a sanitized build.
  constexpr unsigned secondsToReturn = 120;
  EXPECT_EXIT(
      {
        alarm(secondsToReturn);
        try {
          const ExactBooleanPass::Result result = ExactBooleanPass::run(BooleanOperation::subtract, {&first, &second});
          // The box [3, 5] x [1, 3] x [3, 5] less [4, 5] x [1.5, 3] x [3, 5].
          const bool notch = isClosedManifold(result.mesh) && std::abs(volumeOf(result.mesh) - 5.0) < 5e-9;
          std::exit(notch ? 0 : 1);
        } catch (const MeshRefusal&) {
          std::exit(0);
        }
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace exactBooleanPassTests
}  // namespace zelto::meshlib
