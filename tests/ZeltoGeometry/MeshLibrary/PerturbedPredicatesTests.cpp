#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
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

// A plane made once gives orient's exact sign for every point: points units in the last place off a
// slanted plane, on it, and far from it, with the triangle's corners in each turn.
TEST(PerturbedPredicatesTests, PlaneSidesAreThoseOfOrient) {
  const Point a{0.1, 0.7, 0.3};
  const Point b{5.3, 2.9, -1.7};
  const Point c{-2.2, 4.1, 3.9};
  std::mt19937 random(11);
  std::uniform_real_distribution<double> share(-1.0, 2.0);
  std::uniform_int_distribution<int> ulps(-3, 3);
  std::vector<Point> points{a, b, c, {0, 0, 0}, {1e6, -1e6, 3}};
  for (int i = 0; i < 400; ++i) {
    // A point of the plane in doubles, moved by a few units in the last place.
    const double s = share(random);
    const double t = share(random);
    Point p{};
    for (int k = 0; k < 3; ++k) {
      p[k] = a[k] + s * (b[k] - a[k]) + t * (c[k] - a[k]);
      for (int n = ulps(random); n != 0; n += n > 0 ? -1 : 1) p[k] = std::nextafter(p[k], n > 0 ? HUGE_VAL : -HUGE_VAL);
    }
    points.push_back(p);
  }
  int onPlane = 0;
  for (const auto& [u, v, w] : {std::array{a, b, c}, std::array{b, c, a}, std::array{c, b, a}}) {
    const PerturbedPredicates::Plane plane(u, v, w);
    for (const Point& p : points) {
      const int expected = PerturbedPredicates::orient(u, v, w, p);
      EXPECT_EQ(plane.side(p), expected);
      onPlane += expected == 0 ? 1 : 0;
    }
  }
  EXPECT_GE(onPlane, 9);
}

// On coordinates that are small integers every degenerate contact occurs; a real step is then
// small enough to stand for the infinitely small one, so the symbolic signs must match the signs
// computed with it, and never be zero where the inputs are not collinear. The translation alone
// takes (1e-3, 1e-6, 1e-9); a growth or shrink takes 1e-3 of scaling, then (1e-6, 1e-9, 1e-12).
TEST(PerturbedPredicatesTests, SymbolicSignsAgreeWithASmallRealStep) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-2, 2);
  const auto point = [&] {
    return Point{1.0 * coordinate(random), 1.0 * coordinate(random), 1.0 * coordinate(random)};
  };
  for (const int growth : {0, 1, -1}) {
    SCOPED_TRACE("growth " + std::to_string(growth));
    int degenerateBases = 0;
    int decidedByGrowth = 0;
    for (int trial = 0; trial < 4000; ++trial) {
      const Point a = point(), b = point(), c = point(), d = point();
      const PerturbedPredicates::Motion motion{growth, point()};
      const double scale = growth * 1e-3;
      const Point step = growth == 0 ? Point{1e-3, 1e-6, 1e-9} : Point{1e-6, 1e-9, 1e-12};
      const auto moved = [&](const Point& p) {
        Point result{};
        for (int i = 0; i < 3; ++i) result[i] = p[i] + scale * (p[i] - motion.centre[i]) + step[i];
        return result;
      };
      if (PerturbedPredicates::orient(a, b, c, d) == 0) {
        ++degenerateBases;
        if (growth != 0 && PerturbedPredicates::orient(a, b, c, motion.centre) != 0) ++decidedByGrowth;
      }
      const bool collinear = PerturbedPredicates::crossComponent(a, b, a, c, 0) == 0 &&
                             PerturbedPredicates::crossComponent(a, b, a, c, 1) == 0 &&
                             PerturbedPredicates::crossComponent(a, b, a, c, 2) == 0;
      if (!collinear) {
        EXPECT_EQ(PerturbedPredicates::sideOfPlane(a, b, c, d, true, motion), signOf(orientValue(a, b, c, moved(d))));
        EXPECT_EQ(PerturbedPredicates::sideOfPlane(a, b, c, d, false, motion),
                  signOf(orientValue(moved(a), moved(b), moved(c), d)));
      } else {
        EXPECT_EQ(PerturbedPredicates::sideOfPlane(a, b, c, d, true, motion), 0);
      }
      const int edges = PerturbedPredicates::orientMovedEdge(a, b, c, d, motion);
      const double real = orientValue(a, b, moved(c), moved(d));
      // Only parallel lines leave no sign; the real step leaves rounding noise there.
      if (std::abs(real) > 1e-13) {
        EXPECT_EQ(edges, signOf(real)) << a[0] << "," << a[1] << "," << a[2] << " " << b[0] << "," << b[1] << ","
                                       << b[2] << " " << c[0] << "," << c[1] << "," << c[2] << " " << d[0] << ","
                                       << d[1] << "," << d[2];
        // Swapping an edge's ends reverses the sign, also where only the step decided it.
        EXPECT_EQ(PerturbedPredicates::orientMovedEdge(b, a, c, d, motion), -edges);
      }
    }
    EXPECT_GT(degenerateBases, 100);
    if (growth != 0) {
      EXPECT_GT(decidedByGrowth, 50);
    }
  }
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

