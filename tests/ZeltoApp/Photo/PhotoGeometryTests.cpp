#include "ZeltoApp/Photo/PhotoGeometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace zelto::photoGeometryTests {

void expectNear(PhotoPoint actual, PhotoPoint expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(PhotoGeometryTests, TheCardMapSendsTheCornersToTheCardsCorners) {
  struct Case {
    std::string name;
    CardCorners corners;
    CardSize size;
  };
  const std::vector<Case> cases{
      {"tilted, landscape", {{{120.5, 80.25}, {900.75, 130.5}, {870.25, 610.75}, {150.5, 560.5}}}, {85.6, 53.98}},
      {"tilted, portrait", {{{120.5, 80.25}, {480.75, 110.5}, {470.25, 710.75}, {150.5, 660.5}}}, {53.98, 85.6}},
      {"square sides count as landscape", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, {85.6, 53.98}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<CardMap> map = CardMap::fromCorners(c.corners);
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->cardSize(), c.size);
    const std::vector<PhotoPoint> expected{
        {0, 0}, {c.size.length, 0}, {c.size.length, c.size.height}, {0, c.size.height}};
    for (std::size_t i = 0; i < 4; ++i) {
      expectNear((*map)(c.corners[i]), expected[i], 1e-9);
    }
  }
  // A projective map keeps straight lines straight: the crossing of the diagonals maps to the
  // card's centre.
  const CardCorners& tilted = cases[0].corners;
  const std::optional<CardMap> map = CardMap::fromCorners(tilted);
  const PhotoPoint d1{tilted[2].x - tilted[0].x, tilted[2].y - tilted[0].y};
  const PhotoPoint d2{tilted[3].x - tilted[1].x, tilted[3].y - tilted[1].y};
  const PhotoPoint offset{tilted[1].x - tilted[0].x, tilted[1].y - tilted[0].y};
  const double t = (offset.x * d2.y - offset.y * d2.x) / (d1.x * d2.y - d1.y * d2.x);
  expectNear((*map)({tilted[0].x + d1.x * t, tilted[0].y + d1.y * t}), {85.6 / 2, 53.98 / 2}, 1e-9);
}

TEST(PhotoGeometryTests, CornersThatDefineNoMapGiveNone) {
  EXPECT_EQ(CardMap::fromCorners({{{0, 0}, {100, 0}, {200, 0}, {0, 50}}}), std::nullopt);
  EXPECT_EQ(CardMap::fromCorners({{{10, 10}, {10, 10}, {10, 10}, {10, 10}}}), std::nullopt);
}

TEST(PhotoGeometryTests, TheLinearSystemPivotsOnTheLargestEntry) {
  // x_j = j + 1, with zeros on the diagonal that force row exchanges.
  std::array<std::array<double, 9>, 8> rows{};
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t j = (i + 3) % 8;
    rows[i][j] = 2;
    rows[i][(j + 1) % 8] = 1e-3;
    rows[i][8] = 2 * static_cast<double>(j + 1) + 1e-3 * static_cast<double>((j + 1) % 8 + 1);
  }
  const std::optional<std::array<double, 8>> solution = solveLinearSystem(rows);
  ASSERT_TRUE(solution.has_value());
  for (std::size_t j = 0; j < 8; ++j) {
    EXPECT_NEAR((*solution)[j], static_cast<double>(j + 1), 1e-12);
  }
  rows[5] = rows[2];  // two equal equations
  EXPECT_EQ(solveLinearSystem(rows), std::nullopt);
}

// Points every 2 px along the sides of the rectangle from (100, 100) to (500, 352), a card seen
// square, as the contour detector traces it.
std::vector<PhotoPoint> tracedCard(double shiftX = 0) {
  std::vector<PhotoPoint> points;
  for (double x = 100; x < 500; x += 2) points.push_back({x + shiftX, 100});
  for (double y = 100; y < 352; y += 2) points.push_back({500 + shiftX, y});
  for (double x = 500; x > 100; x -= 2) points.push_back({x + shiftX, 352});
  for (double y = 352; y > 100; y -= 2) points.push_back({100 + shiftX, y});
  return points;
}

