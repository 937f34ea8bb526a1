#include "ZeltoMCP/Protocol/LineSplitter.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {
namespace lineSplitterTests {

using Line = LineSplitter::Line;

std::vector<Line> split(const std::vector<std::string_view>& chunks, std::size_t maximumLength = 1000) {
  LineSplitter splitter(maximumLength);
  std::vector<Line> lines;
  for (const std::string_view chunk : chunks) {
    splitter.append(chunk);
    while (std::optional<Line> line = splitter.next()) lines.push_back(*line);
  }
  while (std::optional<Line> line = splitter.finish()) lines.push_back(*line);
  return lines;
}

Line text(std::string value) { return Line{std::move(value), false}; }
const Line overlong{{}, true};

TEST(LineSplitterTests, CutsAtLineFeedsAndCarriageReturns) {
  const struct {
    std::vector<std::string_view> chunks;
    std::vector<Line> lines;
  } cases[] = {
      {{"a\nb\n"}, {text("a"), text("b")}},
      {{"a\r\nb\r\n"}, {text("a"), text("b")}},
      {{"a\r", "\nb"}, {text("a"), text("b")}},    // CR LF split between two reads
      {{"a\r", "b\r"}, {text("a"), text("b")}},    // bare CR
      {{"a\r\r\n\n\nb"}, {text("a"), text("b")}},  // empty lines dropped
      {{"a\x0B"
        "b\x0C"
        "c\xC2\x85"
        "d\xE2\x80\xA8"
        "e\n"},
       {text("a\x0B"
             "b\x0C"
             "c\xC2\x85"
             "d\xE2\x80\xA8"
             "e")}},
      {{"par", "tial", ""}, {text("partial")}},  // last line without terminator
      {{"\xFF\xFE\n"}, {text("\xFF\xFE")}},      // bytes pass unchanged
      {{}, {}},
      {{"\r\n"}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split(c.chunks), c.lines) << (c.chunks.empty() ? "" : c.chunks.front());
  }
}

TEST(LineSplitterTests, AnOverlongLineKeepsItsFirstBytes) {
  const struct {
    std::vector<std::string_view> chunks;
    std::vector<Line> lines;
  } cases[] = {
      {{"abcdefgh\nok\n"}, {Line{"abc", true}, text("ok")}},
      {{"a", "b", "cdefgh", "ij\r\n", "ok"}, {Line{"abc", true}, text("ok")}},
      {{"abcdef"}, {text("abcdef")}},
      {{"abcdefg"}, {Line{"abc", true}}},
  };
  for (const auto& c : cases) {
    LineSplitter splitter(6, 3);
    std::vector<Line> lines;
    for (const std::string_view chunk : c.chunks) {
      splitter.append(chunk);
      while (std::optional<Line> line = splitter.next()) lines.push_back(*line);
    }
    while (std::optional<Line> line = splitter.finish()) lines.push_back(*line);
    EXPECT_EQ(lines, c.lines) << c.chunks.front();
  }
}

TEST(LineSplitterTests, LinesOverTheLimitAreDroppedToTheirTerminator) {
  const struct {
    std::vector<std::string_view> chunks;
    std::vector<Line> lines;
  } cases[] = {
      {{"abcd\n"}, {text("abcd")}},  // exactly the limit
      {{"abcde\nok\n"}, {overlong, text("ok")}},
      {{"ab", "cd", "ef", "gh\r", "\nok"}, {overlong, text("ok")}},
      {{"abcdefgh"}, {overlong}},  // at the end of the input
      {{"abcdefgh\r", "\r", "abcde"}, {overlong, overlong}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split(c.chunks, 4), c.lines) << c.chunks.front();
  }
}

}  // namespace lineSplitterTests
}  // namespace zelto
