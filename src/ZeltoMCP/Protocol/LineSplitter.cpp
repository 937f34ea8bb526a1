#include "ZeltoMCP/Protocol/LineSplitter.hpp"

#include <utility>

namespace zelto {

void LineSplitter::append(std::string_view bytes) {
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (bytes[offset] == '\n') {
        ++offset;  // the line feed of a CR LF pair whose CR ended the line already
        continue;
      }
    }
    const std::size_t end = bytes.find_first_of("\r\n", offset);
    const std::string_view piece = bytes.substr(offset, end == std::string_view::npos ? end : end - offset);
    if (!discarding_) {
      if (piece.size() > maximumLength_ - current_.size()) {
        discarding_ = true;
        // Only the prefix is kept; the rest of the memory goes back now, not at the terminator.
        std::string prefix = current_.substr(0, keptPrefix_);
        prefix.append(piece.substr(0, keptPrefix_ - prefix.size()));
        current_.swap(prefix);
        std::string().swap(prefix);
      } else {
        current_.append(piece);
      }
    }
    if (end == std::string_view::npos) {
      return;
    }
    afterCarriageReturn_ = bytes[end] == '\r';
    endLine();
    offset = end + 1;
  }
}

void LineSplitter::endLine() {
  if (discarding_) {
    ready_.push_back(Line{std::move(current_), true});
  } else if (!current_.empty()) {
    ready_.push_back(Line{std::move(current_), false});
  }
  current_.clear();
  discarding_ = false;
}

std::optional<LineSplitter::Line> LineSplitter::next() {
  if (ready_.empty()) {
    return std::nullopt;
  }
  Line line = std::move(ready_.front());
  ready_.pop_front();
  return line;
}

std::optional<LineSplitter::Line> LineSplitter::finish() {
  if (ready_.empty()) {
    endLine();
    afterCarriageReturn_ = false;
  }
  return next();
}

}  // namespace zelto
