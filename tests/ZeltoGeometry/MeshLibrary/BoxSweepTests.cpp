#include "ZeltoGeometry/MeshLibrary/BoxSweep.hpp"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace zelto::meshlib {
namespace boxSweepTests {

TEST(BoxSweepTests, FindsExactlyTheTouchingPairs) {
  std::vector<MeshBox> first;
  std::vector<MeshBox> second;
  for (int i = 0; i < 60; ++i) {
    // Boxes on a coarse grid, so that many only touch at a face, edge or corner.
    const double x = (i * 7) % 11;
    const double y = (i * 5) % 7;
    MeshBox box;
    box.add(std::array<double, 3>{x, y, (i % 3) * 1.0});
    box.add(std::array<double, 3>{x + 1 + i % 3, y + 2, (i % 3) + 1.0});
    (i % 2 == 0 ? first : second).push_back(box);
  }
  first.push_back(MeshBox{});  // empty: touches nothing
  std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
  for (std::uint32_t i = 0; i < first.size(); ++i) {
    for (std::uint32_t j = 0; j < second.size(); ++j) {
      if (first[i].touches(second[j])) expected.emplace_back(i, j);
    }
  }
  EXPECT_EQ(BoxSweep::touchingPairs(first, second), expected);
  EXPECT_FALSE(expected.empty());
}

}  // namespace boxSweepTests
}  // namespace zelto::meshlib
