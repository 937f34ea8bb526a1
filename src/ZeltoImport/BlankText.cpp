#include "ZeltoImport/BlankText.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "ZeltoFoundation/Text/Utf8.hpp"

namespace zelto {

bool isBlank(char32_t c) {
  return c == U'\t' || c == U' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

namespace {

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
bool isAsciiBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view trimmedBlanks(std::string_view text) {
  // ASCII blanks are single scalars wherever they stand; only other ends need decoding.
  while (!text.empty() && isAsciiBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isAsciiBlank(text.back())) {
    text.remove_suffix(1);
  }
  if (text.empty() || (isAscii(text.front()) && isAscii(text.back()))) {
    return text;
  }
  return trimmedScalars(text, isBlank);
}

}  // namespace zelto
