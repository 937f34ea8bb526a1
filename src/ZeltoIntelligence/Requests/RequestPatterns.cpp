#include "ZeltoIntelligence/Requests/RequestPatterns.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ZeltoIntelligence/Requests/RequestText.hpp"

namespace zelto::requestPatterns {

const TextPattern& grid() {
  static const TextPattern pattern(
      R"((\d+(?:\.\d+)?)(?:\s+(?:cases?|unités?|units?|u))?\s*(?:x|×|\*|par|by|sur|per|mal|por)\s*(\d+(?:\.\d+)?)(?:(?:\s+(?:cases?|unités?|units?|u))?\s*(?:x|×|\*|par|by|sur|per|mal|por)\s*(\d+(?:\.\d+)?))?)");
  return pattern;
}

const TextPattern& gridWithUnit() {
  static const TextPattern pattern(
      R"(\d+(?:\.\d+)?(?:\s+(?:cases?|unités?|units?|u))?\s*(?:x|×|\*|par|by|sur|per|mal|por)\s*\d+(?:\.\d+)?(?:(?:\s+(?:cases?|unités?|units?|u))?\s*(?:x|×|\*|par|by|sur|per|mal|por)\s*\d+(?:\.\d+)?)?\s*(?:mm|cm|in|"|millim))");
  return pattern;
}

const TextPattern& metricSize() {
  static const TextPattern pattern(R"((?<![a-z0-9])m\s?(\d(?:\.5)?)(?![0-9]))");
  return pattern;
}

const TextPattern& length() {
  static const TextPattern pattern(R"(\d+(?:\.\d+)?\s*(?:mm|cm|in|inch|inches|"|millim[eè]tres?)\b)");
  return pattern;
}

const TextPattern& number() {
  static const TextPattern pattern(R"(\d+(?:\.\d+)?)");
  return pattern;
}

const TextPattern& freeNumber() {
  static const TextPattern pattern(R"((?<![a-z])\d+(?:\.\d+)?)");
  return pattern;
}

const TextPattern& diameterNumberFirst() {
  static const TextPattern pattern(R"((\d+(?:\.\d+)?)\s*mm\s+(?:de\s+|in\s+)?(?:diam|wide|across|large))");
  return pattern;
}

const TextPattern& diameterWordFirst() {
  static const TextPattern pattern(R"((?:diamètre|diameter|ø)\s*(?:de\s+|of\s+)?(\d+(?:\.\d+)?))");
  return pattern;
}

const TextPattern& integer() {
  static const TextPattern pattern(R"(\d+)");
  return pattern;
}

const TextPattern& gearModule() {
  static const TextPattern pattern(R"(module\s*(\d+(?:\.\d+)?))");
  return pattern;
}

const TextPattern& scaleNumber() {
  static const TextPattern pattern(R"(\d+(?:\.5)?)");
  return pattern;
}

const TextPattern& scaleAfterWord() {
  static const TextPattern pattern(
      R"((?:échelle|scale|scala|escala|maßstab|massstab|倍率|缩放)\s*(?:de\s+|of\s+|di\s+)?[×x]?\s*(\d+(?:\.5)?)(?![\d.]))");
  return pattern;
}

const TextPattern& scaleAfterSign() {
  static const TextPattern pattern(R"((?<![\p{L}\d.])[×x]\s?(\d+(?:\.5)?)(?![\d.]|\s*[×x]))");
  return pattern;
}

const TextPattern& scaleBeforeWord() {
  static const TextPattern pattern(R"((\d+(?:\.5)?)\s*(?:fois|times|volte|veces|mal|倍))");
  return pattern;
}

const TextPattern& countedWord(std::string_view word) {
  // The words come from fixed tables, so the cache stays small. Entries are never removed, and a
  // pattern's address stays valid while others are added.
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<const TextPattern>, std::less<>> cache;
  const std::lock_guard lock(mutex);
  const auto found = cache.find(word);
  if (found != cache.end()) {
    return *found->second;
  }
  auto pattern = std::make_unique<const TextPattern>(R"((\d+)\s*(?:[a-zé]+\s+)?)" + TextPattern::escaped(word));
  return *cache.emplace(std::string(word), std::move(pattern)).first->second;
}

std::optional<std::int64_t> countBefore(std::string_view word, std::string_view text) {
  // The pattern ends with the word itself: without it there is no match, and no search that a
  // long run of digits would make backtrack.
  if (text.find(word) == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<PatternMatch> match = countedWord(word).firstMatch(text);
  if (!match) {
    return std::nullopt;
  }
  const std::optional<PatternMatch> digits = integer().firstMatch(match->text);
  return digits ? decimalInteger(digits->text) : std::nullopt;
}

}  // namespace zelto::requestPatterns
