#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/SegmentPlacement.hpp"

namespace zelto {
namespace segmentPlacementTests {

TEST(SegmentPlacementTest, GivesLengthMidpointAndDirection) {
  const SegmentPlacement diagonal = segmentPlacement(Point2D{1.0, 1.0}, Point2D{4.0, 5.0});
  EXPECT_DOUBLE_EQ(diagonal.length.value, 5.0);
  EXPECT_DOUBLE_EQ(diagonal.midpoint.x.value, 2.5);
  EXPECT_DOUBLE_EQ(diagonal.midpoint.y.value, 3.0);
  EXPECT_NEAR(diagonal.angle.value, 53.13010235415598, 1e-12);

  EXPECT_DOUBLE_EQ(segmentPlacement(Point2D{0.0, 0.0}, Point2D{0.0, 2.0}).angle.value, 90.0);
  EXPECT_DOUBLE_EQ(segmentPlacement(Point2D{0.0, 0.0}, Point2D{-2.0, 0.0}).angle.value, 180.0);
  EXPECT_DOUBLE_EQ(segmentPlacement(Point2D{0.0, 0.0}, Point2D{0.0, -2.0}).angle.value, -90.0);
}

TEST(SegmentPlacementTest, RefusesEndsThatCoincide) {
  const GeometryError expected = GeometryError::invalidParameter("to", "les deux extrémités sont confondues.");
  const double infinity = std::numeric_limits<double>::infinity();
  for (const auto& [from, to] :
       {std::pair{Point2D{3.0, 3.0}, Point2D{3.0, 3.0}}, std::pair{Point2D{0.0, 0.0}, Point2D{1e-10, 0.0}},
        std::pair{Point2D{0.0, 0.0}, Point2D{infinity, 0.0}},
        std::pair{Point2D{0.0, 0.0}, Point2D{std::nan(""), 0.0}}}) {
    try {
      (void)segmentPlacement(from, to);
      ADD_FAILURE() << "accepted";
    } catch (const GeometryError& error) {
      EXPECT_EQ(error, expected);
    }
  }
  EXPECT_NO_THROW((void)segmentPlacement(Point2D{0.0, 0.0}, Point2D{1e-8, 0.0}));
}

}  // namespace segmentPlacementTests
}  // namespace zelto
