#include "ZeltoIntelligence/Requests/RequestText.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ZeltoIntelligence/Requests/TextPattern.hpp"

namespace zelto {
namespace requestTextTests {

TEST(RequestTextTests, Normalisation) {
  EXPECT_EQ(normalizedRequest("Boîte 12,5 CM, ÉTIQUETTE"), "boîte 12.5 cm. étiquette");
  // Locale-independent mapping: the capital dotted I lowercases the same everywhere.
  EXPECT_EQ(normalizedRequest("İ"), "i\u0307");
  EXPECT_EQ(normalizedRequest("DÜBEL\nGROẞ"), "dübel\ngroß");
  // Bytes that are not UTF-8 read as replacement characters.
  EXPECT_EQ(normalizedRequest("A\xFF,B"), "a\uFFFD.b");
}

TEST(RequestTextTests, SubstringsCompareCanonicallyAndNotInsideCharacters) {
  const SearchText decomposed("poigne\u0301e");
  EXPECT_EQ(decomposed.firstOccurrence("poignée"), 0U);
  // "e" followed by a combining accent is another letter.
  const SearchText accented("cafe\u0301 cafe");
  EXPECT_EQ(accented.firstOccurrence("cafe"), 6U);
  EXPECT_FALSE(SearchText("cafe\u0301").contains("cafe"));
  EXPECT_EQ(accented.firstContained({"thé", "café", "cafe"}), "café");
  EXPECT_FALSE(SearchText("").contains(""));
}

TEST(RequestTextTests, NegationsAreWholeWordsAmongTheThreeBefore) {
  const std::vector<std::string_view> markers{"sans", "pas de"};
  const struct {
    const char* text;
    bool negated;
  } cases[] = {
      {"sans aimant", true},        {"bac (sans) aimant", true}, {"pas de aimant", true}, {"pas un aimant", false},
      {"sans a b c aimant", false}, {"sanstitre aimant", false}, {"aimant", false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    const SearchText text(testCase.text);
    EXPECT_EQ(text.negatedAt(*text.firstOccurrence("aimant"), markers), testCase.negated);
  }
}

TEST(RequestTextTests, NumbersReadOnlyWhenTheWholeTextIsOne) {
  EXPECT_EQ(decimalNumber("12.5"), 12.5);
  EXPECT_EQ(decimalNumber("007"), 7.0);
  for (const char* text : {"", " 1", "1 ", "1.", ".5", "1e5", "inf", "nan", "-1", "１２", "1.2.3"}) {
    EXPECT_EQ(decimalNumber(text), std::nullopt) << text;
  }
  EXPECT_EQ(decimalNumber(std::string(400, '9')), std::nullopt);
  EXPECT_EQ(decimalInteger("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(decimalInteger("-12"), -12);
  EXPECT_EQ(decimalInteger("+12"), 12);
  for (const char* text : {"", "9223372036854775808", "1.5", "+-1", "12a"}) {
    EXPECT_EQ(decimalInteger(text), std::nullopt) << text;
  }
}

TEST(RequestTextTests, Patterns) {
  const TextPattern pattern(R"((\d+)(?:-(\d+))?)");
  const std::vector<PatternMatch> matches = pattern.matches("a 12-4 b 7");
  ASSERT_EQ(matches.size(), 2U);
  EXPECT_EQ(matches[0].text, "12-4");
  EXPECT_EQ(matches[0].groups, (std::vector<std::optional<std::string>>{"12", "4"}));
  EXPECT_EQ(matches[1].groups, (std::vector<std::optional<std::string>>{"7", std::nullopt}));
  EXPECT_FALSE(TextPattern("(unclosed").matchesSomewhere("(unclosed"));
  EXPECT_TRUE(TextPattern(TextPattern::escaped("a.b*(c)")).matchesSomewhere("xa.b*(c)"));
  EXPECT_FALSE(TextPattern(TextPattern::escaped("a.b")).matchesSomewhere("axb"));
}

// A search that backtracks too long counts as no match instead of running on.
TEST(RequestTextTests, ABacktrackingSearchStopsAsNoMatch) {
  const TextPattern pattern(R"((\d+)+x)");
  EXPECT_TRUE(pattern.matchesSomewhere("12x"));
  EXPECT_FALSE(pattern.matchesSomewhere(std::string(60, '1') + "y"));
}

}  // namespace requestTextTests
}  // namespace zelto
