#include "ZeltoFoundation/Text/Utf8.hpp"

#include <algorithm>

namespace zelto {

std::optional<char32_t> decodeUtf8Scalar(std::string_view text, std::size_t& offset) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(offset);
  std::size_t length = 0;
  char32_t scalar = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    ++offset;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, scalar = lead & 0x1Fu, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, scalar = lead & 0x0Fu, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, scalar = lead & 0x07u, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - offset < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(offset + i);
    if ((next & 0xC0u) != 0x80u) return std::nullopt;
    scalar = (scalar << 6) | (next & 0x3Fu);
  }
  if (scalar < smallest || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) return std::nullopt;
  offset += length;
  return scalar;
}

bool isLineBreak(char32_t scalar) {
  return scalar == 0x0A || scalar == 0x0B || scalar == 0x0C || scalar == 0x0D || scalar == 0x85 || scalar == 0x2028 ||
         scalar == 0x2029;
}

bool isWhiteSpace(char32_t scalar) {
  return scalar == 0x09 || scalar == 0x20 || isLineBreak(scalar) || scalar == 0xA0 || scalar == 0x1680 ||
         (scalar >= 0x2000 && scalar <= 0x200A) || scalar == 0x202F || scalar == 0x205F || scalar == 0x3000;
}

namespace {

// How many bytes of an ill-formed sequence starting at `offset` form its maximal subpart: the lead
// byte and the continuation bytes that could still have led to a scalar.
std::size_t maximalSubpartLength(std::string_view text, std::size_t offset) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(offset);
  std::size_t length = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    secondLow = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    secondHigh = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    secondLow = lead == 0xF0 ? 0x90 : 0x80;
    secondHigh = lead == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
  } else {
    return 1;
  }
  std::size_t taken = 1;
  while (taken < length && offset + taken < text.size()) {
    const unsigned char next = byte(offset + taken);
    const bool fits = taken == 1 ? next >= secondLow && next <= secondHigh : (next & 0xC0u) == 0x80u;
    if (!fits) break;
    ++taken;
  }
  return taken;
}

}  // namespace

std::string replacingInvalidUtf8(std::string_view bytes) {
  std::string result;
  result.reserve(bytes.size());
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    const std::size_t start = offset;
    if (decodeUtf8Scalar(bytes, offset)) {
      result.append(bytes.substr(start, offset - start));
    } else {
      result += "\xEF\xBF\xBD";
      offset += maximalSubpartLength(bytes, offset);
    }
  }
  return result;
}

std::string_view trimmedScalars(std::string_view text, bool (*isTrimmed)(char32_t)) {
  std::size_t first = text.size();
  std::size_t last = 0;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t begin = offset;
    const std::optional<char32_t> scalar = decodeUtf8Scalar(text, offset);
    if (!scalar) {
      offset = begin + 1;
    }
    if (!scalar || !isTrimmed(*scalar)) {
      first = std::min(first, begin);
      last = offset;
    }
  }
  return first < last ? text.substr(first, last - first) : std::string_view();
}

}  // namespace zelto
