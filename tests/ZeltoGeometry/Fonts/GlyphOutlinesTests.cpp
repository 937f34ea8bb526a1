#include <gtest/gtest.h>

#include <algorithm>

#include "ZeltoGeometry/Fonts/Font.hpp"
#include "ZeltoGeometry/Fonts/GlyphOutlines.hpp"
#include "ZeltoGeometry/Fonts/TextLine.hpp"

namespace zelto {
namespace glyphOutlinesTests {

using Kind = GlyphOutlines::Kind;

struct GlyphOf {
  Font font;
  std::uint32_t glyph;
};

GlyphOf glyphOf(const char* fontName, const char* character) {
  std::optional<Font> font = Font::named(fontName, 10.0);
  if (!font) {
    throw std::runtime_error("font not installed");
  }
  const TextLine line(character, *font);
  if (line.runs().empty()) {
    return {*font, 0};
  }
  return {*font, line.runs()[0].glyphs[0]};
}

std::size_t countOf(const std::vector<GlyphOutlines::Element>& path, Kind kind) {
  return static_cast<std::size_t>(
      std::count_if(path.begin(), path.end(), [&](const auto& element) { return element.kind == kind; }));
}

TEST(GlyphOutlinesTest, EveryContourStartsWithAMoveAndEndsClosed) {
  const GlyphOf o = glyphOf("Helvetica-Bold", "o");
  const auto path = GlyphOutlines::path(o.font, o.glyph, Point2D{0.0, 0.0});
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(countOf(*path, Kind::moveTo), 2u);
  EXPECT_EQ(countOf(*path, Kind::closeSubpath), 2u);
  EXPECT_EQ(path->front().kind, Kind::moveTo);
  EXPECT_EQ(path->back().kind, Kind::closeSubpath);
}

TEST(GlyphOutlinesTest, PostScriptFacesGiveCubicsAndTrueTypeFacesQuadratics) {
  const GlyphOf cff = glyphOf("NimbusSans-Regular", "o");
  const GlyphOf trueType = glyphOf("DejaVuSans", "o");
  const auto cubic = GlyphOutlines::path(cff.font, cff.glyph, Point2D{0.0, 0.0});
  const auto quadratic = GlyphOutlines::path(trueType.font, trueType.glyph, Point2D{0.0, 0.0});
  ASSERT_TRUE(cubic.has_value());
  ASSERT_TRUE(quadratic.has_value());
  EXPECT_GT(countOf(*cubic, Kind::curveTo), 0u);
  EXPECT_EQ(countOf(*cubic, Kind::quadCurveTo), 0u);
  EXPECT_GT(countOf(*quadratic, Kind::quadCurveTo), 0u);
  EXPECT_EQ(countOf(*quadratic, Kind::curveTo), 0u);
}

TEST(GlyphOutlinesTest, OutlinesAreInMillimetresMovedByThePosition) {
  const GlyphOf h = glyphOf("Helvetica-Bold", "H");
  const auto atOrigin = GlyphOutlines::path(h.font, h.glyph, Point2D{0.0, 0.0});
  const auto moved = GlyphOutlines::path(h.font, h.glyph, Point2D{5.0, -2.0});
  ASSERT_TRUE(atOrigin.has_value());
  ASSERT_TRUE(moved.has_value());
  ASSERT_EQ(atOrigin->size(), moved->size());
  double top = 0.0;
  for (std::size_t i = 0; i < atOrigin->size(); ++i) {
    if ((*atOrigin)[i].kind == Kind::closeSubpath) continue;
    EXPECT_NEAR((*moved)[i].points[0].x.value, (*atOrigin)[i].points[0].x.value + 5.0, 1e-12);
    EXPECT_NEAR((*moved)[i].points[0].y.value, (*atOrigin)[i].points[0].y.value - 2.0, 1e-12);
    top = std::max(top, (*atOrigin)[i].points[0].y.value);
  }
  // Capitals of a 10 mm em stand about 7 mm high.
  EXPECT_GT(top, 6.5);
  EXPECT_LT(top, 7.5);
}

TEST(GlyphOutlinesTest, GlyphsWithoutOutlineHaveNoPath) {
  const GlyphOf space = glyphOf("Helvetica-Bold", " ");
  EXPECT_FALSE(GlyphOutlines::path(space.font, space.glyph, Point2D{0.0, 0.0}).has_value());
  EXPECT_FALSE(GlyphOutlines::path(space.font, 0xFFFFFFu, Point2D{0.0, 0.0}).has_value());
}

}  // namespace glyphOutlinesTests
}  // namespace zelto
