#include "ZeltoExport/Meshes/XmlEscaping.hpp"

#include <optional>

#include "ZeltoFoundation/Text/Utf8.hpp"

namespace zelto {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

bool allowedInXml(char32_t scalar) {
  if (scalar < 0x20) return scalar == 0x09 || scalar == 0x0A || scalar == 0x0D;
  return scalar != 0xFFFE && scalar != 0xFFFF;
}

}  // namespace

void appendXmlEscaped(std::string& out, std::string_view text, XmlPlace place) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t start = offset;
    const std::optional<char32_t> scalar = decodeUtf8Scalar(text, offset);
    if (!scalar) {
      out += replacementCharacter;
      ++offset;
      continue;
    }
    switch (*scalar) {
      case '&':
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      case '\t':
      case '\n':
      case '\r':
        if (place == XmlPlace::attribute) {
          out += "&#" + std::to_string(static_cast<int>(*scalar)) + ";";
          continue;
        }
        break;
      default:
        break;
    }
    if (allowedInXml(*scalar)) {
      out.append(text.substr(start, offset - start));
    } else {
      out += replacementCharacter;
    }
  }
}

}  // namespace zelto