TEST(PhotoGeometryTests, RefinementMovesTheCornersOntoTheTracedSides) {
  const CardCorners exact{{{100, 100}, {500, 100}, {500, 352}, {100, 352}}};
  // Corners cut by the card's rounding, a few pixels inside.
  const CardCorners detected{{{104, 105}, {495, 104}, {496, 347}, {105, 348}}};
  // Too far: 0.05 × 391 px ≈ 19.5 px from a corner.
  const CardCorners farOff{{{104, 105}, {495, 104}, {496, 347}, {80, 372}}};
  const std::vector<PhotoPoint> traced = tracedCard();
  const std::vector<PhotoPoint> fifteen(traced.begin(), traced.begin() + 15);
  std::vector<PhotoPoint> threeSides = tracedCard();
  threeSides.erase(threeSides.begin() + 200 + 126, threeSides.begin() + 200 + 126 + 200);
  struct Case {
    std::string name;
    CardCorners corners;
    std::vector<std::vector<PhotoPoint>> contours;
    CardCorners expected;
  };
  const std::vector<Case> cases{
      {"the traced card", detected, {tracedCard()}, exact},
      {"the best of several contours", detected, {tracedCard(60), tracedCard(), tracedCard(-30)}, exact},
      {"no contour", detected, {}, detected},
      {"a contour of 15 points", detected, {fifteen}, detected},
      {"a contour too far from the card", detected, {tracedCard(70)}, detected},
      {"a side without points", detected, {threeSides}, detected},
      {"a corner that would move too far", farOff, {tracedCard()}, farOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CardCorners refined = refinedCardCorners(c.corners, c.contours);
    for (std::size_t i = 0; i < 4; ++i) {
      expectNear(refined[i], c.expected[i], 1e-9);
    }
  }
}

// The textbook recursion the iterative simplification must match.
std::vector<PhotoPoint> recursiveDouglasPeucker(const std::vector<PhotoPoint>& points, double tolerance) {
  if (points.size() < 3) {
    return points;
  }
  const PhotoPoint a = points.front();
  const PhotoPoint b = points.back();
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  double farthest = 0;
  std::size_t split = 0;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const PhotoPoint p = points[i];
    const double d = chord != 0 ? std::abs((b.x - a.x) * (a.y - p.y) - (b.y - a.y) * (a.x - p.x)) / chord
                                : std::hypot(p.x - a.x, p.y - a.y);
    if (d > farthest) {
      farthest = d;
      split = i;
    }
  }
  if (!(tolerance < farthest)) {
    return {a, b};
  }
  std::vector<PhotoPoint> result = recursiveDouglasPeucker(
      std::vector<PhotoPoint>(points.begin(), points.begin() + static_cast<long>(split) + 1), tolerance);
  result.pop_back();
  const std::vector<PhotoPoint> rest = recursiveDouglasPeucker(
      std::vector<PhotoPoint>(points.begin() + static_cast<long>(split), points.end()), tolerance);
  result.insert(result.end(), rest.begin(), rest.end());
  return result;
}

TEST(PhotoGeometryTests, IterativeDouglasPeuckerMatchesTheRecursion) {
  std::mt19937 random(20261215);
  std::uniform_real_distribution<double> coordinate(-50, 50);
  std::uniform_real_distribution<double> tolerance(0, 20);
  std::uniform_int_distribution<int> count(0, 80);
  std::uniform_int_distribution<int> grid(-3, 3);
  for (int polyline = 0; polyline < 200; ++polyline) {
    std::vector<PhotoPoint> points;
    const int n = count(random);
    // Every fourth polyline on a coarse grid, where equal distances and repeated points are common.
    const bool coarse = polyline % 4 == 0;
    for (int i = 0; i < n; ++i) {
      points.push_back(coarse ? PhotoPoint{static_cast<double>(grid(random)), static_cast<double>(grid(random))}
                              : PhotoPoint{coordinate(random), coordinate(random)});
    }
    const double epsilon = coarse ? 0.5 : tolerance(random);
    ASSERT_EQ(douglasPeucker(points, epsilon), recursiveDouglasPeucker(points, epsilon)) << polyline;
  }
  // Tens of thousands of points in one deep split chain: a spiral keeps nearly all of them.
  std::vector<PhotoPoint> spiral;
  for (int i = 0; i < 50000; ++i) {
    const double angle = i * 0.01;
    spiral.push_back({angle * std::cos(angle), angle * std::sin(angle)});
  }
  EXPECT_GT(douglasPeucker(spiral, 1e-6).size(), 49000u);
}

TEST(PhotoGeometryTests, ClosedSimplificationKeepsCornersAndNeverFewerThanThreePoints) {
  // A 40 × 20 rectangle with points every 1 mm and a 0.2 mm bump mid-way along the bottom.
  std::vector<PhotoPoint> rectangle;
  for (int x = 0; x < 40; ++x) rectangle.push_back({static_cast<double>(x), x == 20 ? -0.2 : 0.0});
  for (int y = 0; y < 20; ++y) rectangle.push_back({40, static_cast<double>(y)});
  for (int x = 40; x > 0; --x) rectangle.push_back({static_cast<double>(x), 20});
  for (int y = 20; y > 0; --y) rectangle.push_back({0, static_cast<double>(y)});
  const std::vector<PhotoPoint> corners{{0, 0}, {40, 0}, {40, 20}, {0, 20}};
  const std::vector<PhotoPoint> withBump{{0, 0}, {19, 0}, {20, -0.2}, {21, 0}, {40, 0}, {40, 20}, {0, 20}};
  const std::vector<PhotoPoint> line{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2.5, 0}};
  const std::vector<PhotoPoint> triangle{{0, 0}, {1, 0}, {0, 1}};
  struct Case {
    std::string name;
    std::vector<PhotoPoint> points;
    double tolerance;
    std::vector<PhotoPoint> expected;
  };
  const std::vector<Case> cases{
      {"the bump dropped", rectangle, 0.3, corners},
      {"the bump kept", rectangle, 0.1, withBump},
      {"a line keeps all its points", line, 0.3, line},
      {"fewer than four points", triangle, 5, triangle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(simplified(c.points, c.tolerance), c.expected);
  }
  EXPECT_EQ(closedDouglasPeucker(line, 0.3).size(), 2u);
}

