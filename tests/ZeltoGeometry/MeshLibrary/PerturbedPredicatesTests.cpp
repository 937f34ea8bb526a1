#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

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

}  // namespace perturbedPredicatesTests
}  // namespace zelto::meshlib
