#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"

namespace zelto {

namespace profile2DMatchingTests {

Profile2D square(double side) { return Profile2D::rectangle(side, side); }

Profile2D polygon(std::int64_t sides, double radius) { return Profile2D::regularPolygon(sides, radius, 0); }

// "name: reason" of the refusal, "" when the contours are matched.
std::string refusalOf(const Profile2D& a, const Profile2D& b) {
  try {
    Profile2D::matchContours(a.contours[0], b.contours[0]);
  } catch (const GeometryError& error) {
    return error.name() + ": " + error.reason();
  }
  return "";
}


TEST(ContourMatching, ResamplesToTheProductAndAlignsTheStart) {
  // A square starting at its lower-left corner and a 12-gon starting on +x.
  const Profile2D::Contour a = square(10).contours[0];
  const Profile2D::Contour b = polygon(12, 5).contours[0];
  const auto [first, second] = Profile2D::matchContours(a, b);
  ASSERT_EQ(first.size(), 48u);
  ASSERT_EQ(second.size(), 48u);
  EXPECT_EQ(first[0], a[0]);
  EXPECT_EQ(first[12], a[1]);
  // The resampled 12-gon starts at the middle of its edge from 210° to 240°, which faces a's
  // first point; its own first point follows 18 places later.
  EXPECT_NEAR(std::atan2(second[0].y.value, second[0].x.value), -3 * std::numbers::pi / 4, 1e-9);
  EXPECT_EQ(second[18], b[0]);

  // Equal counts are left alone; of two equally near candidates the lower index starts.
  const Profile2D::Contour diamond{{5, 0}, {0, 5}, {-5, 0}, {0, -5}};
  const auto [same, turned] = Profile2D::matchContours(a, diamond);
  EXPECT_EQ(same, a);
  EXPECT_EQ(turned, (Profile2D::Contour{{-5, 0}, {0, -5}, {5, 0}, {0, 5}}));

  // At most 8192 points per resampled contour.
  EXPECT_EQ(refusalOf(polygon(91, 5), polygon(91, 3)), "");
  EXPECT_EQ(refusalOf(polygon(64, 5), polygon(128, 3)), "");
  EXPECT_EQ(refusalOf(polygon(91, 5), polygon(92, 3)), "top: trop de points pour rééchantillonner les profils.");
}

}  // namespace profile2DMatchingTests
}  // namespace zelto
