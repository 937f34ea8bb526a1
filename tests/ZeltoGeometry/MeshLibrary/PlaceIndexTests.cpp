#include "ZeltoGeometry/MeshLibrary/PlaceIndex.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace zelto::meshlib {
namespace placeIndexTests {

TEST(PlaceIndexTests, FindsTheFirstPointAtEachPlace) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<PlaceIndex::Point> points{{1, 2, 3},    {0.0, 5, 5}, {1, 2, 3},
                                        {-0.0, 5, 5}, {nan, 0, 0}, {1, 2, 3.0000001}};
  // Enough points for the table to wrap around and grow.
  for (int i = 0; i < 1000; ++i) points.push_back({0.25 * i, -0.5 * i, 1e-300 * i});
  const PlaceIndex index(points);
  EXPECT_EQ(index.firstAt({1, 2, 3}), 0u);
  EXPECT_EQ(index.firstAt(points[2]), 0u);
  // -0 and +0 are one place.
  EXPECT_EQ(index.firstAt({-0.0, 5, 5}), 1u);
  EXPECT_EQ(index.firstAt(points[5]), 5u);
  EXPECT_EQ(index.firstAt({0.25 * 999, -0.5 * 999, 1e-300 * 999}), 6u + 999);
  // The first of the grid is (0, 0, 0), which no earlier point holds.
  EXPECT_EQ(index.firstAt({0, 0, 0}), 6u);
  // A place no point holds, and a point not at its own place.
  EXPECT_EQ(index.firstAt({7, 7, 7}), PlaceIndex::none);
  EXPECT_EQ(index.firstAt(points[4]), PlaceIndex::none);
  // Each point's first, as the points are filed: the point not at its own place is its own first.
  const std::vector<std::uint32_t> firsts = PlaceIndex::firstsOf(points);
  ASSERT_EQ(firsts.size(), points.size());
  const std::vector<std::uint32_t> expected{0, 1, 0, 1, 4, 5, 6};
  EXPECT_EQ(std::vector<std::uint32_t>(firsts.begin(), firsts.begin() + 7), expected);
  EXPECT_EQ(firsts.back(), points.size() - 1);
}

}  // namespace placeIndexTests
}  // namespace zelto::meshlib
