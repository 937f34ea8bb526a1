// The drawing primitives as recorded: arrowheads, linear dimensions, centre marks, sections, the
// projection symbol, the line widths and the saved state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "ZeltoExport/Drawings/DrawingPrimitives.hpp"
#include "ZeltoExport/Drawings/RecordingCanvas.hpp"
#include "ZeltoExport/Support/FixedAdvance.hpp"

namespace zelto {
namespace drawingPrimitivesTests {

using Mark = RecordingCanvas::Mark;
using MarkKind = RecordingCanvas::MarkKind;

// Positions on the sheet are sums of a few millimetre values.
constexpr double tolerance = 1e-9;

std::vector<Mark> marksOf(const RecordingCanvas& canvas, MarkKind kind) {
  std::vector<Mark> result;
  std::ranges::copy_if(canvas.marks(), std::back_inserter(result), [&](const Mark& m) { return m.kind == kind; });
  return result;
}

void expectNear(PlanePoint actual, PlanePoint expected) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(DrawingPrimitivesTests, ArrowheadIsAThirtyDegreeTriangleAndAZeroDirectionDrawsNothing) {
  RecordingCanvas canvas(testing::fixedAdvance);
  drawArrowhead(canvas, {10, 5}, {0, 2}, 3);
  drawArrowhead(canvas, {10, 5}, {0, 0}, 3);
  ASSERT_EQ(canvas.marks().size(), 1u);
  const Mark& arrow = canvas.marks().front();
  EXPECT_EQ(arrow.kind, MarkKind::fill);
  EXPECT_EQ(arrow.rule, DrawingCanvas::FillRule::nonZero);
  ASSERT_EQ(arrow.subpaths.size(), 1u);
  const auto& p = arrow.subpaths.front();
  ASSERT_EQ(p.size(), 4u);
  const double halfWidth = 3 * std::tan(15 * M_PI / 180);
  expectNear(p[0], {10, 5});
  expectNear(p[1], {10 - halfWidth, 2});
  expectNear(p[2], {10 + halfWidth, 2});
}

struct DimensionCase {
  double span;
  double lineLow;  // the dimension line's ends, relative to the feature points
  double lineHigh;
  double lowArrowDirection;  // +1: the arrow at the low end points towards high
};

TEST(DrawingPrimitivesTests, ShortDimensionsPutTheirArrowsOutside) {
  const DimensionCase cases[] = {{6.9, -4, 4, 1}, {7, 0, 0, -1}, {20, 0, 0, -1}};
  for (const auto& c : cases) {
    RecordingCanvas canvas(testing::fixedAdvance);
    drawDimension(true, "1", false, canvas, {10, 0}, {10 + c.span, 0}, 20, 0);
    const auto strokes = marksOf(canvas, MarkKind::stroke);
    ASSERT_EQ(strokes.size(), 3u) << c.span;  // two extension lines, the dimension line
    const auto& line = strokes[2].subpaths.front();
    expectNear(line.front(), {10 + c.lineLow, 20});
    expectNear(line.back(), {10 + c.span + c.lineHigh, 20});
    const auto arrows = marksOf(canvas, MarkKind::fill);
    ASSERT_EQ(arrows.size(), 2u);
    const auto& lowArrow = arrows[0].subpaths.front();
    expectNear(lowArrow[0], {10, 20});
    // The base lies 3 behind the tip.
    EXPECT_NEAR(lowArrow[1].x, 10 - 3 * c.lowArrowDirection, tolerance) << c.span;
  }
}

TEST(DrawingPrimitivesTests, ExtensionLinesRunFromTheGapToBeyondTheLineAndCloseFeaturesGetNone) {
  RecordingCanvas canvas(testing::fixedAdvance);
  drawDimension(true, "30", false, canvas, {0, 0}, {30, 19.5}, 20, 0);
  const auto strokes = marksOf(canvas, MarkKind::stroke);
  ASSERT_EQ(strokes.size(), 2u);  // the feature at 19.5 lies within 1 of the line
  expectNear(strokes[0].subpaths.front().front(), {0, 1});
  expectNear(strokes[0].subpaths.front().back(), {0, 22});
  RecordingCanvas above(testing::fixedAdvance);
  drawDimension(true, "30", false, above, {0, 40}, {30, 40}, 20, 0);
  const auto down = marksOf(above, MarkKind::stroke);
  expectNear(down[0].subpaths.front().front(), {0, 39});
  expectNear(down[0].subpaths.front().back(), {0, 18});
}

TEST(DrawingPrimitivesTests, FiguresMovedBeyondTheLineStandOnItsContinuation) {
  // "12345" is 8.75 wide: centred at 30 beyond a 20 long line, it runs from 25.625 to 34.375.
  const struct {
    double span;
    double centre;
    std::vector<std::pair<double, double>> continuations;
  } cases[] = {
      {20, 30, {{20, 34.375}}},
      {20, -10, {{-14.375, 0}}},
      {20, 10, {}},
      // A short line already runs 4 past each end.
      {5, 14, {{9, 18.375}}},
  };
  for (const auto& c : cases) {
    RecordingCanvas canvas(testing::fixedAdvance);
    drawDimension(true, "12345", false, canvas, {0, 0}, {c.span, 0}, 20, 0, c.centre);
    const auto texts = marksOf(canvas, MarkKind::text);
    ASSERT_EQ(texts.size(), 1u);
    expectNear(texts[0].origin, {c.centre - 8.75 / 2, 21});
    const auto strokes = marksOf(canvas, MarkKind::stroke);
    // Two extension lines, the dimension line, then its continuations.
    ASSERT_EQ(strokes.size(), 3 + c.continuations.size()) << c.centre;
    for (std::size_t i = 0; i < c.continuations.size(); ++i) {
      const auto& line = strokes[3 + i].subpaths.front();
      EXPECT_NEAR(std::min(line.front().x, line.back().x), c.continuations[i].first, tolerance) << c.centre;
      EXPECT_NEAR(std::max(line.front().x, line.back().x), c.continuations[i].second, tolerance) << c.centre;
      EXPECT_NEAR(line.front().y, 20, tolerance);
    }
  }
}

TEST(DrawingPrimitivesTests, LabelsSitAboveOrLeftOfTheLineAndWideOnesGoOutside) {
  // "12345" is 5 × 1.75 = 8.75 wide with the fixed advance.
  const double w = 8.75;
  const struct {
    bool horizontal;
    double span;
    bool labelAtLow;
    double start;  // of the label along the line
  } cases[] = {
      {true, 20, false, 10 - w / 2}, {true, 5, false, 5 + 4.5},     {true, 5, true, -4.5 - w},
      {false, 5, false, 5 + 4.5},    {false, 20, true, 10 - w / 2},
  };
  for (const auto& c : cases) {
    RecordingCanvas canvas(testing::fixedAdvance);
    const PlanePoint to = c.horizontal ? PlanePoint{c.span, 0} : PlanePoint{0, c.span};
    drawDimension(c.horizontal, "12345", c.labelAtLow, canvas, {0, 0}, to, -30, 0);
    const auto texts = marksOf(canvas, MarkKind::text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].height, 3.5);
    if (c.horizontal) {
      expectNear(texts[0].origin, {c.start, -29});
      EXPECT_EQ(texts[0].quarterTurns, 0);
    } else {
      // Reads upwards, baseline 1 left of the line.
      expectNear(texts[0].origin, {-31, c.start});
      EXPECT_EQ(texts[0].quarterTurns, 1);
    }
  }
}

TEST(DrawingPrimitivesTests, CentreMarksAreChainedFromEightMillimetresAndOvershootTheCircle) {
  const struct {
    double radius;
    bool chained;
    double phase;
  } cases[] = {{3.95, false, 0}, {4, true, 4.125}, {5, true, 3.125}};
  for (const auto& c : cases) {
    RecordingCanvas canvas(testing::fixedAdvance);
    drawCenterMark(canvas, {50, 60}, c.radius, 0);
    const auto strokes = marksOf(canvas, MarkKind::stroke);
    ASSERT_EQ(strokes.size(), 2u);
    const double half = c.radius + 2.5;
    expectNear(strokes[0].subpaths.front().front(), {50 - half, 60});
    expectNear(strokes[1].subpaths.front().back(), {50, 60 + half});
    for (const Mark& s : strokes) {
      EXPECT_EQ(s.dash.empty(), !c.chained) << c.radius;
      EXPECT_EQ(s.lineWidth, 0.25);
      if (c.chained) {
        EXPECT_EQ(s.dash, chainPattern());
        EXPECT_NEAR(s.dashPhase, c.phase, tolerance) << c.radius;
      }
    }
  }
  // The middle of the first long dash, (phase + 3) into the pattern, lands on the centre.
  EXPECT_EQ(chainPattern(), (std::vector<double>{6, 0.75, 0.125, 0.75}));
  EXPECT_EQ(dashedPattern(), (std::vector<double>{3, 0.75}));
}

std::vector<PlanePoint> rectangle(double x, double y, double w, double h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

TEST(DrawingPrimitivesTests, ThinSectionsAreFilledAndOthersHatchedAtTheirPitch) {
  {
    RecordingCanvas canvas(testing::fixedAdvance);
    drawSection({rectangle(0, 0, 60, 60)}, canvas, 0);
    const auto clips = marksOf(canvas, MarkKind::clip);
    ASSERT_EQ(clips.size(), 1u);
    const auto strokes = marksOf(canvas, MarkKind::stroke);
    ASSERT_EQ(strokes.size(), 2u);
    const auto& hatching = strokes[0].subpaths;
    ASSERT_GE(hatching.size(), 2u);
    // Pitch 60 / 25 = 2.4 measured across the 45° lines.
    EXPECT_NEAR(hatching[1].front().x - hatching[0].front().x, 2.4 * std::sqrt(2.0), tolerance);
    expectNear(hatching[0].front(), {-60, 0});
    expectNear(hatching[0].back(), {0, 60});
    EXPECT_EQ(strokes[0].lineWidth, 0.25);
    EXPECT_EQ(strokes[1].lineWidth, 0.5);
    EXPECT_TRUE(marksOf(canvas, MarkKind::fill).empty());
  }
  {
    // A 40 × 1 strip: mean thickness 2 × 40 / 82 is below the 1.5 pitch.
    RecordingCanvas canvas(testing::fixedAdvance);
    drawSection({rectangle(0, 0, 40, 1), {{5, 5}, {6, 6}}}, canvas, 0);
    const auto fills = marksOf(canvas, MarkKind::fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rule, DrawingCanvas::FillRule::evenOdd);
    EXPECT_EQ(fills[0].subpaths.size(), 1u);  // the two-point contour is left out
    EXPECT_TRUE(marksOf(canvas, MarkKind::clip).empty());
  }
  {
    // A section 2 km across, drawn far over the frame: only the lines that cross the sheet, at
    // the pitch of 3, each on the same 45° grid as the whole section's.
    RecordingCanvas canvas(testing::fixedAdvance);
    drawSection({rectangle(-1000'000, -1000'000, 2000'000, 2000'000)}, canvas, 0);
    const auto strokes = marksOf(canvas, MarkKind::stroke);
    ASSERT_EQ(strokes.size(), 2u);
    const auto& hatching = strokes[0].subpaths;
    const double step = 3 * std::sqrt(2.0);
    // x − y runs over [−210, 297] on the sheet: 507 / step lines, give or take one.
    EXPECT_NEAR(static_cast<double>(hatching.size()), 507 / step, 1.5);
    for (const auto& line : hatching) {
      const double c = line.front().x - line.front().y;
      EXPECT_GE(c, -210 - 1e-6);
      EXPECT_LE(c, 297 + 1e-6);
      // The whole section's first line runs through its upper left corner: x − y = −2,000,000.
      EXPECT_NEAR(std::remainder(c + 2000'000, step), 0, 1e-6);
    }
  }
  RecordingCanvas empty(testing::fixedAdvance);
  drawSection({{{0, 0}, {1, 1}}}, empty, 0);
  EXPECT_TRUE(empty.marks().empty());
}

using Drawing = std::function<void(DrawingCanvas&, double minimumLineWidth)>;

const std::vector<std::pair<const char*, Drawing>>& everyPrimitive() {
  static const std::vector<std::pair<const char*, Drawing>> primitives = {
      {"dimension",
       [](DrawingCanvas& c, double m) {
         drawDimension(false, "4", true, c, {0, 0}, {3, 5}, 20, m);
       }},
      {"centre",
       [](DrawingCanvas& c, double m) {
         drawCenterMark(c, {0, 0}, 6, m);
       }},
      {"hatched", [](DrawingCanvas& c, double m) { drawSection({rectangle(0, 0, 30, 20)}, c, m); }},
      {"black", [](DrawingCanvas& c, double m) { drawSection({rectangle(0, 0, 30, 1)}, c, m); }},
      {"symbol",
       [](DrawingCanvas& c, double m) {
         drawFirstAngleSymbol(DraftingStandard::FirstAngleSymbol(5), c, {0, 0}, m);
       }},
  };
  return primitives;
}

TEST(DrawingPrimitivesTests, AMinimumWidthRaisesEveryLineAndEveryPrimitiveRestoresTheState) {
  for (const auto& [name, draw] : everyPrimitive()) {
    for (const double minimum : {0.0, 0.6}) {
      RecordingCanvas canvas(testing::fixedAdvance);
      canvas.setLineWidth(1.7);
      draw(canvas, minimum);
      EXPECT_EQ(canvas.depth(), 0) << name;
      EXPECT_FALSE(canvas.isUnbalanced()) << name;
      EXPECT_EQ(canvas.lineWidth(), 1.7) << name;
      EXPECT_TRUE(canvas.dash().empty()) << name;
      EXPECT_EQ(canvas.join(), DrawingCanvas::LineJoin::miter) << name;
      for (const Mark& s : marksOf(canvas, MarkKind::stroke)) {
        if (minimum > 0) {
          EXPECT_EQ(s.lineWidth, 0.6) << name;
        } else {
          EXPECT_TRUE(s.lineWidth == 0.25 || s.lineWidth == 0.5) << name << " " << s.lineWidth;
        }
      }
    }
  }
  EXPECT_EQ(strokedWidth(DraftingStandard::Sheet::frameLineWidth, 0.6), 0.7);
}

TEST(DrawingPrimitivesTests, ProjectionSymbolHasChainAxesTrapezoidAndTwoCircles) {
  RecordingCanvas canvas(testing::fixedAdvance);
  const DraftingStandard::FirstAngleSymbol symbol(5);
  drawFirstAngleSymbol(symbol, canvas, {100, 20}, 0);
  const auto strokes = marksOf(canvas, MarkKind::stroke);
  ASSERT_EQ(strokes.size(), 5u);
  EXPECT_EQ(strokes[0].dash, chainPattern());
  EXPECT_EQ(strokes[1].dash, chainPattern());
  EXPECT_EQ(strokes[2].subpaths.front().size(), 5u);  // closed trapezoid
  EXPECT_EQ(strokes[2].join, DrawingCanvas::LineJoin::round);
  EXPECT_EQ(strokes[3].join, DrawingCanvas::LineJoin::miter);
  expectNear(strokes[2].subpaths.front().front(), {100, 22.5});
  for (int k = 3; k < 5; ++k) {
    const double radius = k == 3 ? 2.5 : 5;
    for (const PlanePoint& p : strokes[k].subpaths.front()) {
      EXPECT_NEAR(length(p - PlanePoint{120, 25}), radius, 1e-9);
    }
  }
}

}  // namespace drawingPrimitivesTests
}  // namespace zelto
