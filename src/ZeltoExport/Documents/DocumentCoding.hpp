#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoExport/Documents/DocumentReadError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto {

// What the document files share: their text form (UTF-8 JSON, keys sorted, two-space indent, "/"
// as is), their dates (ISO 8601 in UTC with whole seconds) and the check of the format identifier
// and version that comes before the body is read.
class DocumentCoding {
 public:
  DocumentCoding() = delete;

  // The JSON of a document file whose format identifier and version allow its body to be read.
  // Throws DocumentReadError: foreign unless the bytes are JSON whose top level is an object with
  // the string "format" `formatIdentifier` and an integer "version"; newerVersion when that version
  // is above `currentVersion`. Numbers too large for a double are kept as infinities, so that the
  // body reports them where they stand.
  static nlohmann::json readable(std::span<const std::uint8_t> bytes, std::string_view formatIdentifier,
                                 std::int64_t currentVersion);

  // The document's text as bytes; throws EncodingError for a value JSON cannot hold.
  static std::vector<std::uint8_t> bytes(const nlohmann::json& document);

  // "2026-03-01T12:30:05Z"; fractions of a second are dropped. Throws EncodingError for a year
  // outside 0 … 9999.
  static std::string dateText(std::chrono::system_clock::time_point date);

  // A date string in the form above, or with a "+hh:mm" or "-hh:mm" offset instead of "Z"; throws
  // DecodingError (data corrupted) for any other value.
  static std::chrono::system_clock::time_point decodeDate(const JsonReader& reader);
};

}  // namespace zelto
