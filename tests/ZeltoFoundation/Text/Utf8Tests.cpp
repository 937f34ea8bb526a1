#include "ZeltoFoundation/Text/Utf8.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace zelto {
namespace utf8Tests {

TEST(Utf8Tests, WellFormedScalarsDecodeAndAdvance) {
  const struct {
    std::string_view text;
    char32_t scalar;
  } cases[] = {
      {"A", U'A'},
      {"\xC3\xA9", U'é'},
      {"\xE2\x82\xAC", U'€'},
      {"\xF0\x9F\x98\x80", U'\U0001F600'},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
  };
  for (const auto& c : cases) {
    std::size_t offset = 0;
    EXPECT_EQ(decodeUtf8Scalar(c.text, offset), std::optional<char32_t>(c.scalar)) << c.text;
    EXPECT_EQ(offset, c.text.size());
  }
}

TEST(Utf8Tests, IllFormedSequencesDecodeToNothingAndStayPut) {
  const std::string_view cases[] = {
      "\x80",              // continuation byte first
      "\xC0\xAF",          // overlong slash
      "\xE0\x80\x8A",      // overlong line feed
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xE2\x82",          // cut short
      "\xC3\x28",          // bad continuation
      "\xFF",
  };
  for (const std::string_view text : cases) {
    std::size_t offset = 0;
    EXPECT_EQ(decodeUtf8Scalar(text, offset), std::nullopt);
    EXPECT_EQ(offset, 0u);
  }
}

TEST(Utf8Tests, LineBreaks) {
  for (const char32_t scalar : {0x0A, 0x0B, 0x0C, 0x0D, 0x85, 0x2028, 0x2029}) EXPECT_TRUE(isLineBreak(scalar));
  for (const char32_t scalar : {0x09, 0x20, 0x84, 0x2027, 0x202A}) EXPECT_FALSE(isLineBreak(scalar));
}

TEST(Utf8Tests, WhiteSpace) {
  for (const char32_t scalar : {0x09, 0x20, 0x0A, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x202F, 0x205F, 0x3000}) {
    EXPECT_TRUE(isWhiteSpace(scalar)) << static_cast<unsigned>(scalar);
  }
  for (const char32_t scalar : {0x08, 0x0E, 0x41, 0x200B, 0xFEFF, 0x2060}) {
    EXPECT_FALSE(isWhiteSpace(scalar)) << static_cast<unsigned>(scalar);
  }
}

TEST(Utf8Tests, IllFormedSequencesBecomeOneReplacementCharacterPerMaximalSubpart) {
  const struct {
    std::string_view bytes;
    std::string_view text;
  } cases[] = {
      {"caf\xC3\xA9", "caf\xC3\xA9"},  // well formed, unchanged
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                         // stray byte
      {"\xE2\x82", "\xEF\xBF\xBD"},  // cut short at the end
      {"\xE2\x82"
       "A",
       "\xEF\xBF\xBD"
       "A"},                                                     // cut short before ASCII
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong: two stray bytes
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate: no valid prefix
      {"\xF0\x9F\x98", "\xEF\xBF\xBD"},                          // three of four bytes
      {"\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(replacingInvalidUtf8(c.bytes), c.text);
  }
}

TEST(Utf8Tests, TrimmingTakesWholeScalarsAndStopsAtIllFormedBytes) {
  const struct {
    std::string text;
    std::string trimmed;
  } cases[] = {
      {" \t a b \n", "a b"},
      {"\xC2\xA0x\xE2\x80\xA9", "x"},             // no-break space, paragraph separator
      {"\xE2\x80\xAF\xFF \xE3\x80\x80", "\xFF"},  // a stray byte is content
      {"\xE2\x80", "\xE2\x80"},                   // a cut space is content too
      {" \r\n ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trimmedScalars(c.text, isWhiteSpace), c.trimmed) << c.text;
  }
}

}  // namespace utf8Tests
}  // namespace zelto
