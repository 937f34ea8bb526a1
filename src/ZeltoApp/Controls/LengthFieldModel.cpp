#include "ZeltoApp/Controls/LengthFieldModel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace zelto {

double LengthFieldModel::storedNumber(const std::optional<ParameterValue>& value, bool isAngle) const {
  if (value) {
    if (const std::optional<Millimeters> length = value->asLength(); length && !isAngle) return length->value;
    if (const std::optional<Degrees> angle = value->asAngle(); angle && isAngle) return angle->value;
  }
  return range.lowerBound;
}

std::optional<double> LengthFieldModel::storable(double number) const {
  if (!std::isfinite(number)) return std::nullopt;
  const double rounded = roundedToStep(number, step);
  if (!std::isfinite(rounded)) return std::nullopt;
  return std::clamp(rounded, range.lowerBound, std::max(range.lowerBound, range.upperBound));
}

std::optional<double> LengthFieldModel::storableFromDisplayed(double shown) const {
  return storable(shown * displayFactor);
}

double roundedToStep(double value, double step) {
  if (!std::isfinite(step) || step <= 0) return value;
  // std::round goes half away from zero, as the controls promise.
  return step * std::round(value / step);
}

namespace lengthFieldModelDetail {

bool isSpace(UChar32 character) { return u_isUWhiteSpace(character) || character == 0x202F || character == 0x00A0; }

// The text without the spaces around it and, where the locale groups digits with a space, without
// the spaces inside: people type an ordinary space where the locale writes a narrow one.
icu::UnicodeString normalized(std::string_view text, const icu::DecimalFormatSymbols& symbols) {
  icu::UnicodeString input =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  const icu::UnicodeString grouping = symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
  const bool groupsWithSpace = grouping.length() == 1 && isSpace(grouping.char32At(0));
  icu::UnicodeString output;
  int32_t first = 0;
  int32_t end = input.length();
  while (first < end && isSpace(input.char32At(first))) first = input.moveIndex32(first, 1);
  while (end > first && isSpace(input.char32At(input.moveIndex32(end, -1)))) end = input.moveIndex32(end, -1);
  for (int32_t index = first; index < end; index = input.moveIndex32(index, 1)) {
    const UChar32 character = input.char32At(index);
    if (groupsWithSpace && isSpace(character)) continue;
    output.append(character);
  }
  return output;
}

// The number the whole text reads as, or nothing.
std::optional<icu::Formattable> parsed(std::string_view text, std::string_view localeIdentifier, bool integerOnly) {
  const icu::Locale locale =
      localeIdentifier.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(localeIdentifier).c_str());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
  if (U_FAILURE(status) || !format) return std::nullopt;
  auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
  if (!decimal) return std::nullopt;
  decimal->setParseIntegerOnly(integerOnly);
  decimal->setLenient(false);
  const icu::UnicodeString input = normalized(text, *decimal->getDecimalFormatSymbols());
  if (input.isEmpty()) return std::nullopt;
  icu::Formattable result;
  icu::ParsePosition position(0);
  decimal->parse(input, result, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  return result;
}

}  // namespace lengthFieldModelDetail

std::optional<double> readLocalizedDecimal(std::string_view text, std::string_view localeIdentifier) {
  const std::optional<icu::Formattable> number = lengthFieldModelDetail::parsed(text, localeIdentifier, false);
  if (!number || !number->isNumeric()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const double value = number->getDouble(status);
  if (U_FAILURE(status) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> readLocalizedInteger(std::string_view text, std::string_view localeIdentifier) {
  const std::optional<icu::Formattable> number = lengthFieldModelDetail::parsed(text, localeIdentifier, true);
  if (!number || !number->isNumeric()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const double value = number->getDouble(status);
  // Beyond 2^63 the text names no integer we can store.
  constexpr double limit = 9223372036854775808.0;
  if (U_FAILURE(status) || !std::isfinite(value) || value >= limit || value < -limit) return std::nullopt;
  status = U_ZERO_ERROR;
  const std::int64_t integer = number->getInt64(status);
  if (U_FAILURE(status)) return std::nullopt;
  return integer;
}

}  // namespace zelto
