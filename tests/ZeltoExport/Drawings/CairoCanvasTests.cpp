// The sheet through cairo: a PDF page of the right size whose texts can be found, and a bitmap with
// ink where the lines are.

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>

#include "ZeltoExport/Drawings/CairoCanvas.hpp"
#include "ZeltoExport/Drawings/DimensionLabels.hpp"
#include "ZeltoExport/Drawings/DrawingPrimitives.hpp"
#include "ZeltoExport/Drawings/DrawingText.hpp"
#include "ZeltoExport/ExportError.hpp"
#include "ZeltoExport/Support/PdfTools.hpp"

namespace zelto {
namespace cairoCanvasTests {

constexpr double sheetWidth = DraftingStandard::Sheet::width;
constexpr double sheetHeight = DraftingStandard::Sheet::height;

void drawSample(DrawingCanvas& canvas, double minimumLineWidth) {
  drawDimension(true, "4 × Ø 5 (= 20)", false, canvas, {40, 100}, {120, 100}, 120, minimumLineWidth);
  drawDimension(false, edgeTreatmentLabel(PartMeasures::EdgeTreatment::Kind::chamfer, 1, 1.04, "fr_FR"), true, canvas,
                {150, 100}, {150, 104}, 140, minimumLineWidth);
  drawCenterMark(canvas, {200, 60}, 10, minimumLineWidth);
  drawSection({{{40, 20}, {100, 20}, {100, 80}, {40, 80}}, {{60, 40}, {80, 40}, {80, 60}, {60, 60}}}, canvas,
              minimumLineWidth);
  drawSection({{{110, 20}, {150, 20}, {150, 21}, {110, 21}}}, canvas, minimumLineWidth);
  drawFirstAngleSymbol(DraftingStandard::FirstAngleSymbol(5), canvas, {240, 20}, minimumLineWidth);
  canvas.showText(radiusLabel(3, "fr_FR"), true, 5, {200, 150}, 0);
}

TEST(CairoCanvasTests, PdfIsAnA4LandscapePageWithSearchableTexts) {
  const std::string pdf = CairoCanvas::pdf(sheetWidth, sheetHeight, [](DrawingCanvas& c) { drawSample(c, 0); });
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  std::smatch box;
  ASSERT_TRUE(std::regex_search(pdf, box, std::regex(R"(/MediaBox \[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\])")));
  // Points of 1/72 inch, to the precision cairo writes.
  EXPECT_NEAR(std::stod(box[1]), 297 * 72 / 25.4, 0.01);
  EXPECT_NEAR(std::stod(box[2]), 210 * 72 / 25.4, 0.01);

  if (!testing::hasPdfTools()) {
    GTEST_SKIP() << "poppler-utils or qpdf is not installed";
  }
  const testing::PdfReport report = testing::inspectPdf(pdf);
  EXPECT_TRUE(report.checksClean()) << report.check;
  const std::string& text = report.text;
  for (const char* expected : {"4 × Ø 5 (= 20)", "R 3", "1 × 45°"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  }
}

// The darkest red channel in a square of pixels around a sheet point.
int darkest(const RgbaImage& image, double pixelsPerMillimeter, PlanePoint point) {
  const int cx = static_cast<int>(point.x * pixelsPerMillimeter);
  const int cy = static_cast<int>((sheetHeight - point.y) * pixelsPerMillimeter);
  int value = 255;
  for (int y = cy - 1; y <= cy + 1; ++y) {
    for (int x = cx - 1; x <= cx + 1; ++x) {
      value = std::min<int>(value, image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4]);
    }
  }
  return value;
}

TEST(CairoCanvasTests, BitmapHasInkOnTheLinesAndPaperElsewhere) {
  const double ppm = 4;
  const RgbaImage image =
      CairoCanvas::image(sheetWidth, sheetHeight, ppm, [&](DrawingCanvas& c) { drawSample(c, 1 / ppm); });
  ASSERT_EQ(image.width, 1188);
  ASSERT_EQ(image.height, 840);
  const struct {
    PlanePoint point;
    bool ink;
  } cases[] = {
      {{80, 120}, true},    // dimension line
      {{40, 110}, true},    // extension line
      {{200, 60}, true},    // centre of the centre mark: a long dash
      {{130, 20.5}, true},  // blackened strip
      {{70, 50}, false},    // the hole in the hatched section
      {{20, 190}, false},   // empty paper
  };
  for (const auto& c : cases) {
    EXPECT_EQ(darkest(image, ppm, c.point) < 128, c.ink) << c.point.x << ", " << c.point.y;
  }
}

TEST(CairoCanvasTests, UnusableSizesAreRefused) {
  const auto nothing = [](DrawingCanvas&) {};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(CairoCanvas::pdf(0, 210, nothing), ExportError);
  EXPECT_THROW(CairoCanvas::pdf(nan, 210, nothing), ExportError);
  EXPECT_THROW(CairoCanvas::image(297, 210, 1e6, nothing), ExportError);
  EXPECT_THROW(CairoCanvas::image(297, 210, -1, nothing), ExportError);
  EXPECT_THROW(CairoCanvas::image(297, 210, nan, nothing), ExportError);
}

TEST(CairoCanvasTests, IllFormedTextStillGivesThePage) {
  const std::string pdf = CairoCanvas::pdf(sheetWidth, sheetHeight, [](DrawingCanvas& c) {
    c.showText("Ø \xff\xc3 5", false, 3.5, {10, 10}, 0);
    drawCenterMark(c, {50, 50}, 5, 0);
  });
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
}

TEST(CairoCanvasTests, RealTextLinesAreMeasuredAndWiderWhenBold) {
  const double regular = fontTextWidth("4 × Ø 5 (= 20)", false, 3.5);
  const double bold = fontTextWidth("4 × Ø 5 (= 20)", true, 3.5);
  // Average advances of a sans face lie between a quarter and a whole em (5 mm here).
  EXPECT_GT(regular, 14 * 5 * 0.25);
  EXPECT_LT(regular, 14 * 5 * 1.0);
  EXPECT_GT(bold, regular);
  EXPECT_DOUBLE_EQ(fontTextWidth("", false, 3.5), 0);
  EXPECT_FALSE(makeTextLine("x", false, -1).line);
}

}  // namespace cairoCanvasTests
}  // namespace zelto
