#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include "ZeltoFoundation/Text/NumberText.hpp"

namespace zelto {

namespace {

std::string localeText(double value, int minimumFractionDigits, int maximumFractionDigits,
                       std::string_view localeIdentifier) {
  const icu::Locale locale =
      localeIdentifier.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(localeIdentifier).c_str());
  UErrorCode status = U_ZERO_ERROR;
  const icu::number::FormattedNumber formatted =
      icu::number::NumberFormatter::withLocale(locale)
          .precision(icu::number::Precision::minMaxFraction(minimumFractionDigits, maximumFractionDigits))
          .formatDouble(value, status);
  const icu::UnicodeString text = formatted.toString(status);
  if (U_FAILURE(status)) {
    // ICU without usable data for the locale: the plain form still tells the user the number.
    return numberText(value);
  }
  std::string result;
  text.toUTF8String(result);
  return result;
}

}  // namespace

std::string localizedDecimalText(double value, int maximumFractionDigits, std::string_view localeIdentifier) {
  return localeText(value, 0, maximumFractionDigits, localeIdentifier);
}

std::string localizedFixedDecimalText(double value, int fractionDigits, std::string_view localeIdentifier) {
  return localeText(value, fractionDigits, fractionDigits, localeIdentifier);
}

}  // namespace zelto
