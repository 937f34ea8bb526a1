#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace zelto::meshlib {
namespace perturbedPredicatesTests {

using Point = PerturbedPredicates::Point;

int signOf(double value) { return (value > 0) - (value < 0); }

double orientValue(const Point& a, const Point& b, const Point& c, const Point& d) {
  const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const Point v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const Point w{d[0] - a[0], d[1] - a[1], d[2] - a[2]};
  return u[0] * (v[1] * w[2] - v[2] * w[1]) + u[1] * (v[2] * w[0] - v[0] * w[2]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
}

// Points a few units in the last place off the vertical plane x = y, seen from points far along
// it: the double evaluation cancels to noise, the exact sign is that of x - y.
TEST(PerturbedPredicatesTests, OrientIsExactForPointsNextToAPlane) {
  const Point a{12, 12, 0};
  const Point b{24, 24, 0};
  const Point c{12, 12, 1};
  const double ulp = std::nextafter(0.5, 1.0) - 0.5;
  int naiveWrong = 0;
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 16; ++j) {
      const Point d{0.5 + i * ulp, 0.5 + j * ulp, 0.25};
      const int expected = signOf(i - j);
      EXPECT_EQ(PerturbedPredicates::orient(a, b, c, d), expected) << i << ' ' << j;
      if (signOf(orientValue(a, b, c, d)) != expected) ++naiveWrong;
    }
  }
  // The fixture is only worth its name if plain doubles get some of these wrong.
  EXPECT_GT(naiveWrong, 0);
}

// On coordinates that are small integers every degenerate contact occurs; a real step
// (1e-3, 1e-6, 1e-9) is then small enough to stand for δ, so the symbolic signs must match the
// signs computed with it, and never be zero where the inputs are not collinear.
TEST(PerturbedPredicatesTests, SymbolicSignsAgreeWithASmallRealStep) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-2, 2);
  const auto point = [&] {
    return Point{1.0 * coordinate(random), 1.0 * coordinate(random), 1.0 * coordinate(random)};
  };
  const Point step{1e-3, 1e-6, 1e-9};
  const auto moved = [&step](const Point& p) { return Point{p[0] + step[0], p[1] + step[1], p[2] + step[2]}; };
  int degenerateBases = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    const Point a = point(), b = point(), c = point(), d = point();
    if (PerturbedPredicates::orient(a, b, c, d) == 0) ++degenerateBases;
    const bool collinear = PerturbedPredicates::crossComponent(a, b, a, c, 0) == 0 &&
                           PerturbedPredicates::crossComponent(a, b, a, c, 1) == 0 &&
                           PerturbedPredicates::crossComponent(a, b, a, c, 2) == 0;
    if (!collinear) {
      EXPECT_EQ(PerturbedPredicates::sideOfPlane(a, b, c, d, true), signOf(orientValue(a, b, c, moved(d))));
      EXPECT_EQ(PerturbedPredicates::sideOfPlane(a, b, c, d, false),
                signOf(orientValue(moved(a), moved(b), moved(c), d)));
    } else {
      EXPECT_EQ(PerturbedPredicates::sideOfPlane(a, b, c, d, true), 0);
    }
    const int edges = PerturbedPredicates::orientMovedEdge(a, b, c, d);
    const double real = orientValue(a, b, moved(c), moved(d));
    // Only parallel lines leave no sign; the real step leaves rounding noise there.
    if (std::abs(real) > 1e-12) {
      EXPECT_EQ(edges, signOf(real)) << a[0] << "," << a[1] << "," << a[2] << " " << b[0] << "," << b[1] << "," << b[2]
                                     << " " << c[0] << "," << c[1] << "," << c[2] << " " << d[0] << "," << d[1] << ","
                                     << d[2];
      // Swapping an edge's ends reverses the sign, also where only δ decided it.
      EXPECT_EQ(PerturbedPredicates::orientMovedEdge(b, a, c, d), -edges);
    }
  }
  EXPECT_GT(degenerateBases, 100);
}

