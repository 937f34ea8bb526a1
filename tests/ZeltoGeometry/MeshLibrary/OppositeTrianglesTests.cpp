#include "ZeltoGeometry/MeshLibrary/OppositeTriangles.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace zelto::meshlib {
namespace oppositeTrianglesTests {

using Triangles = std::vector<std::array<std::uint32_t, 3>>;

// Corners 0 to 5; vertex 0 is the only one that changed, unless a case says otherwise.
struct OppositeCase {
  const char* name;
  Triangles triangles;
  std::vector<char> changed;
  Triangles kept;
};

TEST(OppositeTriangles, RemovesPairsOfOppositeTurnsAtChangedCorners) {
  const std::vector<char> atZero{1, 0, 0, 0, 0, 0};
  const std::vector<OppositeCase> cases{
      // Opposite turns, whatever corner each starts from.
      {"pair", {{0, 1, 2}, {3, 4, 5}, {1, 0, 2}}, atZero, {{3, 4, 5}}},
      {"pair rotated", {{2, 0, 1}, {0, 2, 1}}, atZero, {}},
      // Two of one turn and one of the other: the earlier of the two goes with it.
      {"one of three left", {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}}, atZero, {{1, 2, 0}}},
      // The same turn twice is no wall.
      {"same turn", {{0, 1, 2}, {1, 2, 0}}, atZero, {{0, 1, 2}, {1, 2, 0}}},
      // Pairs away from the changed corners are not looked at.
      {"away from changes", {{3, 4, 5}, {4, 3, 5}, {0, 1, 2}}, atZero, {{3, 4, 5}, {4, 3, 5}, {0, 1, 2}}},
      {"nothing changed", {{0, 1, 2}, {1, 0, 2}}, std::vector<char>(6, 0), {{0, 1, 2}, {1, 0, 2}}},
  };
  for (const OppositeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OppositeTriangles::removed(c.triangles, c.changed), c.kept);
  }
}

}  // namespace oppositeTrianglesTests
}  // namespace zelto::meshlib
