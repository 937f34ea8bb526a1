#include "ZeltoTemplates/Model/PolygonProfile.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zelto {
namespace {

TEST(PolygonProfileTests, APolygonProfileKeepsItsPointsAsGiven) {
  // Clockwise stays clockwise, and nothing closes the contour.
  const std::vector<Point2D> clockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  const Profile2D profile = polygonProfile(clockwise);
  ASSERT_EQ(profile.contours.size(), 1u);
  EXPECT_EQ(profile.contours[0], clockwise);
  EXPECT_LT(profile.signedArea().value, 0);
  EXPECT_EQ(polygonProfile({}).contours, std::vector<Profile2D::Contour>{{}});
}

}  // namespace
}  // namespace zelto
