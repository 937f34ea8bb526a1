#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ZeltoExport/Documents/DocumentReadError.hpp"
#include "ZeltoTemplates/Model/LuminanceGrid.hpp"
#include "ZeltoTemplates/Model/ParameterLiteral.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// The native document (".zelto"): one design, the printer profile it was made for, the assistant
// conversation and its opaque state, and the photo template's grey grid, as one JSON text.
struct ZeltoDocument {
  static constexpr std::string_view formatIdentifier = "io.zelto.zelto";
  static constexpr std::int64_t currentVersion = 1;

  // A catalogue template and its parameter values by field name.
  struct TemplateDesign {
    std::string id;
    std::map<std::string, ParameterLiteral> parameters;
    friend bool operator==(const TemplateDesign&, const TemplateDesign&) = default;
  };
  using Design = std::variant<TemplateDesign, Recipe>;

  struct Message {
    enum class Role { user, assistant };
    Role role;
    std::string text;
    friend bool operator==(const Message&, const Message&) = default;
  };

  // `foreign` is the case of data that is not a native document.
  using ReadError = DocumentReadError;

  std::string format;
  std::int64_t version;
  std::string generator;  // the program and version that wrote the file
  std::string title;
  std::chrono::system_clock::time_point created;
  Design design;
  PrintProfile printProfile;
  std::vector<Message> messages;
  std::optional<std::vector<std::uint8_t>> assistantState;
  std::optional<LuminanceGrid> image;

  // A document of the current format and version.
  ZeltoDocument(std::string title, Design design, PrintProfile printProfile, std::vector<Message> messages,
                std::optional<std::vector<std::uint8_t>> assistantState, std::optional<LuminanceGrid> image,
                std::string generator, std::chrono::system_clock::time_point created);

  // The JSON text; throws EncodingError for a value JSON cannot hold (a non-finite number, text
  // that is not UTF-8, a date outside the years 0 to 9999).
  std::vector<std::uint8_t> data() const;

  // Reads a document, checking the format identifier and the version before the body. Throws only
  // ReadError: foreign, newerVersion (even when the body would not read) or malformed.
  static ZeltoDocument read(std::span<const std::uint8_t> bytes);

  friend bool operator==(const ZeltoDocument&, const ZeltoDocument&) = default;
};

inline constexpr std::array<ZeltoDocument::Message::Role, 2> allMessageRoles = {
    ZeltoDocument::Message::Role::user, ZeltoDocument::Message::Role::assistant};

// "user", "assistant".
std::string_view rawValue(ZeltoDocument::Message::Role role);

}  // namespace zelto