std::vector<PhotoPoint> turnedRectangle(double length, double width, double degrees, PhotoPoint centre) {
  const double angle = degrees * std::numbers::pi / 180;
  std::vector<PhotoPoint> points;
  for (const auto [x, y] : std::vector<PhotoPoint>{
           {-length / 2, -width / 2}, {length / 2, -width / 2}, {length / 2, width / 2}, {-length / 2, width / 2}}) {
    // Midpoints too: collinear points the hull must drop.
    points.push_back(
        {centre.x + x * std::cos(angle) - y * std::sin(angle), centre.y + x * std::sin(angle) + y * std::cos(angle)});
    points.push_back({centre.x + x / 2 * std::cos(angle) - y * std::sin(angle),
                      centre.y + x / 2 * std::sin(angle) + y * std::cos(angle)});
  }
  return points;
}

TEST(PhotoGeometryTests, TheHullIsCounterClockwiseWithoutCollinearPoints) {
  const std::vector<PhotoPoint> square{{0, 0}, {1, 0},     {2, 0}, {2, 1}, {2, 2},
                                       {1, 1}, {0.5, 1.5}, {0, 2}, {1, 2}, {0, 1}};
  const std::vector<PhotoPoint> hull = convexHull(square);
  EXPECT_EQ(hull, (std::vector<PhotoPoint>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  EXPECT_EQ(convexHull(std::vector<PhotoPoint>{{3, 1}, {1, 2}}), (std::vector<PhotoPoint>{{1, 2}, {3, 1}}));
}

TEST(PhotoGeometryTests, TheMinimumRectangleFindsTheSidesAndTheLongSidesDirection) {
  struct Case {
    std::string name;
    std::vector<PhotoPoint> points;
    double length;
    double width;
    double degrees;  // modulo 180
  };
  const std::vector<Case> cases{
      {"turned 30°", turnedRectangle(100, 40, 30, {12, -7}), 100, 40, 30},
      {"turned -65°", turnedRectangle(100, 40, -65, {0, 0}), 100, 40, 115},
      {"standing: the long side found second", turnedRectangle(40, 100, 0, {5, 5}), 100, 40, 90},
      {"no area", std::vector<PhotoPoint>{{1, 1}, {1, 1}}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MinimumAreaRectangle rectangle = minimumAreaRectangle(c.points);
    EXPECT_NEAR(rectangle.length, c.length, 1e-9);
    EXPECT_NEAR(rectangle.width, c.width, 1e-9);
    const double degrees = std::remainder(rectangle.angle * 180 / std::numbers::pi - c.degrees, 180.0);
    EXPECT_NEAR(degrees, 0, 1e-9);
  }
}

TEST(PhotoGeometryTests, AlignmentTurnsTheLongSideOntoXAndCentresTheBox) {
  const std::vector<PhotoPoint> points = turnedRectangle(100, 40, 30, {12, -7});
  const std::vector<PhotoPoint> result = aligned(points, minimumAreaRectangle(points).angle);
  ASSERT_EQ(result.size(), points.size());
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const PhotoPoint& point : result) {
    minX = std::min(minX, point.x);
    maxX = std::max(maxX, point.x);
    minY = std::min(minY, point.y);
    maxY = std::max(maxY, point.y);
  }
  EXPECT_NEAR(minX, -50, 1e-9);
  EXPECT_NEAR(maxX, 50, 1e-9);
  EXPECT_NEAR(minY, -20, 1e-9);
  EXPECT_NEAR(maxY, 20, 1e-9);
  EXPECT_TRUE(aligned(std::vector<PhotoPoint>{}, 1).empty());
}

TEST(PhotoGeometryTests, SignedAreaFollowsTheWinding) {
  const std::vector<PhotoPoint> counterClockwise{{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  const std::vector<PhotoPoint> clockwise(counterClockwise.rbegin(), counterClockwise.rend());
  EXPECT_DOUBLE_EQ(signedArea(counterClockwise), 12);
  EXPECT_DOUBLE_EQ(signedArea(clockwise), -12);
  EXPECT_EQ(signedArea(std::vector<PhotoPoint>{{0, 0}, {4, 0}}), 0);
}

}  // namespace zelto::photoGeometryTests
