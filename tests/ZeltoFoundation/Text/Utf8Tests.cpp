#include "ZeltoFoundation/Text/Utf8.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace zelto {
namespace {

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

}  // namespace
}  // namespace zelto
