#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zelto {

// Cuts a byte stream into lines as it arrives. A line feed, a carriage return, or a carriage
// return followed by a line feed ends a line, also when the pair is split between two reads; the
// terminator is not part of the line and empty lines are dropped. Other Unicode line breaks do not
// end a line. Bytes pass unchanged (UTF-8 is checked by whoever reads the line).
//
// Memory stays bounded: a line longer than `maximumLength` bytes is not kept but dropped up to its
// terminator and reported as overlong, with only its first `keptPrefix` bytes (where a request
// names its id).
class LineSplitter {
 public:
  struct Line {
    std::string text;       // the first bytes only of an overlong line
    bool overlong = false;  // the line passed the maximum length and was dropped

    friend bool operator==(const Line&, const Line&) = default;
  };

  explicit LineSplitter(std::size_t maximumLength, std::size_t keptPrefix = 0)
      : maximumLength_(maximumLength), keptPrefix_(std::min(keptPrefix, maximumLength)) {}

  // Takes the next bytes of the stream; the lines they complete wait for `next()` in order.
  void append(std::string_view bytes);

  // The oldest complete line not yet taken, or nothing.
  std::optional<Line> next();

  // At the end of the stream: the last line when it had no terminator, or nothing. Lines still
  // waiting for `next()` come first.
  std::optional<Line> finish();

 private:
  void endLine();

  std::size_t maximumLength_;
  std::size_t keptPrefix_;
  std::string current_;
  bool discarding_ = false;
  bool afterCarriageReturn_ = false;
  std::deque<Line> ready_;
};

}  // namespace zelto
