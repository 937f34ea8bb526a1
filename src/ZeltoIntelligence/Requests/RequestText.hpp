#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// `text` without the white space and line breaks (Unicode's) at both ends.
std::string trimmedWhiteSpace(std::string_view text);

// The request as every reading sees it: lowercased by the locale-independent Unicode mapping, then
// every comma turned into a point (so "12,5" reads 12.5). Nothing else changes.
std::string normalizedRequest(std::string_view request);

// A text prepared for substring searches that treat canonically equivalent sequences as equal: it
// is kept composed (NFC) and the searched words are composed already (the word tables are
// written that way). A hit whose last character is followed by a combining mark is part of
// another character and does not count.
class SearchText {
 public:
  explicit SearchText(std::string_view text);

  const std::string& text() const noexcept { return composed_; }

  // The byte offset of the first counting occurrence of `word`, or nothing.
  std::optional<std::size_t> firstOccurrence(std::string_view word) const;
  bool contains(std::string_view word) const { return firstOccurrence(word).has_value(); }
  // The first word of `words`, in list order, that occurs.
  std::optional<std::string_view> firstContained(const std::vector<std::string_view>& words) const;
  bool containsAny(const std::vector<std::string_view>& words) const { return firstContained(words).has_value(); }

  // Whether one of the three words before `offset` is a negation: a word equal to one of
  // `markers` once punctuation is stripped from its ends, or two neighbouring words equal to a
  // two-word marker ("pas de").
  bool negatedAt(std::size_t offset, const std::vector<std::string_view>& markers) const;

 private:
  std::string composed_;
};

// The number that the whole of `text` writes in decimal digits with an optional fraction after a
// point; nothing for any other text, and for one too large to hold.
std::optional<double> decimalNumber(std::string_view text);

// The signed 64-bit integer that the whole of `text` writes in base 10 with an optional sign;
// nothing when it does not fit.
std::optional<std::int64_t> decimalInteger(std::string_view text);

}  // namespace zelto
