#include "ZeltoImport/ProfileFormat.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

std::string_view rawValue(ProfileFormat format) { return format == ProfileFormat::svg ? "svg" : "dxf"; }

std::optional<ProfileFormat> profileFormatFromRawValue(std::string_view text) {
  return caseFromRawValue(allProfileFormats, text);
}

std::optional<ProfileFormat> profileFormatFromFileExtension(std::string_view extension) {
  std::string lower(extension);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return caseFromRawValue(allProfileFormats, lower);
}

ProfileFormat sniffProfileFormat(std::string_view bytes) {
  constexpr std::size_t window = 1024;
  for (const char c : bytes.substr(0, window)) {
    switch (static_cast<unsigned char>(c)) {
      case '\t':
      case '\n':
      case '\r':
      case ' ':
      case 0xEF:
      case 0xBB:
      case 0xBF:
        continue;
      default:
        return c == '<' ? ProfileFormat::svg : ProfileFormat::dxf;
    }
  }
  return ProfileFormat::dxf;
}

void to_json(nlohmann::json& json, ProfileFormat format) { json = std::string(rawValue(format)); }

void from_json(const nlohmann::json& json, ProfileFormat& format) {
  format = decodeRawValue(JsonReader(json), allProfileFormats, "ProfileFormat");
}

}  // namespace zelto
