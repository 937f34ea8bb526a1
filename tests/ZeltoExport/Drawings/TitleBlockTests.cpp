// The title block's column: its blocks appear only with content, stack from the top down, stop
// before the bottom block and write numbers and dates the French way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include "ZeltoExport/Drawings/RecordingCanvas.hpp"
#include "ZeltoExport/Drawings/TitleBlock.hpp"
#include "ZeltoExport/Support/FixedAdvance.hpp"

namespace zelto {
namespace titleBlockTests {

using TechnicalDrawing::TitleBlockFacts;
using Mark = RecordingCanvas::Mark;

std::vector<Mark> textsOf(const TitleBlockFacts& facts, const DrawingInfo& info = {}) {
  RecordingCanvas canvas(testing::fixedAdvance);
  TechnicalDrawing::drawTitleBlock(canvas, info, facts, 0, "fr_FR");
  EXPECT_EQ(canvas.depth(), 0);
  EXPECT_FALSE(canvas.isUnbalanced());
  std::vector<Mark> texts;
  for (const Mark& mark : canvas.marks()) {
    if (mark.kind == RecordingCanvas::MarkKind::text) {
      texts.push_back(mark);
    }
  }
  return texts;
}

const Mark* find(const std::vector<Mark>& texts, const std::string& text) {
  const auto found = std::find_if(texts.begin(), texts.end(), [&](const Mark& m) { return m.text == text; });
  return found == texts.end() ? nullptr : &*found;
}

// The value written on the same baseline as `label`; empty when there is none.
std::string valueBeside(const std::vector<Mark>& texts, const std::string& label) {
  const Mark* mark = find(texts, label);
  if (mark == nullptr) {
    return {};
  }
  for (const Mark& other : texts) {
    if (&other != mark && other.origin.y == mark->origin.y && other.origin.x > mark->origin.x) {
      return other.text;
    }
  }
  return {};
}

TEST(TitleBlockTests, SizeAndVolumeReadTheFrenchWay) {
  const struct {
    double volume;
    const char* text;
  } cases[] = {{12345, "12,3 cm³"}, {0, "0,0 cm³"}, {999.96, "1,0 cm³"}};
  for (const auto& c : cases) {
    TitleBlockFacts facts;
    facts.width = 42.5;
    facts.depth = 10;
    facts.height = 7.25;
    facts.volume = c.volume;
    const std::vector<Mark> texts = textsOf(facts);
    EXPECT_EQ(valueBeside(texts, "Volume"), c.text);
    EXPECT_EQ(valueBeside(texts, "L × P × H"), "42,5 × 10 × 7,2 mm");
  }
}

TEST(TitleBlockTests, ValuesEndAtTheColumnsRightEdge) {
  const std::vector<Mark> texts = textsOf({});
  const Mark* value = find(texts, "ISO 2768-c");
  ASSERT_NE(value, nullptr);
  EXPECT_NEAR(value->origin.x + testing::fixedAdvanceWidth(value->text, false, 2.5), 284, 1e-9);
  EXPECT_DOUBLE_EQ(value->origin.y, 34.8);
  EXPECT_EQ(valueBeside(texts, "Projection"), "européenne (méthode E)");
  EXPECT_EQ(valueBeside(texts, "Format"), "A4");
  EXPECT_EQ(valueBeside(texts, "Unités"), "mm");
}

TEST(TitleBlockTests, BlocksWithoutContentAreLeftOut) {
  TitleBlockFacts facts;
  facts.otherParts = {{10, 8, 6}};
  const std::vector<Mark> texts = textsOf(facts);
  EXPECT_EQ(find(texts, "Épaisseurs et rayons"), nullptr);
  EXPECT_EQ(find(texts, "Trous (coupe A-A)"), nullptr);
  EXPECT_EQ(find(texts, "Paramètres"), nullptr);
  const Mark* heading = find(texts, "Autres pièces du plateau");
  ASSERT_NE(heading, nullptr);
  EXPECT_NEAR(heading->origin.y, 175.7, 1e-9);
  EXPECT_TRUE(heading->bold);
}

TEST(TitleBlockTests, EqualRoundedWallsShowOnce) {
  TitleBlockFacts facts;
  facts.measures.spansX = {{0, 1.24}, {20, 21.16}};
  facts.measures.floor = 0.8;
  const std::vector<Mark> texts = textsOf(facts);
  EXPECT_EQ(valueBeside(texts, "Paroi"), "1,2 mm");
  EXPECT_EQ(valueBeside(texts, "Fond"), "0,8 mm");
  const Mark* heading = find(texts, "Épaisseurs et rayons");
  ASSERT_NE(heading, nullptr);
  EXPECT_NEAR(find(texts, "Paroi")->origin.y, heading->origin.y - 5.5, 1e-9);
  EXPECT_NEAR(find(texts, "Fond")->origin.y, heading->origin.y - 9.9, 1e-9);
  EXPECT_EQ(TechnicalDrawing::thicknessText({1.2, 1.6}, "fr_FR"), "1,2 / 1,6 mm");
}

TEST(TitleBlockTests, OtherPartsAndHolesAreListedUpToTheirLimits) {
  TitleBlockFacts facts;
  facts.otherParts.assign(7, {10, 8, 6});
  for (int i = 0; i < 8; ++i) {
    facts.holes.push_back({12.0 - i, {{0, 0}}});
  }
  facts.holes[7] = {5, {{0, 0}}};
  facts.holes[0].centers.push_back({1, 1});
  const std::vector<Mark> texts = textsOf(facts);
  for (const char* part : {"Pièce 2", "Pièce 3", "Pièce 4", "Pièce 5"}) {
    EXPECT_EQ(valueBeside(texts, part), "10 × 8 × 6 mm") << part;
  }
  EXPECT_EQ(find(texts, "Pièce 6"), nullptr);
  const auto count = [&](const std::string& prefix) {
    return std::count_if(texts.begin(), texts.end(), [&](const Mark& m) { return m.text.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(count("Ø "), 6);
  EXPECT_EQ(count("1 ×"), 5);
  EXPECT_EQ(count("2 ×"), 1);
  const Mark* first = find(texts, "Ø 12 mm");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(valueBeside(texts, "2 ×"), "Ø 12 mm");
  EXPECT_EQ(find(texts, "Ø 5 mm"), nullptr);  // the eighth group is not listed

  TitleBlockFacts single;
  single.holes = {{5, {{3, 3}}}};
  EXPECT_EQ(valueBeside(textsOf(single), "1 ×"), "Ø 5 mm");
}

TEST(TitleBlockTests, ParametersStopAboveTheBottomBlock) {
  DrawingInfo info;
  for (int i = 0; i < 40; ++i) {
    std::string label(1, 'p');
    label.append(std::to_string(i));  // GCC 12 warns wrongly of an overlap in "p" + …
    info.parameters.push_back({label, std::to_string(i)});
  }
  const std::vector<Mark> texts = textsOf({}, info);
  double lowest = 1e9;
  int rows = 0;
  for (const Mark& m : texts) {
    if (m.text.size() >= 2 && m.text[0] == 'p' && std::isdigit(static_cast<unsigned char>(m.text[1]))) {
      lowest = std::min(lowest, m.origin.y);
      ++rows;
    }
  }
  // Heading at 175.7, first row at 170.2, 4.4 apart: the 24th (69.0) is the last above 68.
  EXPECT_EQ(rows, 24);
  EXPECT_NEAR(lowest, 69.0, 1e-9);
  EXPECT_GT(lowest - 4.4, 62);
}

TEST(TitleBlockTests, ALongTitleIsWrittenSmaller) {
  // Fixed advances: a character is half the height wide, so 32 characters are 80 wide at 5 and 45
  // are 78.75 wide at 3.5.
  const struct {
    std::string title;
    double height;
  } cases[] = {{std::string(31, 'T'), 5}, {std::string(32, 'T'), 3.5}, {std::string(45, 'T'), 3.5}};
  for (const auto& c : cases) {
    DrawingInfo info;
    info.title = c.title;
    const std::vector<Mark> texts = textsOf({}, info);
    const Mark* title = find(texts, c.title);
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->height, c.height) << c.title.size();
    EXPECT_TRUE(title->bold);
    EXPECT_DOUBLE_EQ(title->origin.x, 205);
    EXPECT_DOUBLE_EQ(title->origin.y, 55);
  }
}

// Every text of the column, as fixed advances measure it, between its left edge + 3 and its
// right edge − 3.
void expectWithinColumn(const std::vector<Mark>& texts) {
  for (const Mark& m : texts) {
    EXPECT_GE(m.origin.x, 205 - 1e-9) << m.text;
    EXPECT_LE(m.origin.x + testing::fixedAdvanceWidth(m.text, m.bold, m.height), 284 + 1e-9) << m.text;
  }
}

TEST(TitleBlockTests, ATitleTooWideWhenSmallGoesOnTwoLinesOrEndsWithAnEllipsis) {
  const struct {
    std::string title;
    std::vector<std::string> lines;
  } cases[] = {
      // 45 characters per line at 3.5.
      {"Adaptateur Gridfinity pour briques de construction emboîtables",
       {"Adaptateur Gridfinity pour briques de", "construction emboîtables"}},
      {std::string(46, 'T'), {std::string(45, 'T'), "T"}},
      {"Un titre bien trop long pour tenir sur les deux lignes du cartouche, même écrit petit, hélas",
       {"Un titre bien trop long pour tenir sur les", "deux lignes du cartouche, même écrit petit,…"}},
  };
  for (const auto& c : cases) {
    DrawingInfo info;
    info.title = c.title;
    const std::vector<Mark> texts = textsOf({}, info);
    std::vector<const Mark*> lines;
    for (const Mark& m : texts) {
      if (m.bold && m.height == 3.5 && m.origin.y > 50 && m.origin.y < 62) {
        lines.push_back(&m);
      }
    }
    ASSERT_EQ(lines.size(), c.lines.size()) << c.title;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i]->text, c.lines[i]);
      EXPECT_DOUBLE_EQ(lines[i]->origin.x, 205);
    }
    // Clear of the block's top line at 62 and of the first row's capitals at 48 + 2.5.
    EXPECT_DOUBLE_EQ(lines[0]->origin.y, 57.3);
    EXPECT_LE(lines[0]->origin.y + 3.5, 62);
    EXPECT_GE(lines.back()->origin.y - 1.05, 50.5);
    expectWithinColumn(texts);
  }
}

TEST(TitleBlockTests, ValuesTooWideForTheirRowWrapOrEndWithAnEllipsis) {
  TitleBlockFacts facts;
  // Fourteen divider thicknesses: "1,1 / 1,2 / … / 7,4 mm" is far wider than the room beside
  // "Cloisons".
  double x = 0;
  for (const double width : {1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 2.0, 2.2, 2.7, 3.0, 3.2, 3.4, 4.2, 7.4, 1.0}) {
    facts.measures.spansX.push_back({x, x + width});
    x += 10;
  }
  DrawingInfo info;
  info.material = "PLA " + std::string(80, 'x');
  // 56 characters fit beside "Texte" (70 of the 70.75 left): "mm" would start the next line
  // alone, but a unit stays with its number.
  const std::string first(20, 'b');
  const std::string second = std::string(35, 'a') + " mm";
  info.parameters = {{"Texte", std::string(200, 'y')}, {"Largeur", "60 mm"}, {"Texte", first + " " + second}};
  const std::vector<Mark> texts = textsOf(facts, info);
  expectWithinColumn(texts);
  const Mark* label = find(texts, "Cloisons");
  ASSERT_NE(label, nullptr);
  // The value's lines, right-aligned, one row apart below the label.
  std::vector<std::string> lines;
  for (const Mark& m : texts) {
    if (m.origin.x > 205 && m.origin.y <= label->origin.y && m.origin.y > label->origin.y - 3 * 4.4 + 1e-6) {
      lines.push_back(m.text);
    }
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0] + " " + lines[1],
            "1,1 / 1,2 / 1,3 / 1,4 / 1,5 / 1,6 / 2 / 2,2 / 2,7 / 3 / 3,2 / 3,4 / 4,2 / 7,4 mm");
  // The next block starts below the wrapped row.
  const Mark* heading = find(texts, "Paramètres");
  ASSERT_NE(heading, nullptr);
  EXPECT_NEAR(heading->origin.y, label->origin.y - 2 * 4.4 - 2, 1e-9);
  // A parameter too long for three lines ends with an ellipsis, and the next row follows it.
  const Mark* text = find(texts, "Texte");
  ASSERT_NE(text, nullptr);
  const auto third = std::find_if(texts.begin(), texts.end(), [&](const Mark& m) {
    return m.origin.x > 205 && std::abs(m.origin.y - (text->origin.y - 2 * 4.4)) < 1e-9;
  });
  ASSERT_NE(third, texts.end());
  EXPECT_EQ(third->text.substr(third->text.size() - 3), "…");
  EXPECT_EQ(valueBeside(texts, "Largeur"), "60 mm");
  EXPECT_NE(find(texts, first), nullptr);
  EXPECT_NE(find(texts, second), nullptr);
  EXPECT_NEAR(find(texts, "Largeur")->origin.y, text->origin.y - 3 * 4.4, 1e-9);
  // A fixed row keeps one line and shortens its value.
  const std::string material = valueBeside(texts, "Matériau");
  ASSERT_GE(material.size(), 3u);
  EXPECT_EQ(material.substr(material.size() - 3), "…");
  EXPECT_EQ(material.rfind("PLA x", 0), 0u);
}

TEST(TitleBlockTests, TheBottomBlockNamesScaleDateAndGenerator) {
  DrawingInfo info;
  info.material = "PLA";
  info.generator = "Zelto 1.0";
  // Midday, so that the day is the same in every time zone a test machine may use.
  info.date = std::chrono::sys_days{std::chrono::year{2026} / 12 / 13} + std::chrono::hours{12};
  TitleBlockFacts facts;
  facts.scale = 0.5;
  const std::vector<Mark> texts = textsOf(facts, info);
  EXPECT_EQ(valueBeside(texts, "Matériau"), "PLA");
  EXPECT_EQ(valueBeside(texts, "Échelle"), "1:2");
  EXPECT_TRUE(find(texts, "1:2")->bold);
  EXPECT_EQ(valueBeside(texts, "Date"), "13/12/2026");
  const Mark* generator = find(texts, "Dessiné avec Zelto 1.0");
  ASSERT_NE(generator, nullptr);
  EXPECT_DOUBLE_EQ(generator->origin.y, 12.5);
}

}  // namespace titleBlockTests
}  // namespace zelto
