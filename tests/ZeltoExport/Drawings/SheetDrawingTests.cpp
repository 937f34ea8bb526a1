// A composed sheet on a recording canvas: the frame, the centre marks and callouts of holes, the
// span dimensions of containers, radius leaders, the cutting lines, and a canvas left as found.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ZeltoExport/Drawings/DrawingPrimitives.hpp"
#include "ZeltoExport/Drawings/RecordingCanvas.hpp"
#include "ZeltoExport/Drawings/SheetDrawing.hpp"
#include "ZeltoExport/Drawings/SheetRect.hpp"
#include "ZeltoExport/ExportError.hpp"
#include "ZeltoExport/Support/DrawingFixtures.hpp"
#include "ZeltoExport/Support/FixedAdvance.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {
namespace sheetDrawingTests {

using TechnicalDrawing::Sheet;
using testing::boxAt;
using Kind = SheetView::Kind;
using Mark = RecordingCanvas::Mark;
using MarkKind = RecordingCanvas::MarkKind;

Sheet compose(const Mesh& mesh, const DrawingInfo& info = {}) {
  return Sheet(mesh, info, testing::fixedAdvance, "fr_FR");
}

RecordingCanvas drawn(const Sheet& sheet, const DrawingInfo& info = {}) {
  RecordingCanvas canvas(testing::fixedAdvance);
  TechnicalDrawing::drawComposedSheet(sheet, info, canvas, 0, "fr_FR");
  return canvas;
}

bool near(PlanePoint a, PlanePoint b, double tolerance = 1e-6) { return length(a - b) <= tolerance; }

std::vector<Mark> strokesFrom(const RecordingCanvas& canvas, PlanePoint start) {
  std::vector<Mark> found;
  for (const Mark& mark : canvas.marks()) {
    if (mark.kind == MarkKind::stroke && !mark.subpaths.empty() && !mark.subpaths[0].empty() &&
        near(mark.subpaths[0][0], start)) {
      found.push_back(mark);
    }
  }
  return found;
}

std::vector<std::string> textsOf(const RecordingCanvas& canvas) {
  std::vector<std::string> texts;
  for (const Mark& mark : canvas.marks()) {
    if (mark.kind == MarkKind::text) {
      texts.push_back(mark.text);
    }
  }
  return texts;
}

// Does a centre mark of the drawing primitives stand at `center`? Its horizontal line is centred
// there.
bool hasCenterMark(const RecordingCanvas& canvas, PlanePoint center) {
  return std::any_of(canvas.marks().begin(), canvas.marks().end(), [&](const Mark& mark) {
    if (mark.kind != MarkKind::stroke || mark.subpaths.size() != 1 || mark.subpaths[0].size() != 2) {
      return false;
    }
    const PlanePoint a = mark.subpaths[0][0];
    const PlanePoint b = mark.subpaths[0][1];
    return std::abs(a.y - b.y) < 1e-9 && near(0.5 * (a + b), center) && std::abs(a.x - b.x) > 0;
  });
}

TEST(SheetDrawingTests, TheFrameAndTheStateOfTheCanvas) {
  const Sheet sheet = compose(boxAt(0, 0, 40, 30, 20).toMesh());
  const RecordingCanvas canvas = drawn(sheet);
  const std::vector<Mark> frame = strokesFrom(canvas, {10, 10});
  ASSERT_FALSE(frame.empty());
  const std::vector<PlanePoint> expected = {{10, 10}, {287, 10}, {287, 200}, {10, 200}, {10, 10}};
  ASSERT_EQ(frame[0].subpaths[0].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(near(frame[0].subpaths[0][i], expected[i]));
  }
  EXPECT_DOUBLE_EQ(frame[0].lineWidth, 0.7);
  EXPECT_EQ(frame[0].join, DrawingCanvas::LineJoin::miter);
  EXPECT_EQ(canvas.depth(), 0);
  EXPECT_FALSE(canvas.isUnbalanced());
  EXPECT_DOUBLE_EQ(canvas.lineWidth(), 2);  // the recording canvas's own default
  EXPECT_TRUE(canvas.dash().empty());
  const std::vector<std::string> texts = textsOf(canvas);
  for (const char* expectedText : {"Coupe A-A", "à 10 mm du plateau", "Coupe B-B", "A", "B", "40", "30", "20"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expectedText), texts.end()) << expectedText;
  }
}

