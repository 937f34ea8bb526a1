#include "ZeltoGeometry/MeshLibrary/TouchingBoxes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace zelto::meshlib {
namespace touchingBoxesTests {

// Also at a scale where cells are so small that their inverse overflows.
TEST(TouchingBoxesTests, FindsExactlyTheTouchingPairs) {
  for (const double scale : {1.0, 1e-310}) {
    SCOPED_TRACE(scale);
    const auto at = [scale](double x, double y, double z) {
      return std::array<double, 3>{x * scale, y * scale, z * scale};
    };
    std::vector<MeshBox> first;
    std::vector<MeshBox> second;
    for (int i = 0; i < 60; ++i) {
      // Boxes on a coarse grid, so that many only touch at a face, edge or corner.
      const double x = (i * 7) % 11;
      const double y = (i * 5) % 7;
      MeshBox box;
      box.add(at(x, y, (i % 3) * 1.0));
      box.add(at(x + 1 + i % 3, y + 2, (i % 3) + 1.0));
      (i % 2 == 0 ? first : second).push_back(box);
    }
    first.push_back(MeshBox{});  // empty: touches nothing
    // One box over all the others, among small ones: it would be filed in every cell of a fine grid.
    MeshBox large;
    large.add(at(-1, -1, -1));
    large.add(at(20, 20, 5));
    second.push_back(large);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
    for (std::uint32_t i = 0; i < first.size(); ++i) {
      for (std::uint32_t j = 0; j < second.size(); ++j) {
        if (first[i].touches(second[j])) expected.emplace_back(i, j);
      }
    }
    EXPECT_EQ(TouchingBoxes::pairs(first, second), expected);
    EXPECT_FALSE(expected.empty());
  }
}

}  // namespace touchingBoxesTests
}  // namespace zelto::meshlib
