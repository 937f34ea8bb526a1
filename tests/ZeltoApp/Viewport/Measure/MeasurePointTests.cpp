#include "ZeltoApp/Viewport/Measure/MeasurePoint.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace zelto::measurePointTests {

MeasurePoint face(Vector3d position, Vector3d normal) { return {position, MeasurePoint::Face{normal}}; }

TEST(MeasurePointTests, WallThicknessIsMeasuredBetweenNearlyParallelFacesAlongTheFirstNormal) {
  const double tilt = 0.5 * std::numbers::pi / 180;  // 179.5 degrees from the first normal
  const Vector3d tilted{-std::cos(tilt), std::sin(tilt), 0};
  struct Case {
    std::string name;
    MeasurePoint a;
    MeasurePoint b;
    std::optional<double> expected;
  };
  const std::vector<Case> cases{
      {"opposite walls", face({0, 0, 0}, {1, 0, 0}), face({2.4, 5, 1}, {-1, 0, 0}), 2.4},
      {"opposite walls picked the other way", face({2.4, 0, 0}, {-1, 0, 0}), face({0, 0, 0}, {1, 0, 0}), 2.4},
      {"two faces facing the same way", face({0, 0, 0}, {0, 0, 1}), face({3, 3, 5}, {0, 0, 1}), 5},
      {"179.5 degrees apart", face({0, 0, 0}, {1, 0, 0}), face({2.4, 7, 0}, tilted), 2.4},
      {"90 degrees apart", face({0, 0, 0}, {1, 0, 0}), face({2.4, 0, 0}, {0, 1, 0}), std::nullopt},
      {"a vertex and a face", MeasurePoint{{0, 0, 0}, MeasurePoint::Vertex{}}, face({2.4, 0, 0}, {1, 0, 0}),
       std::nullopt},
      {"two circle centres", MeasurePoint{{0, 0, 0}, MeasurePoint::CircleCenter{6}},
       MeasurePoint{{0, 0, 2}, MeasurePoint::CircleCenter{6}}, std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto thickness = MeasurePoint::wallThickness(test.a, test.b);
    ASSERT_EQ(thickness.has_value(), test.expected.has_value());
    if (thickness) {
      EXPECT_NEAR(*thickness, *test.expected, 1e-12);
    }
  }
}

TEST(MeasurePointTests, DiametersAreThoseOfThePickedCircleCentresInPickOrder) {
  const MeasurePoint six{{0, 0, 0}, MeasurePoint::CircleCenter{6}};
  const MeasurePoint eight{{10, 0, 0}, MeasurePoint::CircleCenter{8}};
  const MeasurePoint vertex{{1, 1, 1}, MeasurePoint::Vertex{}};
  const MeasurePoint midpoint{{1, 1, 1}, MeasurePoint::EdgeMidpoint{}};
  EXPECT_EQ(MeasurePoint::diameters(six, vertex), std::vector<double>{6});
  EXPECT_EQ(MeasurePoint::diameters(vertex, eight), std::vector<double>{8});
  EXPECT_EQ(MeasurePoint::diameters(six, eight), (std::vector<double>{6, 8}));
  EXPECT_EQ(MeasurePoint::diameters(eight, six), (std::vector<double>{8, 6}));
  EXPECT_TRUE(MeasurePoint::diameters(vertex, midpoint).empty());
}

TEST(MeasurePointTests, PointsAreEqualOnlyWithTheSameKindAndPayload) {
  const Vector3d at{1, 2, 3};
  EXPECT_EQ((MeasurePoint{at, MeasurePoint::Vertex{}}), (MeasurePoint{at, MeasurePoint::Vertex{}}));
  EXPECT_NE((MeasurePoint{at, MeasurePoint::Vertex{}}), (MeasurePoint{at, MeasurePoint::EdgeMidpoint{}}));
  EXPECT_NE((MeasurePoint{at, MeasurePoint::CircleCenter{6}}), (MeasurePoint{at, MeasurePoint::CircleCenter{8}}));
  EXPECT_NE(face(at, {0, 0, 1}), face(at, {0, 0, -1}));
  EXPECT_NE((MeasurePoint{at, MeasurePoint::Vertex{}}), (MeasurePoint{{1, 2, 4}, MeasurePoint::Vertex{}}));
}

}  // namespace zelto::measurePointTests
