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

// Scalar by scalar, for text that begins or ends with a byte beyond ASCII.
std::string_view trimmedScalars(std::string_view text) {
  std::size_t first = text.size();
  std::size_t last = 0;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t begin = offset;
    const std::optional<char32_t> scalar = decodeUtf8Scalar(text, offset);
    if (!scalar) {
      offset = begin + 1;  // an ill-formed byte is content, not a blank
    }
    if (!scalar || !isBlank(*scalar)) {
      first = std::min(first, begin);
      last = offset;
    }
  }
  return first < last ? text.substr(first, last - first) : std::string_view();
}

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
  return trimmedScalars(text);
}

}  // namespace zelto
