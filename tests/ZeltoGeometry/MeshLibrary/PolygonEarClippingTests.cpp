#include "ZeltoGeometry/MeshLibrary/PolygonEarClipping.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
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

// The triangles cover the polygon once: n corners and h holes make n + 2h - 2 triangles when no
// point is added, none turns clockwise (a fold), and their areas add up to the polygon's.
void expectCovered(const EarCase& c, double tolerance) {
  SCOPED_TRACE(c.name);
  const auto triangles = PolygonEarClipping::triangulate(c.points, c.outline, c.holes);
  ASSERT_TRUE(triangles.has_value());
  std::size_t corners = c.outline.size();
  for (const Loop& hole : c.holes) corners += hole.size();
  EXPECT_EQ(triangles->size(), corners + 2 * c.holes.size() - 2);
  double area = 0.0;
  std::size_t clockwise = 0;
  for (const auto& t : *triangles) {
    const double a = triangleArea(c.points[t[0]], c.points[t[1]], c.points[t[2]]);
    clockwise += a < 0 ? 1 : 0;
    area += a;
  }
  EXPECT_EQ(clockwise, 0U);
  EXPECT_NEAR(area, c.area, tolerance);
}

// A face cut by crossings: points along its sides, notches, strips and loops left inside it.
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
      // Two notches joined along the left side by a strip of no width, where a face is cut along
      // its own side up to rounding: the strip is covered by triangles without area.
      {"StripOfNoWidth", {{0, 10}, {0, -10}, {1, -7}, {0, -5}, {0, 5}, {1, 7}}, {0, 1, 2, 3, 4, 5}, {}, 5},
      // A sliver along the top that turns back at a sharp tip, as a face cut a hair from its own
      // side is: each corner of the top lies on the line between its neighbours (the first one
      // within 1e-9 of the side back from the tip), but the top as one straight side from the tip
      // would pass below the sliver's lower corner. Strip 0.00495, tip 0.0001.
      {"SliverBackFromASharpTip",
       {{0, 1}, {0, 0.999}, {9, 0.9999}, {10, 0}, {9.0001, 1}, {9.0001 - 1e-9, 1}, {5, 1}},
       {0, 1, 2, 3, 4, 5, 6},
       {},
       0.00505},
  };
  for (const EarCase& c : cases) expectCovered(c, 1e-12);
}

// A square of side `rows` * 10 with a grid of holes, each a `sides`-gon of radius 3 turned by
// `turn` (computed points, rounded), as a face drilled by many cutters is.
EarCase drilledSquare(int rows, int sides, double turn) {
  EarCase c{"Drilled" + std::to_string(rows) + "x" + std::to_string(rows) + "With" + std::to_string(sides) + "Gons",
            {{0, 0}, {10.0 * rows, 0}, {10.0 * rows, 10.0 * rows}, {0, 10.0 * rows}},
            {0, 1, 2, 3},
            {},
            100.0 * rows * rows};
  const double hole = 0.5 * sides * 9 * std::sin(2 * std::numbers::pi / sides);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < rows; ++j) {
      Loop loop;
      for (int k = sides; k > 0; --k) {
        const double angle = turn + 2 * std::numbers::pi * k / sides;
        loop.push_back(static_cast<std::uint32_t>(c.points.size()));
        c.points.push_back({5 + 10.0 * i + 3 * std::cos(angle), 5 + 10.0 * j + 3 * std::sin(angle)});
      }
      c.holes.push_back(loop);
      c.area -= hole;
    }
  }
  return c;
}

TEST(PolygonEarClippingTests, FacesWithHundredsOfHolesAreCoveredExactlyOnce) {
  // Squares aligned with the axes, whose bridges run along one line through the corners of the
  // next squares, and rounded polygons, turned off the axes or with corners on the rows' lines.
  for (const EarCase& c :
       {drilledSquare(20, 4, std::numbers::pi / 4), drilledSquare(10, 16, 0.1), drilledSquare(10, 48, 0.0)}) {
    // Triangles that overlapped or left a gap would differ by a whole sliver, far above rounding.
    expectCovered(c, 1e-9 * c.area);
  }
}

