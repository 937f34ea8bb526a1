#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include "ZeltoFoundation/Text/NumberText.hpp"

namespace zelto {

namespace localizedNumberDetail {

struct FormatterKey {
  std::string locale;
  int minimum = 0;
  int maximum = 0;
  bool groupsDigits = true;
  bool roundsHalvesAwayFromZero = false;

  bool operator==(const FormatterKey&) const = default;
};

// Setting up an ICU formatter costs far more than formatting with it, and panels format dozens of
// values at once; a formatter is immutable, so each thread keeps the few it has made. The cache
// is bounded: callers choose the locale, and any number of distinct keys must not grow memory.
const icu::number::LocalizedNumberFormatter& formatter(const icu::Locale& locale, int minimum, int maximum,
                                                       DecimalTextOptions options) {
  constexpr std::size_t capacity = 16;
  thread_local std::vector<std::pair<FormatterKey, icu::number::LocalizedNumberFormatter>> cache;
  FormatterKey key{locale.getName(), minimum, maximum, options.groupsDigits, options.roundsHalvesAwayFromZero};
  for (const auto& [known, made] : cache) {
    if (known == key) return made;
  }
  if (cache.size() >= capacity) cache.clear();
  cache.emplace_back(std::move(key),
                     icu::number::NumberFormatter::withLocale(locale)
                         .precision(icu::number::Precision::minMaxFraction(minimum, maximum))
                         .grouping(options.groupsDigits ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF)
                         .roundingMode(options.roundsHalvesAwayFromZero ? UNUM_ROUND_HALFUP : UNUM_ROUND_HALFEVEN));
  return cache.back().second;
}

}  // namespace localizedNumberDetail

std::string localizedDecimalText(double value, int maximumFractionDigits, std::string_view localeIdentifier,
                                 DecimalTextOptions options) {
  // ICU refuses counts beyond its own limit; a double has no more than 15 meaningful digits anyway.
  constexpr int digitLimit = 15;
  const int maximum = std::clamp(maximumFractionDigits, 0, digitLimit);
  const int minimum = std::clamp(options.minimumFractionDigits, 0, maximum);
  const icu::Locale locale =
      localeIdentifier.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(localeIdentifier).c_str());
  UErrorCode status = U_ZERO_ERROR;
  const icu::number::FormattedNumber formatted =
      localizedNumberDetail::formatter(locale, minimum, maximum, options).formatDouble(value, status);
  const icu::UnicodeString text = formatted.toString(status);
  if (U_FAILURE(status)) {
    // ICU without usable data for the locale: the plain form still tells the user the number.
    return numberText(value);
  }
  std::string result;
  text.toUTF8String(result);
  return result;
}

}  // namespace zelto