TEST(SheetDrawingTests, SixHoleGroupsGetSixCentreMarksAndFourCallouts) {
  Solid plate = boxAt(0, 0, 140, 30, 4);
  for (int i = 0; i < 6; ++i) {
    plate = plate.subtracting(
        Solid::cylinder(1.5 + 0.5 * i, 10, Tessellation::segments(48)).translated(10 + 22 * i, 15, -3));
  }
  const Sheet sheet = compose(plate.toMesh());
  ASSERT_EQ(sheet.holes.size(), 6u);
  const RecordingCanvas canvas = drawn(sheet);
  for (const TechnicalDrawing::Hole& hole : sheet.holes) {
    const PlanePoint c = hole.centers.front();
    EXPECT_TRUE(hasCenterMark(canvas, TechnicalDrawing::sectionPoint(c, sheet.views, sheet.scale))) << hole.diameter;
    EXPECT_TRUE(hasCenterMark(canvas, TechnicalDrawing::sheetPoint({c.x, c.y, 4}, Kind::top, sheet.views, sheet.scale)))
        << hole.diameter;
  }
  const std::vector<std::string> texts = textsOf(canvas);
  // The callouts, not the title block's rows, which end in " mm".
  const auto callouts = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
    return t.rfind("Ø ", 0) == 0 && t.find(" mm") == std::string::npos;
  });
  EXPECT_EQ(callouts, 4);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Ø 8"), texts.end());  // the largest come first
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Ø 4"), texts.end());
}

TEST(SheetDrawingTests, AContainerWithoutDimensionsGetsItsSpansDimensioned) {
  TechnicalDrawing::ViewMap views;
  SheetView section;
  section.kind = Kind::sectionA;
  section.frame = ProjectionFrame::top();
  section.origin = {100, 100};
  views[Kind::sectionA] = section;
  const struct {
    int spans;
    bool isContainer;
    bool drawsSpans;
    std::vector<std::string> figures;
  } cases[] = {
      {2, true, true, {"8"}}, {3, true, true, {"10", "8"}}, {4, true, true, {"12", "8"}},
      {3, true, false, {}},   {3, false, true, {}},
  };
  for (const auto& c : cases) {
    PartMeasures measures;
    measures.isContainer = c.isContainer;
    measures.lineY = 5;
    double x = 0;
    for (int i = 0; i < c.spans; ++i) {
      measures.spansX.push_back({x, x + 8 + 2 * ((i + c.spans - 1) % c.spans)});
      x += 30;
    }
    RecordingCanvas canvas(testing::fixedAdvance);
    TechnicalDrawing::drawMeasureCallouts(measures, canvas, c.drawsSpans, views, 0, 1, "fr_FR");
    EXPECT_EQ(textsOf(canvas), c.figures) << c.spans;
  }
}

TEST(SheetDrawingTests, AShortRadiusLeaderRunsThroughTheCentre) {
  Sheet sheet = compose(boxAt(0, 0, 40, 30, 20).toMesh());
  const SheetView& front = sheet.views.at(Kind::front);
  const PlanePoint center = front.low + PlanePoint{20, 10};
  const PlanePoint arc = center + (3 / sheet.scale) * PlanePoint{-0.6, -0.8};
  sheet.callouts = {{Kind::front, center, arc, "R 3"}};
  const RecordingCanvas canvas = drawn(sheet);
  const PlanePoint a = TechnicalDrawing::viewPoint(arc, Kind::front, sheet.views, sheet.scale);
  const std::vector<Mark> leaders = strokesFrom(canvas, a);
  ASSERT_EQ(leaders.size(), 1u);
  const PlanePoint end = leaders[0].subpaths[0].back();
  EXPECT_NEAR(length(end - a), 8, 1e-9);
  const PlanePoint c = TechnicalDrawing::viewPoint(center, Kind::front, sheet.views, sheet.scale);
  EXPECT_NEAR(length(end - c), 5, 1e-9);  // through the centre and 5 beyond
}

TEST(SheetDrawingTests, TheBBCuttingLineIsDrawnWithoutItsView) {
  Sheet sheet = compose(boxAt(0, 0, 40, 30, 20).toMesh());
  sheet.views.erase(Kind::sectionB);
  const RecordingCanvas canvas = drawn(sheet);
  const std::vector<std::string> texts = textsOf(canvas);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "B"), 2);
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Coupe B-B"), texts.end());
  const double x = TechnicalDrawing::sheetPoint({sheet.planeX, 0, 0}, Kind::top, sheet.views, sheet.scale).x;
  const bool chained = std::any_of(canvas.marks().begin(), canvas.marks().end(), [&](const Mark& m) {
    return m.kind == MarkKind::stroke && m.dash == chainPattern() && m.subpaths[0].size() == 2 &&
           std::abs(m.subpaths[0][0].x - x) < 1e-9 && std::abs(m.subpaths[0][1].x - x) < 1e-9;
  });
  EXPECT_TRUE(chained);
}

