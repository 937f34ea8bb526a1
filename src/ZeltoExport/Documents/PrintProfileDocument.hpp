#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoExport/Documents/DocumentReadError.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// A named, calibrated printer profile shared as a file (".zeltoprofile"), written like the native
// document under a format identifier of its own.
struct PrintProfileDocument {
  static constexpr std::string_view formatIdentifier = "io.zelto.zelto.profile";
  static constexpr std::int64_t currentVersion = 1;

  // `foreign` is the case of data that is not a profile document.
  using ReadError = DocumentReadError;

  std::string format;
  std::int64_t version;
  std::string generator;
  std::string name;
  PrintProfile settings;
  std::optional<std::chrono::system_clock::time_point> calibratedAt;

  PrintProfileDocument(std::string name, PrintProfile settings,
                       std::optional<std::chrono::system_clock::time_point> calibratedAt, std::string generator);

  // The JSON text; throws EncodingError for a value JSON cannot hold.
  std::vector<std::uint8_t> data() const;

  // Throws only ReadError: foreign, newerVersion (before the body is read) or malformed.
  static PrintProfileDocument read(std::span<const std::uint8_t> bytes);

  friend bool operator==(const PrintProfileDocument&, const PrintProfileDocument&) = default;
};

}  // namespace zelto