// Two differences that are one vector, or opposite vectors, give a zero determinant however the
// doubles round its terms; a difference one unit in the last place away from another does not. With
// u' = u + δ, det(u, v, u') = det(u, v, δ), whose rows repeat nothing.
TEST(PerturbedPredicatesTests, RepeatedDifferencesGiveZeroAndNearMissesDoNot) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(-40.0, 40.0);
  const auto point = [&] { return Point{coordinate(random), coordinate(random), coordinate(random)}; };
  // Points on a grid of 2^-20, where adding whole numbers up to a few hundred is exact.
  const auto onGrid = [](const Point& p) {
    const auto snapped = [](double x) { return std::ldexp(std::round(std::ldexp(x, 20)), -20); };
    return Point{snapped(p[0]), snapped(p[1]), snapped(p[2])};
  };
  int nearMisses = 0;
  for (int trial = 0; trial < 500; ++trial) {
    const Point a = point();
    const Point b = point();
    const Point c = point();
    const Point d = point();
    EXPECT_EQ(PerturbedPredicates::determinant(a, b, c, d, a, b), 0);
    EXPECT_EQ(PerturbedPredicates::determinant(a, b, b, a, c, d), 0);
    EXPECT_EQ(PerturbedPredicates::orient(a, b, c, b), 0);
    // A side on that grid moved along by whole numbers: both ends move exactly.
    const Point from = onGrid(a);
    const Point to = onGrid(b);
    const Point fromMoved{from[0] + 64, from[1] - 128, from[2] + 256};
    const Point toMoved{to[0] + 64, to[1] - 128, to[2] + 256};
    EXPECT_EQ(PerturbedPredicates::determinant(from, to, c, d, fromMoved, toMoved), 0);
    EXPECT_EQ(PerturbedPredicates::determinant(from, to, c, d, toMoved, fromMoved), 0);
    for (int axis = 0; axis < 3; ++axis) {
      Point nudged = b;
      nudged[axis] = std::nextafter(b[axis], 100.0);
      const int expected = PerturbedPredicates::determinant(a, b, c, d, b, nudged);
      nearMisses += expected != 0 ? 1 : 0;
      EXPECT_EQ(PerturbedPredicates::determinant(a, b, c, d, a, nudged), expected);
    }
  }
  EXPECT_GT(nearMisses, 1000);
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

