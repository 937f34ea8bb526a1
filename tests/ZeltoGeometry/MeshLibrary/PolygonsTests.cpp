#include <gtest/gtest.h>

#include "ZeltoGeometry/MeshLibrary/Polygons.hpp"

namespace zelto::meshlib {
namespace polygonsTests {

TEST(PolygonsFromFlat, EmptyCountsLeaveEmptyContoursAndTakeNoPoints) {
  const double points[] = {0, 0, 1, 0, 1, 1, 0, 1, 5, 5, 6, 5, 5, 6};
  const std::int32_t counts[] = {4, 0, 3};
  const Polygons polygons = polygonsFromFlat(points, counts, 3);
  ASSERT_EQ(polygons.size(), 3u);
  EXPECT_EQ(polygons[0].size(), 4u);
  EXPECT_TRUE(polygons[1].empty());
  ASSERT_EQ(polygons[2].size(), 3u);
  EXPECT_EQ(polygons[2][0], (Point2{5, 5}));
  EXPECT_EQ(polygons[2][2], (Point2{5, 6}));
}

TEST(PolygonsFromFlat, NegativeCountsTakeNoPoints) {
  const double points[] = {0, 0, 1, 0, 1, 1};
  const std::int32_t counts[] = {-2, 3};
  const Polygons polygons = polygonsFromFlat(points, counts, 2);
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_TRUE(polygons[0].empty());
  EXPECT_EQ(polygons[1][1], (Point2{1, 0}));
}

TEST(PolygonsFromFlat, MissingArraysOrNegativeContourCountGiveNothing) {
  const double points[] = {0, 0, 1, 0, 1, 1};
  const std::int32_t counts[] = {3};
  EXPECT_TRUE(polygonsFromFlat(points, counts, -1).empty());
  EXPECT_TRUE(polygonsFromFlat(points, nullptr, 1).empty());
  const Polygons noPoints = polygonsFromFlat(nullptr, counts, 1);
  ASSERT_EQ(noPoints.size(), 1u);
  EXPECT_TRUE(noPoints[0].empty());
}

}  // namespace polygonsTests
}  // namespace zelto::meshlib
