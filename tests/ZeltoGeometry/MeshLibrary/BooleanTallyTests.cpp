#include "ZeltoGeometry/MeshLibrary/BooleanTally.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"

namespace zelto::meshlib {
namespace booleanTallyTests {

using namespace testing;
using HandOff = BooleanTally::HandOff;

std::int64_t handOffs(const BooleanTally::Figures& figures, HandOff cause) {
  return figures.handOffs[static_cast<std::size_t>(cause)];
}

// Each call is counted once: by the core, or under the one cause that sent it to corefinement.
TEST(BooleanTally, CountsEachCallByWhoDecidedIt) {
  const TriangleMesh a = boxMesh({0, 0, 0}, {2, 2, 2});
  const TriangleMesh b = boxMesh({1, 0.5, 0.5}, {3, 1.5, 1.5});
  struct Case {
    std::string name;
    bool crossingFree;
    ResultVertices vertices;
    std::int64_t byCore;
    HandOff cause;
  };
  const std::vector<Case> cases{
      {"plain operands", true, ResultVertices::lean, 1, HandOff::count},
      {"operands never checked for crossings", false, ResultVertices::lean, 0, HandOff::uncheckedOperand},
      {"a part keeping every vertex", true, ResultVertices::all, 0, HandOff::keptVertices},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BooleanTally::reset();
    const std::vector<BooleanOperand> operands{{&a, MeshBox::of(a), nullptr, c.crossingFree},
                                               {&b, MeshBox::of(b), nullptr, c.crossingFree}};
    const BooleanOutcome outcome = BooleanEngine::evaluate(BooleanOperation::add, operands, c.vertices);
    ASSERT_EQ(outcome.result.status, 0);
    const BooleanTally::Figures figures = BooleanTally::figures();
    EXPECT_EQ(figures.byCore, c.byCore);
    EXPECT_EQ(figures.handOffCount(), 1 - c.byCore);
    if (c.cause != HandOff::count) {
      EXPECT_EQ(handOffs(figures, c.cause), 1);
    }
    const auto stage = c.byCore == 1 ? BooleanTally::Stage::core : BooleanTally::Stage::corefinement;
    EXPECT_GT(figures.milliseconds[static_cast<std::size_t>(stage)], 0.0);
    EXPECT_EQ(figures.refusals, 0);
  }
}

}  // namespace booleanTallyTests
}  // namespace zelto::meshlib