TEST(SheetDrawingTests, ViewsMapModelPointsAndMissingViewsDrawNothing) {
  const Sheet sheet = compose(boxAt(0, 0, 40, 30, 20).toMesh());
  const SheetView& top = sheet.views.at(Kind::top);
  EXPECT_TRUE(near(TechnicalDrawing::sheetPoint({40, 30, 7}, Kind::top, sheet.views, sheet.scale),
                   top.origin + sheet.scale * PlanePoint{40, 30}));
  EXPECT_TRUE(near(TechnicalDrawing::sheetPoint({1, 2, 3}, Kind::part2, sheet.views, sheet.scale), {0, 0}));
  RecordingCanvas canvas(testing::fixedAdvance);
  TechnicalDrawing::drawViewEdges(sheet.frontEdges, Kind::part2, true, sheet.views, canvas, sheet.scale, 0);
  EXPECT_TRUE(canvas.marks().empty());
  TechnicalDrawing::drawViewEdges({{{{{0, 0}, {1, 0}}, false}}, {{{{0, 1}, {1, 1}}, false}}}, Kind::front, true,
                                  sheet.views, canvas, sheet.scale, 0.4);
  ASSERT_EQ(canvas.marks().size(), 2u);
  EXPECT_DOUBLE_EQ(canvas.marks()[0].lineWidth, 0.4);  // hidden first, widened to the minimum
  EXPECT_EQ(canvas.marks()[0].dash, dashedPattern());
  EXPECT_DOUBLE_EQ(canvas.marks()[1].lineWidth, 0.5);
  EXPECT_TRUE(canvas.marks()[1].dash.empty());
}

// Every code point as wide as the text is high: wide enough for the letter A of a cutting-plane line
// to reach the figures of a dimension on the right of the front view.
double wideAdvance(std::string_view text, bool bold, double height) {
  return 2 * testing::fixedAdvanceWidth(text, bold, height);
}

// Its width along the baseline, from a descender below it to the capitals' height above.
SheetRect areaOf(const Mark& text) {
  const double width = wideAdvance(text.text, text.bold, text.height);
  if (text.quarterTurns == 1) {
    return {text.origin.x - text.height, text.origin.y, 1.3 * text.height, width};
  }
  return {text.origin.x, text.origin.y - 0.3 * text.height, width, 1.3 * text.height};
}

bool overlap(const SheetRect& a, const SheetRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(SheetDrawingTests, FiguresThatWouldCoverACuttingLetterMoveBeyondTheirLine) {
  Sheet sheet = compose(boxAt(0, 0, 40, 30, 20).toMesh());
  // The full height on the right of the front view: its figures centred at mid-height, where the
  // cutting plane A-A and its letter are.
  sheet.dimensions.push_back({Kind::front, SheetSide::right, {40, 0}, {40, 20}, "20,5", true, {false, false}, false});
  sheet.rows.push_back(0);
  RecordingCanvas canvas(wideAdvance);
  TechnicalDrawing::drawComposedSheet(sheet, {}, canvas, 0, "fr_FR");
  std::vector<SheetRect> letters;
  const Mark* figures = nullptr;
  for (const Mark& mark : canvas.marks()) {
    if (mark.kind == MarkKind::text && mark.text == "A") {
      letters.push_back(areaOf(mark));
    } else if (mark.kind == MarkKind::text && mark.text == "20,5") {
      figures = &mark;
    }
  }
  ASSERT_EQ(letters.size(), 2u);
  ASSERT_NE(figures, nullptr);
  for (const SheetRect& letter : letters) {
    EXPECT_FALSE(overlap(letter, areaOf(*figures)));
  }
  // Beyond the upper end, on a continuation of the dimension line.
  const SheetView& front = sheet.views.at(Kind::front);
  const double top = front.origin.y + sheet.scale * front.size.y;
  const double line = front.origin.x + sheet.scale * front.size.x + 10;
  EXPECT_GT(figures->origin.y, top);
  const bool continued = std::any_of(canvas.marks().begin(), canvas.marks().end(), [&](const Mark& m) {
    if (m.kind != MarkKind::stroke || m.subpaths.size() != 1 || m.subpaths[0].size() != 2) {
      return false;
    }
    const PlanePoint a = m.subpaths[0][0];
    const PlanePoint b = m.subpaths[0][1];
    return std::abs(a.x - line) < 1e-9 && std::abs(b.x - line) < 1e-9 && std::min(a.y, b.y) <= top + 1e-9 &&
           std::max(a.y, b.y) >= figures->origin.y + wideAdvance("20,5", false, 3.5) - 1e-9;
  });
  EXPECT_TRUE(continued);
}

TEST(SheetDrawingTests, AnEmptyMeshDrawsNothing) {
  RecordingCanvas canvas(testing::fixedAdvance);
  EXPECT_THROW(TechnicalDrawing::drawSheet(Mesh{}, {}, canvas, 0), ExportError);
  EXPECT_TRUE(canvas.marks().empty());
}

}  // namespace sheetDrawingTests
}  // namespace zelto