// Where the other surface runs along a side of a face, the piece beside it goes out along the side
// and back along the cut, and its loop passes a corner twice: a notch joined by a strip of no width
// along the bottom, then a second triangle below that corner. Each loop between the passes is cut
// on its own: the triangles cover both, the strip by triangles without area.
TEST(PolygonEarClippingTests, ALoopPassingACornerTwiceIsCutAsTheLoopsBetweenThePasses) {
  const std::vector<Point2> points{{0, 0}, {4, 0}, {3, 1}, {3, 0}, {1, 0}, {-1, -1}, {0, -2}, {-0.3, -1}};
  // The second loop also has a spike out and back into the second triangle, which covers nothing.
  for (const Loop& outline : {Loop{0, 1, 2, 3, 4, 0, 5, 6}, Loop{0, 1, 2, 3, 4, 0, 5, 7, 5, 6}}) {
    const auto triangles = PolygonEarClipping::triangulate(points, outline, {});
    ASSERT_TRUE(triangles.has_value());
    double area = 0.0;
    for (const auto& t : *triangles) {
      const double a = triangleArea(points[t[0]], points[t[1]], points[t[2]]);
      EXPECT_GE(a, 0.0);
      area += a;
    }
    EXPECT_NEAR(area, 0.5 + 1.0, 1e-12);
  }
}

// A spike out and back along one line narrower than rounding, whose tip rounding turned clockwise,
// is a triangle without area for the caller to settle, not a refusal: the triangles turn clockwise
// by no more than rounding and cover the outline's area.
TEST(PolygonEarClippingTests, ASpikeNarrowerThanRoundingIsAFlatTriangle) {
  struct SpikeCase {
    std::string name;
    std::vector<Point2> points;
    Loop outline;
  };
  const std::vector<SpikeCase> cases{
      // A piece of a cut face whose outline runs out along a side of the face to its corner and
      // back along the cut: the crossing where it turns back lies on that side, computed a
      // rounding error beyond it. The spike is left last.
      {"BackAlongASideBeyondIt",
       {{6.7189110867544644, 2.5},
        {8, 2.5},
        {6.0000000007179679, 2.8660254036530417},
        {6.25, 2.8202722283113841},
        {6.5, 2.649519052838329}},
       {0, 1, 2, 3, 4}},
      // A face that two faces of the other operand cut along nearly one line, from where their
      // common edge passes through it: the crossing on the way back lies a rounding error on the
      // wrong side of the way out, and an ear beside the spike would take in its far side.
      {"OutAndBackAlongTwoCuts",
       {{2.7845177933032614, 1.3535533905932733},
        {2.2426406871192852, 1.6213203435596426},
        {2.213203435026462, 1.606601717513231},
        {2.7499999958683774, 1.353553390593274},
        {2.8295454462822098, 1.3535533905932737}},
       {0, 1, 2, 3, 4}},
  };
  for (const SpikeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto triangles = PolygonEarClipping::triangulate(c.points, c.outline, {});
    ASSERT_TRUE(triangles.has_value());
    double area = 0.0;
    for (const auto& t : *triangles) {
      const double a = triangleArea(c.points[t[0]], c.points[t[1]], c.points[t[2]]);
      // Twice the area over the longest side squared: flat within rounding where clockwise.
      double longest = 0.0;
      for (int k = 0; k < 3; ++k) {
        const Point2& p = c.points[t[k]];
        const Point2& q = c.points[t[(k + 1) % 3]];
        longest = std::max(longest, (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]));
      }
      EXPECT_GE(2 * a, -1e-13 * longest);
      area += a;
    }
    double outline = 0.0;
    for (std::size_t i = 0; i < c.outline.size(); ++i) {
      outline += triangleArea({0, 0}, c.points[c.outline[i]], c.points[c.outline[(i + 1) % c.outline.size()]]);
    }
    EXPECT_NEAR(area, outline, 1e-12);
  }
}

TEST(PolygonEarClippingTests, AClockwiseOutlineOrAnIndexBeyondThePointsIsRefused) {
  const std::vector<Point2> square{{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  EXPECT_FALSE(PolygonEarClipping::triangulate(square, {0, 1, 2, 3}, {}).has_value());
  EXPECT_FALSE(PolygonEarClipping::triangulate(square, {0, 3, 2, 4}, {}).has_value());
  EXPECT_FALSE(PolygonEarClipping::triangulate(square, {0, 3, 2, 1}, {{7, 8, 9}}).has_value());
  // Turned over, the strip of no width still leaves its notches clockwise.
  const std::vector<Point2> strip{{0, 10}, {0, -10}, {1, -7}, {0, -5}, {0, 5}, {1, 7}};
  EXPECT_FALSE(PolygonEarClipping::triangulate(strip, {5, 4, 3, 2, 1, 0}, {}).has_value());
}

}  // namespace polygonEarClippingTests
}  // namespace zelto::meshlib
