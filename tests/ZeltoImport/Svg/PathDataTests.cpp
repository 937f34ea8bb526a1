#include "ZeltoImport/Svg/PathData.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/Support/ErrorMatchers.hpp"

namespace zelto {
namespace pathDataTests {

constexpr double pi = std::numbers::pi;
// Arc centres and angles come out of square roots and atan2: a few rounding errors.
constexpr double arcTolerance = 1e-12;

std::vector<Segment> segmentsOf(std::string_view d, const Affine& transform = Affine::identity()) {
  Drawing drawing;
  parsePathData(drawing, d, transform, 3);
  return drawing.segments;
}

Segment line(PlanePoint a, PlanePoint b) { return SegmentLine{a, b}; }

TEST(PathDataTests, CommandsGiveTheirSegments) {
  struct Case {
    const char* d;
    std::vector<Segment> segments;
  };
  const Case cases[] = {
      {"M0 0 L10 0 10 10 Z", {line({0, 0}, {10, 0}), line({10, 0}, {10, 10}), line({10, 10}, {0, 0})}},
      {"m 1 1 2 2", {line({1, 1}, {3, 3})}},
      {"M1 1 h 4 v 2 H 0 V 0",
       {line({1, 1}, {5, 1}), line({5, 1}, {5, 3}), line({5, 3}, {0, 3}), line({0, 3}, {0, 0})}},
      {"M0 0 L0 0 Z", {}},
      {"M5 5 m1 1 l1 0 z", {line({6, 6}, {7, 6}), line({7, 6}, {6, 6})}},
      {"M0 0 Q 5 5 0 0", {}},
      {"M0 0 C 5 5 -5 5 0 0", {SegmentCubic{{0, 0}, {5, 5}, {-5, 5}, {0, 0}}}},
      {"M0 0 C 0 0 0 0 0 0", {}},
      {"M0 0 S 5 0 10 0", {SegmentCubic{{0, 0}, {0, 0}, {5, 0}, {10, 0}}}},
      {"M0 0 C 0 5 5 5 5 0 S 10 -5 10 0",
       {SegmentCubic{{0, 0}, {0, 5}, {5, 5}, {5, 0}}, SegmentCubic{{5, 0}, {5, -5}, {10, -5}, {10, 0}}}},
      {"M0 0 L 1 0 S 2 1 3 0", {line({0, 0}, {1, 0}), SegmentCubic{{1, 0}, {1, 0}, {2, 1}, {3, 0}}}},
      {"M0 0 Q 1 1 2 0 T 4 0", {SegmentQuadratic{{0, 0}, {1, 1}, {2, 0}}, SegmentQuadratic{{2, 0}, {3, -1}, {4, 0}}}},
      {"M0 0 T 2 0", {SegmentQuadratic{{0, 0}, {0, 0}, {2, 0}}}},
      {"M0 0 A 0 5 0 0 1 10 0", {line({0, 0}, {10, 0})}},
      {"M0 0 A 5 5 0 0 1 0 0", {}},
      {"", {}},
      {" \n ", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(segmentsOf(c.d), c.segments) << c.d;
  }
}

TEST(PathDataTests, LinesAndCurvesAreMappedAndArcsCarryTheTransform) {
  const Affine shift{2, 0, 0, 2, 1, 0};
  EXPECT_EQ(segmentsOf("M0 0 L1 0 Q 1 1 0 1", shift),
            (std::vector<Segment>{line({1, 0}, {3, 0}), SegmentQuadratic{{3, 0}, {3, 2}, {1, 2}}}));
  const std::vector<Segment> arc = segmentsOf("M0 0 A 5 5 0 0 1 10 0", shift);
  ASSERT_EQ(arc.size(), 1u);
  EXPECT_EQ(std::get<SegmentArc>(arc[0]).transform, shift);
}

struct ArcCase {
  const char* d;
  PlanePoint center;
  PlanePoint radii;
  double start;
  double sweep;
};

TEST(PathDataTests, ArcsConvertFromEndPointsToCentre) {
  const ArcCase cases[] = {
      // Radii too small for the chord grow to half of it.
      {"M0 0 A 1 1 0 0 1 10 0", {5, 0}, {5, 5}, pi, pi},
      {"M0 0 A 5 5 0 0 0 10 0", {5, 0}, {5, 5}, pi, -pi},
      {"M0 0 a5,5 0 1110,0", {5, 0}, {5, 5}, pi, pi},
      // A quarter of the circle of radius 10 around the origin, short way then long way.
      {"M10 0 A 10 10 0 0 1 0 10", {0, 0}, {10, 10}, 0, pi / 2},
      {"M10 0 A 10 10 0 1 0 0 10", {0, 0}, {10, 10}, 0, -3 * pi / 2},
      {"M10 0 A 10 10 0 1 1 0 10", {10, 10}, {10, 10}, -pi / 2, 3 * pi / 2},
      {"M0 0 A -5 -5 0 0 1 10 0", {5, 0}, {5, 5}, pi, pi},
  };
  for (const ArcCase& c : cases) {
    const std::vector<Segment> segments = segmentsOf(c.d);
    ASSERT_EQ(segments.size(), 1u) << c.d;
    const SegmentArc& arc = std::get<SegmentArc>(segments[0]);
    EXPECT_NEAR(arc.center.x, c.center.x, arcTolerance) << c.d;
    EXPECT_NEAR(arc.center.y, c.center.y, arcTolerance) << c.d;
    EXPECT_NEAR(arc.radii.x, c.radii.x, arcTolerance) << c.d;
    EXPECT_NEAR(arc.radii.y, c.radii.y, arcTolerance) << c.d;
    EXPECT_NEAR(arc.start, c.start, arcTolerance) << c.d;
    EXPECT_NEAR(arc.sweep, c.sweep, arcTolerance) << c.d;
  }
}

TEST(PathDataTests, RotatedEllipticalArcEndsWhereThePathSays) {
  const std::vector<Segment> segments = segmentsOf("M 3 4 A 8 3 30 1 0 -2 7");
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_NEAR(segments[0].point(0.0).x, 3.0, 1e-9);
  EXPECT_NEAR(segments[0].point(0.0).y, 4.0, 1e-9);
  EXPECT_NEAR(segments[0].point(1.0).x, -2.0, 1e-9);
  EXPECT_NEAR(segments[0].point(1.0).y, 7.0, 1e-9);
}

TEST(PathDataTests, SyntaxErrorsNameThePathsLine) {
  struct Case {
    const char* d;
    std::optional<std::int64_t> line;
  };
  const Case cases[] = {
      {"L 5 5", 3},
      {"10 10", 3},
      {"M0,0Z 5 5", 3},
      {"M0 0 Z x", 3},
      {"M0 0 L 1 +", std::nullopt},
      {"M0 0 A 1 1 0 2 0 1 1", std::nullopt},
      {"M0 0 L 1 1 x", std::nullopt},
      {"M 1e999 0", std::nullopt},
      {"M0 0 L", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(importErrorOf([&] { segmentsOf(c.d); }), ProfileImportError::malformed(c.line)) << c.d;
  }
}

TEST(PathDataTests, AFullDrawingRefusesTheNextRealSegmentOnly) {
  Drawing drawing;
  drawing.segments.assign(static_cast<std::size_t>(ImportLimits::maximumEntities), line({0, 0}, {1, 0}));
  EXPECT_NO_THROW(appendLine(drawing, {2, 2}, {2, 2}, Affine::identity()));
  EXPECT_NO_THROW(parsePathData(drawing, "M0 0 Q 4 4 0 0 C 0 0 0 0 0 0 A 1 1 0 0 0 0 0 Z", Affine::identity(), 1));
  const ProfileImportError full = ProfileImportError::tooManyEntities();
  EXPECT_EQ(importErrorOf([&] { appendLine(drawing, {0, 0}, {1, 0}, Affine::identity()); }), full);
  EXPECT_EQ(importErrorOf([&] { appendEllipse(drawing, {0, 0}, {1, 1}, Affine::identity()); }), full);
  EXPECT_EQ(importErrorOf([&] { parsePathData(drawing, "M0 0 A 1 1 0 0 0 1 0", Affine::identity(), 1); }), full);
  EXPECT_EQ(drawing.segments.size(), static_cast<std::size_t>(ImportLimits::maximumEntities));
}

TEST(PathDataTests, EllipsesAreFullTurnsInTheirOwnCoordinates) {
  Drawing drawing;
  const Affine scale{2, 0, 0, 2, 0, 0};
  appendEllipse(drawing, {1, 2}, {3, 4}, scale);
  EXPECT_EQ(drawing.segments, (std::vector<Segment>{SegmentArc{{1, 2}, {3, 4}, 0.0, 0.0, 2 * pi, scale}}));
}

}  // namespace pathDataTests
}  // namespace zelto
