#include "ZeltoIntelligence/Requests/RequestText.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "ZeltoFoundation/Text/CanonicalEquivalence.hpp"
#include "ZeltoFoundation/Text/Utf8.hpp"

namespace zelto {

namespace {

bool followedByCombiningMark(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) {
    return false;
  }
  const std::optional<char32_t> scalar = decodeUtf8Scalar(text, offset);
  return scalar && (U_GET_GC_MASK(static_cast<UChar32>(*scalar)) & U_GC_M_MASK) != 0;
}

std::vector<std::string_view> lastWords(std::string_view text, std::size_t count) {
  std::vector<std::string_view> words;
  std::size_t end = text.size();
  while (words.size() < count && end > 0) {
    const std::size_t space = text.rfind(' ', end - 1);
    const std::size_t start = space == std::string_view::npos ? 0 : space + 1;
    if (start < end) {
      words.push_back(text.substr(start, end - start));
    }
    if (space == std::string_view::npos) {
      break;
    }
    end = space;
  }
  std::reverse(words.begin(), words.end());
  return words;
}

bool isPunctuation(std::string_view text, std::size_t offset, std::size_t& next) {
  next = offset;
  const std::optional<char32_t> scalar = decodeUtf8Scalar(text, next);
  if (!scalar) {
    next = offset + 1;
    return false;
  }
  return u_ispunct(static_cast<UChar32>(*scalar)) != 0;
}

// The word without the punctuation at its ends ("(sans" and "sans," both give "sans").
std::string_view strippedWord(std::string_view word) {
  std::size_t start = 0;
  std::size_t next = 0;
  while (start < word.size() && isPunctuation(word, start, next)) {
    start = next;
  }
  std::size_t end = word.size();
  while (end > start) {
    // Step back to the first byte of the last scalar.
    std::size_t last = end - 1;
    while (last > start && (static_cast<unsigned char>(word[last]) & 0xC0) == 0x80) {
      --last;
    }
    if (!isPunctuation(word, last, next) || next != end) {
      break;
    }
    end = last;
  }
  return word.substr(start, end - start);
}

}  // namespace

std::string normalizedRequest(std::string_view request) {
  // ICU counts UTF-8 lengths in 32 bits; a longer request is read from its first part.
  const std::size_t length = std::min<std::size_t>(request.size(), std::numeric_limits<int32_t>::max() / 4);
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(request.data(), static_cast<int32_t>(length)));
  text.toLower(icu::Locale::getRoot());
  std::string lowered;
  text.toUTF8String(lowered);
  std::replace(lowered.begin(), lowered.end(), ',', '.');
  return lowered;
}

SearchText::SearchText(std::string_view text) : composed_(canonicalComposition(text)) {}

std::optional<std::size_t> SearchText::firstOccurrence(std::string_view word) const {
  if (word.empty()) {
    return std::nullopt;
  }
  std::size_t from = 0;
  while (from <= composed_.size()) {
    const std::size_t hit = composed_.find(word, from);
    if (hit == std::string::npos) {
      return std::nullopt;
    }
    if (!followedByCombiningMark(composed_, hit + word.size())) {
      return hit;
    }
    from = hit + 1;
  }
  return std::nullopt;
}

std::optional<std::string_view> SearchText::firstContained(const std::vector<std::string_view>& words) const {
  for (const std::string_view word : words) {
    if (contains(word)) {
      return word;
    }
  }
  return std::nullopt;
}

bool SearchText::negatedAt(std::size_t offset, const std::vector<std::string_view>& markers) const {
  const std::vector<std::string_view> words = lastWords(std::string_view(composed_).substr(0, offset), 3);
  std::vector<std::string_view> stripped;
  for (const std::string_view word : words) {
    stripped.push_back(strippedWord(word));
  }
  for (const std::string_view marker : markers) {
    const std::size_t space = marker.find(' ');
    if (space == std::string_view::npos) {
      if (std::find(stripped.begin(), stripped.end(), marker) != stripped.end()) {
        return true;
      }
      continue;
    }
    const std::string_view first = marker.substr(0, space);
    const std::string_view second = marker.substr(space + 1);
    for (std::size_t i = 0; i + 1 < stripped.size(); ++i) {
      if (stripped[i] == first && stripped[i + 1] == second) {
        return true;
      }
    }
  }
  return false;
}

std::optional<double> decimalNumber(std::string_view text) {
  // Digits, then optionally a point and more digits: nothing else reads, so "1e5", "inf" and
  // digits of other scripts give no number.
  const std::size_t point = text.find('.');
  const auto allDigits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!allDigits(text.substr(0, point)) || (point != std::string_view::npos && !allDigits(text.substr(point + 1)))) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> decimalInteger(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') {
      return std::nullopt;
    }
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::string trimmedWhiteSpace(std::string_view text) { return std::string(trimmedScalars(text, isWhiteSpace)); }

}  // namespace zelto
