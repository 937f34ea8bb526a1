#include <gtest/gtest.h>

#include <string>

#include "ZeltoGeometry/Fonts/Font.hpp"
#include "ZeltoGeometry/Fonts/TextLine.hpp"

namespace zelto {
namespace textLineTests {

Font helveticaBold() {
  std::optional<Font> font = Font::named("Helvetica-Bold", 10.0);
  if (!font) {
    throw std::runtime_error("Helvetica-Bold is not installed");
  }
  return *font;
}

std::size_t glyphCount(const TextLine& line) {
  std::size_t count = 0;
  for (const TextLine::Run& run : line.runs()) {
    count += run.glyphs.size();
  }
  return count;
}

TEST(TextLineTest, PlacesGlyphsAlongTheBaselineFromTheOrigin) {
  const TextLine line("Hi", helveticaBold());
  ASSERT_EQ(line.runs().size(), 1u);
  const TextLine::Run& run = line.runs()[0];
  ASSERT_EQ(run.glyphs.size(), 2u);
  EXPECT_DOUBLE_EQ(run.positions[0].x.value, 0.0);
  EXPECT_DOUBLE_EQ(run.positions[0].y.value, 0.0);
  // The advance of "H" in the bold face is 722 of 1000 units.
  EXPECT_NEAR(run.positions[1].x.value, 7.22, 1e-9);
  EXPECT_DOUBLE_EQ(run.positions[1].y.value, 0.0);
}

TEST(TextLineTest, KernsPairsOfTheFace) {
  const Font font = helveticaBold();
  const TextLine kerned("AV", font);
  const TextLine plain("AA", font);
  ASSERT_EQ(glyphCount(kerned), 2u);
  ASSERT_EQ(glyphCount(plain), 2u);
  EXPECT_LT(kerned.runs()[0].positions[1].x.value, plain.runs()[0].positions[1].x.value - 0.1);
}

TEST(TextLineTest, DrawsCharactersTheFaceLacksWithAFallbackFace) {
  const Font font = helveticaBold();
  const TextLine line("A\u2603B", font);
  ASSERT_EQ(line.runs().size(), 3u);
  EXPECT_EQ(line.runs()[0].font.file().postScriptName, "NimbusSans-Bold");
  EXPECT_NE(line.runs()[1].font.file().postScriptName, "NimbusSans-Bold");
  EXPECT_EQ(line.runs()[2].font.file().postScriptName, "NimbusSans-Bold");
  // The pen keeps moving right across the faces.
  EXPECT_LT(line.runs()[0].positions[0].x.value, line.runs()[1].positions[0].x.value);
  EXPECT_LT(line.runs()[1].positions[0].x.value, line.runs()[2].positions[0].x.value);
}

TEST(TextLineTest, LeavesOutCharactersThatNoFaceDraws) {
  const Font font = helveticaBold();
  EXPECT_EQ(glyphCount(TextLine("\U0010FFFD", font)), 0u);
  EXPECT_EQ(glyphCount(TextLine("A\U0010FFFDB", font)), 2u);
  EXPECT_EQ(glyphCount(TextLine("", font)), 0u);
}

TEST(TextLineTest, ReadsInvalidBytesAsReplacementCharacters) {
  const TextLine line(std::string("A\xff\xfe", 3), helveticaBold());
  EXPECT_GE(glyphCount(line), 1u);
}

}  // namespace textLineTests
}  // namespace zelto
