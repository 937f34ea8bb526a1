#include "ZeltoExport/Documents/DocumentCoding.hpp"

#include <cstdio>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoFoundation/Json/OverflowTolerantParsing.hpp"

namespace zelto {

namespace {

using namespace std::chrono;

// The digits of text[start, start + count), or nothing.
std::optional<int> digits(std::string_view text, std::size_t start, std::size_t count) {
  int value = 0;
  for (std::size_t i = start; i < start + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::optional<system_clock::time_point> parsedDate(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS then Z or ±hh:mm.
  if (text.size() != 20 && text.size() != 25) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return std::nullopt;
  const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
  const auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  const year_month_day date{std::chrono::year(*year), std::chrono::month(unsigned(*month)),
                            std::chrono::day(unsigned(*day))};
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  seconds offset{0};
  if (text.size() == 20) {
    if (text[19] != 'Z') return std::nullopt;
  } else {
    const auto offsetHours = digits(text, 20, 2), offsetMinutes = digits(text, 23, 2);
    if ((text[19] != '+' && text[19] != '-') || text[22] != ':' || !offsetHours || !offsetMinutes ||
        *offsetHours > 23 || *offsetMinutes > 59) {
      return std::nullopt;
    }
    offset = hours(*offsetHours) + minutes(*offsetMinutes);
    if (text[19] == '-') offset = -offset;
  }
  const sys_seconds moment = sys_days(date) + hours(*hour) + minutes(*minute) + seconds(*second) - offset;
  // The clock counts finer than seconds and so spans fewer years than the text can name.
  const std::int64_t limit = duration_cast<seconds>(system_clock::duration::max()).count() - 1;
  if (moment.time_since_epoch().count() > limit || moment.time_since_epoch().count() < -limit) return std::nullopt;
  return time_point_cast<system_clock::duration>(moment);
}

}  // namespace

nlohmann::json DocumentCoding::readable(std::span<const std::uint8_t> bytes, std::string_view formatIdentifier,
                                        std::int64_t currentVersion) {
  nlohmann::json document;
  std::optional<std::string> format;
  std::optional<std::int64_t> version;
  try {
    document = parseJsonKeepingOverflows(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const JsonReader reader(document);
    format = reader.decodeIfPresent<std::string>("format");
    version = reader.decodeIfPresent<std::int64_t>("version");
  } catch (const DecodingError&) {
    throw DocumentReadError::foreign();
  }
  if (!format || *format != formatIdentifier || !version) throw DocumentReadError::foreign();
  if (*version > currentVersion) throw DocumentReadError::newerVersion(*version);
  return document;
}

std::vector<std::uint8_t> DocumentCoding::bytes(const nlohmann::json& document) {
  const std::string text = jsonText(document, 2);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string DocumentCoding::dateText(system_clock::time_point date) {
  const sys_seconds whole = floor<seconds>(date);
  const sys_days day = floor<days>(whole);
  const year_month_day calendar(day);
  const int year = static_cast<int>(calendar.year());
  if (year < 0 || year > 9999) {
    throw EncodingError("Unable to encode a date outside the years 0 to 9999.");
  }
  const hh_mm_ss time(whole - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", year, static_cast<unsigned>(calendar.month()),
                static_cast<unsigned>(calendar.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return text;
}

system_clock::time_point DocumentCoding::decodeDate(const JsonReader& reader) {
  if (const std::optional<system_clock::time_point> date = parsedDate(reader.string())) {
    return *date;
  }
  throw DecodingError::dataCorrupted(reader.codingPath(), "Expected date string to be ISO8601-formatted.");
}

}  // namespace zelto
