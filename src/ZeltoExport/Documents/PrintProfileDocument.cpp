#include "ZeltoExport/Documents/PrintProfileDocument.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "ZeltoExport/Documents/DocumentCoding.hpp"
#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto {

PrintProfileDocument::PrintProfileDocument(std::string name, PrintProfile settings,
                                           std::optional<std::chrono::system_clock::time_point> calibratedAt,
                                           std::string generator)
    : format(formatIdentifier),
      version(currentVersion),
      generator(std::move(generator)),
      name(std::move(name)),
      settings(std::move(settings)),
      calibratedAt(calibratedAt) {}

std::vector<std::uint8_t> PrintProfileDocument::data() const {
  nlohmann::json json = nlohmann::json::object();
  if (calibratedAt) json["calibratedAt"] = DocumentCoding::dateText(*calibratedAt);
  json["format"] = format;
  json["generator"] = generator;
  json["name"] = name;
  json["settings"] = settings;
  json["version"] = version;
  return DocumentCoding::bytes(json);
}

PrintProfileDocument PrintProfileDocument::read(std::span<const std::uint8_t> bytes) {
  const nlohmann::json json = DocumentCoding::readable(bytes, formatIdentifier, currentVersion);
  try {
    const JsonReader reader(json);
    std::optional<std::chrono::system_clock::time_point> calibratedAt;
    if (const auto date = reader.optional("calibratedAt")) calibratedAt = DocumentCoding::decodeDate(*date);
    PrintProfileDocument document(reader.decode<std::string>("name"), reader.decode<PrintProfile>("settings"),
                                  calibratedAt, reader.decode<std::string>("generator"));
    document.format = reader.decode<std::string>("format");
    document.version = reader.decode<std::int64_t>("version");
    return document;
  } catch (const DecodingError& error) {
    throw ReadError::malformed(error.what());
  }
}

}  // namespace zelto
