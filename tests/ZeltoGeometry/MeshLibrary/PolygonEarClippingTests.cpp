#include "ZeltoGeometry/MeshLibrary/PolygonEarClipping.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zelto::meshlib {
namespace polygonEarClippingTests {

using Point2 = PolygonEarClipping::Point2;
using Loop = PolygonEarClipping::Loop;

struct EarCase {
  std::string name;
  std::vector<Point2> points;
  Loop outline;
  std::vector<Loop> holes;
  double area;
};

double triangleArea(const Point2& a, const Point2& b, const Point2& c) {
  return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
}

// A face cut by crossings: points along its sides, notches, and loops left inside it.
TEST(PolygonEarClippingTests, TrianglesCoverThePolygonWithoutNewPoints) {
  const std::vector<EarCase> cases{
      {"PointsAlongOneSide", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 4}}, {0, 1, 2, 3, 4, 5}, {}, 8},
      {"Notch", {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}, {0, 1, 2, 3, 4}, {}, 16 - 0.5 * 4 * 3},
      {"SquareHole",
       {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {1, 2}, {2, 2}, {2, 1}},
       {0, 1, 2, 3},
       {{4, 5, 6, 7}},
       15},
      {"TwoHolesSideBySide",
       {{0, 0}, {6, 0}, {6, 3}, {0, 3}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {4, 1}, {4, 2}, {5, 2}, {5, 1}},
       {0, 1, 2, 3},
       {{4, 5, 6, 7}, {8, 9, 10, 11}},
       16},
      // Two rows of holes, each joined to the outline after the ones to its right.
      {"FourHolesInTwoRows",
       {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {4, 1}, {4, 2},
        {5, 2}, {5, 1}, {1, 4}, {1, 5}, {2, 5}, {2, 4}, {4, 4}, {4, 5}, {5, 5}, {5, 4}},
       {0, 1, 2, 3},
       {{4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}, {16, 17, 18, 19}},
       32},
  };
  for (const EarCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto triangles = PolygonEarClipping::triangulate(c.points, c.outline, c.holes);
    ASSERT_TRUE(triangles.has_value());
    std::size_t corners = c.outline.size();
    for (const Loop& hole : c.holes) corners += hole.size();
    // n corners and h holes make n + 2h - 2 triangles when no point is added.
    EXPECT_EQ(triangles->size(), corners + 2 * c.holes.size() - 2);
    double area = 0.0;
    for (const auto& t : *triangles) {
      const double a = triangleArea(c.points[t[0]], c.points[t[1]], c.points[t[2]]);
      EXPECT_GE(a, 0.0);
      area += a;
    }
    EXPECT_NEAR(area, c.area, 1e-12);
  }
}

TEST(PolygonEarClippingTests, AClockwiseOutlineHasNoEarAndIsRefused) {
  const std::vector<Point2> square{{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  EXPECT_FALSE(PolygonEarClipping::triangulate(square, {0, 1, 2, 3}, {}).has_value());
}

}  // namespace polygonEarClippingTests
}  // namespace zelto::meshlib
