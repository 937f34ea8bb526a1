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

std::string_view trimmedBlanks(std::string_view text) {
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

}  // namespace zelto
