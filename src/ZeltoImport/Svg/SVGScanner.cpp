#include "ZeltoImport/Svg/SVGScanner.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "ZeltoImport/ProfileImportError.hpp"

namespace zelto {

namespace {

bool isSeparator(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == ','; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<char> SVGScanner::peek() const noexcept {
  if (atEnd()) {
    return std::nullopt;
  }
  return bytes_[position_];
}

void SVGScanner::advance() noexcept {
  if (!atEnd()) {
    ++position_;
  }
}

void SVGScanner::skipSeparators() noexcept {
  while (!atEnd() && isSeparator(bytes_[position_])) {
    ++position_;
  }
}

std::size_t SVGScanner::skipDigits() noexcept {
  const std::size_t start = position_;
  while (!atEnd() && isDigit(bytes_[position_])) {
    ++position_;
  }
  return position_ - start;
}

bool SVGScanner::atNumber() noexcept {
  skipSeparators();
  const std::optional<char> next = peek();
  return next && (isDigit(*next) || *next == '+' || *next == '-' || *next == '.');
}

double SVGScanner::readNumber() {
  skipSeparators();
  const std::size_t start = position_;
  if (peek() == '+' || peek() == '-') {
    advance();
  }
  std::size_t digits = skipDigits();
  if (peek() == '.') {
    advance();
    digits += skipDigits();
  }
  if (digits == 0) {
    throw ProfileImportError::malformed(std::nullopt);
  }
  if (peek() == 'e' || peek() == 'E') {
    const std::size_t exponent = position_;
    advance();
    if (peek() == '+' || peek() == '-') {
      advance();
    }
    if (skipDigits() == 0) {
      position_ = exponent;
    }
  }
  // from_chars reads no leading "+"; it is locale-free, unlike strtod.
  const std::size_t first = bytes_[start] == '+' ? start + 1 : start;
  const char* begin = bytes_.data() + first;
  const char* end = bytes_.data() + position_;
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(begin, end, value);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
    throw ProfileImportError::malformed(std::nullopt);
  }
  return value;
}

bool SVGScanner::readFlag() {
  skipSeparators();
  const std::optional<char> next = peek();
  if (next != '0' && next != '1') {
    throw ProfileImportError::malformed(std::nullopt);
  }
  advance();
  return next == '1';
}

std::optional<char> SVGScanner::readCommand() noexcept {
  skipSeparators();
  const std::optional<char> next = peek();
  constexpr std::string_view commands = "MmZzLlHhVvCcSsQqTtAa";
  if (!next || commands.find(*next) == std::string_view::npos) {
    return std::nullopt;
  }
  advance();
  return next;
}

}  // namespace zelto
