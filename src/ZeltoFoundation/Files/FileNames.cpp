#include "ZeltoFoundation/Files/FileNames.hpp"

#include <optional>

#include "ZeltoFoundation/Text/Utf8.hpp"

namespace zelto {

namespace {

bool isBidirectionalControl(char32_t scalar) {
  return scalar == U'\u061C' || scalar == U'\u200E' || scalar == U'\u200F' ||
         (scalar >= U'\u202A' && scalar <= U'\u202E') || (scalar >= U'\u2066' && scalar <= U'\u2069');
}

bool isReplaced(char32_t scalar, bool (*alsoReplaced)(char32_t)) {
  const bool control = scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F);
  return control || scalar == U'/' || scalar == U'\u2028' || scalar == U'\u2029' || isBidirectionalControl(scalar) ||
         (alsoReplaced != nullptr && alsoReplaced(scalar));
}

// The invisible format characters that are not bidirectional controls: the byte order mark, the
// zero-width space and joiners, the word joiner and invisible operators, the soft hyphen, the
// Mongolian vowel separator, the deprecated format characters, the interlinear annotation marks,
// the shorthand format controls, the musical symbol format characters and the tags. Nothing in a
// name shows them, so they only make two names that look alike differ, or hide what a name starts
// with.
bool isInvisibleFormat(char32_t scalar) {
  return scalar == U'\u00AD' || scalar == U'\u180E' || (scalar >= U'\u200B' && scalar <= U'\u200D') ||
         (scalar >= U'\u2060' && scalar <= U'\u2064') || (scalar >= U'\u206A' && scalar <= U'\u206F') ||
         scalar == U'\uFEFF' || (scalar >= U'\uFFF9' && scalar <= U'\uFFFB') ||
         (scalar >= U'\U0001BCA0' && scalar <= U'\U0001BCA3') || (scalar >= U'\U0001D173' && scalar <= U'\U0001D17A') ||
         scalar == U'\U000E0001' || (scalar >= U'\U000E0020' && scalar <= U'\U000E007F');
}

bool isLeadingJunk(char32_t scalar) { return scalar == U'.' || scalar == U'-' || isWhiteSpace(scalar); }

}  // namespace

std::string_view cutOnCharacterBoundary(std::string_view text, std::size_t maximumBytes) {
  if (text.size() <= maximumBytes) return text;
  std::size_t end = maximumBytes;
  // Continuation bytes are 10xxxxxx: back off to the first byte of the character cut.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string fileNameStem(std::string_view title, std::size_t maximumBytes, bool (*alsoReplaced)(char32_t)) {
  const std::string text = replacingInvalidUtf8(title);
  std::string stem;
  stem.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t begin = offset;
    const std::optional<char32_t> scalar = decodeUtf8Scalar(text, offset);
    if (!scalar) {
      offset = begin + 1;  // not reached: the text was made well formed above
      continue;
    }
    if (isInvisibleFormat(*scalar)) continue;
    if (stem.empty() && (isReplaced(*scalar, alsoReplaced) || isLeadingJunk(*scalar))) continue;
    if (isReplaced(*scalar, alsoReplaced)) {
      stem += '-';
    } else {
      stem.append(text, begin, offset - begin);
    }
  }
  stem.resize(cutOnCharacterBoundary(stem, maximumBytes).size());
  return std::string(trimmedScalars(stem, isWhiteSpace));
}

std::string partFileStem(std::string_view title, std::size_t maximumBytes, bool (*alsoReplaced)(char32_t)) {
  std::string stem = fileNameStem(title, maximumBytes, alsoReplaced);
  return stem.empty() ? std::string(untitledPartFileStem) : stem;
}

}  // namespace zelto
