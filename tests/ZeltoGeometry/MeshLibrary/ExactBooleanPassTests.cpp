#include "ZeltoGeometry/MeshLibrary/ExactBooleanPass.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FixtureMeshes.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"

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

}  // namespace exactBooleanPassTests
}  // namespace zelto::meshlib
