#include "ZeltoIntelligence/Requests/TextPattern.hpp"

#include <unicode/regex.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <limits>

namespace zelto {

namespace {

// ICU's steps are roughly milliseconds of work; a normal request needs a tiny fraction of this for
// every pattern, while a wall of digits makes some patterns backtrack quadratically.
constexpr int32_t searchStepLimit = 30;

// ICU counts UTF-8 lengths in 32 bits; longer texts are searched over their first part.
icu::UnicodeString unicodeText(std::string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), std::numeric_limits<int32_t>::max() / 4);
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(length)));
}

std::string utf8(const icu::UnicodeString& text) {
  std::string result;
  text.toUTF8String(result);
  return result;
}

}  // namespace

struct TextPattern::Compiled {
  std::unique_ptr<icu::RegexPattern> pattern;
};

TextPattern::TextPattern(std::string_view pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(unicodeText(pattern), 0, parseError, status));
  if (U_SUCCESS(status) && compiled) {
    compiled_ = std::make_unique<const Compiled>(Compiled{std::move(compiled)});
  }
}

TextPattern::~TextPattern() = default;
TextPattern::TextPattern(TextPattern&&) noexcept = default;
TextPattern& TextPattern::operator=(TextPattern&&) noexcept = default;

std::vector<PatternMatch> TextPattern::matches(std::string_view text, std::size_t limit) const {
  std::vector<PatternMatch> found;
  if (!compiled_ || limit == 0) {
    return found;
  }
  const icu::UnicodeString input = unicodeText(text);
  UErrorCode status = U_ZERO_ERROR;
  // A matcher keeps search state, so each search has its own over the shared compiled pattern.
  std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
  if (U_FAILURE(status) || !matcher) {
    return found;
  }
  matcher->setTimeLimit(searchStepLimit, status);
  const int32_t groupCount = matcher->groupCount();
  while (found.size() < limit && U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status)) {
    PatternMatch match{utf8(matcher->group(status)), {}};
    for (int32_t group = 1; group <= groupCount && U_SUCCESS(status); ++group) {
      if (matcher->start(group, status) < 0) {
        match.groups.emplace_back(std::nullopt);
      } else {
        match.groups.emplace_back(utf8(matcher->group(group, status)));
      }
    }
    if (U_FAILURE(status)) {
      break;
    }
    found.push_back(std::move(match));
  }
  return found;
}

std::optional<PatternMatch> TextPattern::firstMatch(std::string_view text) const {
  std::vector<PatternMatch> found = matches(text, 1);
  if (found.empty()) {
    return std::nullopt;
  }
  return std::move(found.front());
}

std::string TextPattern::escaped(std::string_view word) {
  std::string result;
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= 'A' && byte <= 'Z') || byte == ' ';
    if (!plain) {
      result += '\\';
    }
    result += c;
  }
  return result;
}

}  // namespace zelto
