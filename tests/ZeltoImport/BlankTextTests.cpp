#include "ZeltoImport/BlankText.hpp"

#include <gtest/gtest.h>

namespace zelto {
namespace blankTextTests {

TEST(BlankTextTests, TrimsTabsAndSpaceSeparatorsButNotLineBreaks) {
  struct Case {
    std::string_view text;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"  a b\t", "a b"}, {"\u3000a\u2003", "a"}, {"\t\u00A0 a \u202F", "a"},     {"\u00E9 ", "\u00E9"},
      {"\na\r", "\na\r"}, {"\v", "\v"},           {" \xE3 a\x80 ", "\xE3 a\x80"}, {" \u2000 \t", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimmedBlanks(c.text), c.trimmed) << c.text;
  }
  EXPECT_TRUE(isBlank(U'\u205F'));
  EXPECT_FALSE(isBlank(U'\u200B'));
  EXPECT_FALSE(isBlank(U'\n'));
}

}  // namespace blankTextTests
}  // namespace zelto