// Two planes through one point of a line, on small integers: only the motion orders their crossings.
// A real step stands for the infinitely small one: a growth of 1e-4 about each part's centre, then a
// translation of 1e-10 along x. The order it gives, worked out in long double on the planes' sides of
// the line's ends, must be the symbolic one wherever those two terms decide it; where neither does,
// the real difference is rounding noise and is not compared.
TEST(PerturbedPredicatesTests, TiedCrossingsAlongALineFollowTheMotion) {
  std::mt19937 random(13);
  std::uniform_int_distribution<int> coordinate(-2, 2);
  const auto point = [&] {
    return Point{1.0 * coordinate(random), 1.0 * coordinate(random), 1.0 * coordinate(random)};
  };
  const auto plus = [](const Point& a, const Point& b) { return Point{a[0] + b[0], a[1] + b[1], a[2] + b[2]}; };
  using Wide = std::array<long double, 3>;
  const auto side = [](const std::array<Wide, 3>& f, const Wide& x) {
    Wide u{}, v{}, w{};
    for (int i = 0; i < 3; ++i) {
      u[i] = f[1][i] - f[0][i];
      v[i] = f[2][i] - f[0][i];
      w[i] = x[i] - f[0][i];
    }
    return u[0] * (v[1] * w[2] - v[2] * w[1]) + u[1] * (v[2] * w[0] - v[0] * w[2]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
  };
  for (const int growth : {1, -1}) {
    for (const bool lineMoves : {false, true}) {
      SCOPED_TRACE("growth " + std::to_string(growth) + (lineMoves ? ", line moves" : ", planes move"));
      int compared = 0;
      int decidedByGrowth = 0;
      int decidedByTranslation = 0;
      for (int trial = 0; trial < 4000; ++trial) {
        const Point m = point();
        const Point u = point();
        const Point p{m[0] - u[0], m[1] - u[1], m[2] - u[2]};
        const Point q = plus(m, u);
        const std::array<Point, 3> first{m, plus(m, point()), plus(m, point())};
        const std::array<Point, 3> second{plus(m, point()), m, plus(m, point())};
        const PerturbedPredicates::Motion firstMotion{growth, point()};
        const PerturbedPredicates::Motion secondMotion{growth, point()};
        const auto moved = [&](const Point& x, const Point& centre, bool moves) {
          Wide result{};
          for (int i = 0; i < 3; ++i) {
            result[i] = x[i];
            if (moves) result[i] += growth * 1e-4L * (x[i] - centre[i]) + (i == 0 ? 1e-10L : 0.0L);
          }
          return result;
        };
        const auto movedPlane = [&](const std::array<Point, 3>& f, const Point& centre) {
          return std::array<Wide, 3>{moved(f[0], centre, !lineMoves), moved(f[1], centre, !lineMoves),
                                     moved(f[2], centre, !lineMoves)};
        };
        const Wide mp = moved(p, firstMotion.centre, lineMoves);
        const Wide mq = moved(q, firstMotion.centre, lineMoves);
        const auto f = movedPlane(first, firstMotion.centre);
        const auto g = movedPlane(second, lineMoves ? firstMotion.centre : secondMotion.centre);
        const long double fp = side(f, mp), fq = side(f, mq), gp = side(g, mp), gq = side(g, mq);
        // t = s(p) / (s(p) - s(q)) for each plane, compared without dividing.
        // Planes that hold the line's direction, or are no planes, meet it nowhere.
        const auto exact = [&](const std::array<Point, 3>& t, const Point& x) {
          return side({moved(t[0], t[0], false), moved(t[1], t[1], false), moved(t[2], t[2], false)},
                      moved(x, x, false));
        };
        if (exact(first, p) == exact(first, q) || exact(second, p) == exact(second, q)) continue;
        const long double spans = (fp - fq) * (gp - gq);
        const long double real = (fp * (gp - gq) - gp * (fp - fq)) * (spans > 0 ? 1 : -1);
        ASSERT_EQ(PerturbedPredicates::compareAlongLine(p, q, first, second), 0);
        const int symbolic =
            PerturbedPredicates::compareAlongLine(p, q, first, second, lineMoves, firstMotion, secondMotion);
        if (std::abs(real) < 1e-12L) continue;
        ++compared;
        (std::abs(real) > 5e-5L ? decidedByGrowth : decidedByTranslation) += 1;
        EXPECT_EQ(symbolic, real > 0 ? 1 : -1) << trial;
        // Swapping the planes reverses the order.
        EXPECT_EQ(PerturbedPredicates::compareAlongLine(p, q, second, first, lineMoves,
                                                        lineMoves ? firstMotion : secondMotion, firstMotion),
                  -symbolic);
      }
      EXPECT_GT(decidedByGrowth, 500);
      EXPECT_GT(decidedByTranslation, 20);
      EXPECT_GT(compared, 1000);
    }
  }
}

}  // namespace perturbedPredicatesTests
}  // namespace zelto::meshlib
