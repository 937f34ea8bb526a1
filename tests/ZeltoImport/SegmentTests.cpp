#include "ZeltoImport/Segment.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace zelto {
namespace segmentTests {

constexpr double pi = std::numbers::pi;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

SegmentArc circle(double radius, const Affine& transform = Affine::identity()) {
  return SegmentArc{{0, 0}, {radius, radius}, 0.0, 0.0, 2 * pi, transform};
}

TEST(SegmentTests, PieceCountsKeepChordsWithinTheTolerance) {
  struct Case {
    const char* name;
    Segment segment;
    double tolerance;
    std::int64_t count;
  };
  const Case cases[] = {
      {"line", SegmentLine{{0, 0}, {1e5, 0}}, 0.01, 1},
      // sqrt(2 × 0.25 / 0.01) = sqrt(50) = 7.07.
      {"quadratic", SegmentQuadratic{{0, 0}, {1, 1}, {2, 0}}, 0.01, 8},
      {"straight quadratic", SegmentQuadratic{{0, 0}, {1, 0}, {2, 0}}, 0.01, 1},
      // sqrt(max(|(3,-3)|, |(-3,-3)|) × 0.75 / 0.01) = sqrt(318.2) = 17.8.
      {"cubic", SegmentCubic{{0, 0}, {0, 3}, {3, 3}, {3, 0}}, 0.01, 18},
      // 2π / (2 acos(1 − 0.001)) = 70.25.
      {"circle r 10", circle(10), 0.01, 71},
      // Twice the stretch halves the angle per chord.
      {"circle r 5 scaled 2", circle(5, Affine{2, 0, 0, 2, 0, 0}), 0.01, 71},
      {"circle below the tolerance", circle(0.005), 0.01, 4},
      {"three quarters below the tolerance", SegmentArc{{0, 0}, {0.005, 0.001}, 0, 0, 1.5 * pi, {}}, 0.01, 3},
      {"sliver below the tolerance", SegmentArc{{0, 0}, {0.005, 0.005}, 0, 0, 0.1, {}}, 0.01, 1},
      {"huge curve", SegmentQuadratic{{0, 0}, {1e300, 0}, {0, 0}}, 0.01, 1000000},
      {"huge sweep", SegmentArc{{0, 0}, {1, 1}, 0, 0, 1e300, {}}, 0.01, 1000000},
      {"overflowing transform", circle(1, Affine{1e200, 0, 0, 1e200, 0, 0}), 0.01, 1000000},
      {"not finite", SegmentQuadratic{{0, 0}, {nan, 0}, {0, 0}}, 0.01, 1000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.segment.pieceCount(c.tolerance), c.count) << c.name;
  }
}

TEST(SegmentTests, PointsAlongEachCase) {
  constexpr double rounding = 1e-12;
  struct Case {
    const char* name;
    Segment segment;
    double t;
    PlanePoint point;
  };
  const Case cases[] = {
      {"line middle", SegmentLine{{0, 0}, {2, 4}}, 0.5, {1, 2}},
      {"quadratic middle", SegmentQuadratic{{0, 0}, {1, 1}, {2, 0}}, 0.5, {1, 0.5}},
      {"cubic middle", SegmentCubic{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, 0.5, {2, 3}},
      {"circle opposite the start", circle(10), 0.5, {-10, 0}},
      {"rotated ellipse", SegmentArc{{1, 1}, {2, 1}, pi / 2, 0, pi, {}}, 0.0, {1, 3}},
      {"arc through its transform", SegmentArc{{0, 0}, {1, 1}, 0, 0, pi, {1, 0, 0, 1, 5, 0}}, 1.0, {4, 0}},
  };
  for (const Case& c : cases) {
    const PlanePoint p = c.segment.point(c.t);
    EXPECT_NEAR(p.x, c.point.x, rounding) << c.name;
    EXPECT_NEAR(p.y, c.point.y, rounding) << c.name;
  }
  // 0.1 + 0.2 has no exact form along the line, yet the ends come back unchanged.
  const Segment line = SegmentLine{{0.1, 0.2}, {0.3, 0.7}};
  EXPECT_EQ(line.point(1.0), (PlanePoint{0.3, 0.7}));
  EXPECT_EQ(line.point(0.0), (PlanePoint{0.1, 0.2}));
}

TEST(SegmentTests, FiniteOnlyWhenEveryNumberIs) {
  EXPECT_TRUE(Segment(circle(1)).isFinite());
  EXPECT_FALSE(Segment(SegmentLine{{0, nan}, {1, 1}}).isFinite());
  EXPECT_FALSE(Segment(SegmentCubic{{0, 0}, {0, 0}, {0, 0}, {inf, 0}}).isFinite());
  EXPECT_FALSE(Segment(SegmentArc{{0, 0}, {1, 1}, 0, 0, 1, Affine{1, 0, 0, 1, 0, nan}}).isFinite());
  EXPECT_FALSE(Segment(SegmentArc{{0, 0}, {1, 1}, inf, 0, 1, {}}).isFinite());
}

TEST(SegmentTests, EqualityAndHashingByCaseAndValue) {
  const std::hash<Segment> hash;
  const Segment a = SegmentLine{{0.0, 1}, {2, 3}};
  const Segment negativeZero = SegmentLine{{-0.0, 1}, {2, 3}};
  EXPECT_EQ(a, negativeZero);
  EXPECT_EQ(hash(a), hash(negativeZero));
  EXPECT_NE(a, Segment(SegmentQuadratic{{0, 1}, {2, 3}, {2, 3}}));
  EXPECT_NE(hash(a), hash(Segment(SegmentLine{{0, 1}, {2, 4}})));
  EXPECT_EQ(Segment(circle(1)).index(), 3u);
}

}  // namespace segmentTests
}  // namespace zelto