// The determinant of three differences on small integers, where 64-bit integers are exact; and on
// the points a few ulps off a plane, where it must equal the exact orientation.
TEST(PerturbedPredicatesTests, DeterminantOfDifferencesIsExact) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coordinate(-3, 3);
  const auto point = [&] {
    return Point{1.0 * coordinate(random), 1.0 * coordinate(random), 1.0 * coordinate(random)};
  };
  int zeros = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    std::array<Point, 6> p{point(), point(), point(), point(), point(), point()};
    std::array<std::array<long long, 3>, 3> m{};
    for (int row = 0; row < 3; ++row) {
      for (int axis = 0; axis < 3; ++axis) {
        m[row][axis] = static_cast<long long>(p[2 * row + 1][axis] - p[2 * row][axis]);
      }
    }
    const long long exact = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                            m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                            m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (exact == 0) ++zeros;
    EXPECT_EQ(PerturbedPredicates::determinant(p[0], p[1], p[2], p[3], p[4], p[5]), (exact > 0) - (exact < 0));
  }
  EXPECT_GT(zeros, 50);
  const Point a{12, 12, 0};
  const Point b{24, 24, 0};
  const Point c{12, 12, 1};
  const double ulp = std::nextafter(0.5, 1.0) - 0.5;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const Point d{0.5 + i * ulp, 0.5 + j * ulp, 0.25};
      EXPECT_EQ(PerturbedPredicates::determinant(a, b, a, c, a, d), PerturbedPredicates::orient(a, b, c, d));
    }
  }
}

// Planes through points of the x axis that lie a few ulps apart, tilted so that the places computed
// in doubles along the axis are noise: the exact order is the order of those points.
TEST(PerturbedPredicatesTests, CrossingsAlongALineAreOrderedExactly) {
  const Point p{-7.3, 0, 0};
  const Point q{13.1, 0, 0};
  const auto plane = [](double x) {
    return std::array<Point, 3>{Point{x, 0, 0}, Point{x - 0.3, 1.7, 0.5}, Point{x + 0.2, -0.7, 1.1}};
  };
  const auto rounded = [&](const std::array<Point, 3>& t) {
    const Point u{t[1][0] - t[0][0], t[1][1] - t[0][1], t[1][2] - t[0][2]};
    const Point v{t[2][0] - t[0][0], t[2][1] - t[0][1], t[2][2] - t[0][2]};
    const Point n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double dp = n[0] * (p[0] - t[0][0]) + n[1] * (p[1] - t[0][1]) + n[2] * (p[2] - t[0][2]);
    const double dq = n[0] * (q[0] - t[0][0]) + n[1] * (q[1] - t[0][1]) + n[2] * (q[2] - t[0][2]);
    return dp / (dp - dq);
  };
  int naiveWrong = 0;
  double x = 3.0;
  std::vector<double> places;
  for (int k = 0; k < 24; ++k) {
    places.push_back(x);
    x = std::nextafter(x, 4.0);
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = 0; j < places.size(); ++j) {
      const int expected = (places[i] > places[j]) - (places[i] < places[j]);
      EXPECT_EQ(PerturbedPredicates::compareAlongLine(p, q, plane(places[i]), plane(places[j])), expected)
          << i << ' ' << j;
      // From q towards p the order turns round.
      EXPECT_EQ(PerturbedPredicates::compareAlongLine(q, p, plane(places[i]), plane(places[j])), -expected);
      const double ti = rounded(plane(places[i]));
      const double tj = rounded(plane(places[j]));
      if (((ti > tj) - (ti < tj)) != expected) ++naiveWrong;
    }
  }
  EXPECT_GT(naiveWrong, 0);
  // A plane that holds the line's direction meets it nowhere, or everywhere.
  EXPECT_EQ(PerturbedPredicates::compareAlongLine(p, q, plane(3.0),
                                                  std::array<Point, 3>{Point{0, 1, 0}, Point{1, 1, 0}, Point{0, 1, 1}}),
            0);
}

}  // namespace perturbedPredicatesTests
}  // namespace zelto::meshlib
