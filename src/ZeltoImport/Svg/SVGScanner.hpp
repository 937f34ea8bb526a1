#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zelto {

// A cursor over the UTF-8 bytes of one SVG attribute value (path data, transform lists, point
// lists, view boxes, lengths). Separators are tab, line feed, form feed, carriage return, space and
// comma; a vertical tab is not one. The viewed text must outlive the scanner.
class SVGScanner {
 public:
  explicit SVGScanner(std::string_view bytes) : bytes_(bytes) {}

  // Index of the next unread byte; never past the end.
  std::size_t position() const noexcept { return position_; }
  bool atEnd() const noexcept { return position_ >= bytes_.size(); }
  // The next unread byte, if any, without taking it.
  std::optional<char> peek() const noexcept;
  // Takes one byte (nothing at the end).
  void advance() noexcept;

  void skipSeparators() noexcept;
  // Skips ASCII digits; returns how many.
  std::size_t skipDigits() noexcept;
  // Skips separators, then tells whether a number may start here: a digit, "+", "-" or ".".
  bool atNumber() noexcept;
  // A number in SVG syntax, read in the C locale: optional sign, digits with an optional fraction,
  // an optional exponent. Numbers need no separator where the syntax tells them apart ("1.5.5" is
  // 1.5 then 0.5). Throws ProfileImportError malformed without a line when no digit is found or the
  // value is not a finite double; an "e" without exponent digits is left unread.
  double readNumber();
  // A flag: exactly one byte "0" or "1" after separators, so "11" is two flags. Throws
  // ProfileImportError malformed without a line otherwise.
  bool readFlag();
  // A path command letter after separators; nothing at the end or before any other byte, which is
  // then left unread.
  std::optional<char> readCommand() noexcept;

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace zelto
