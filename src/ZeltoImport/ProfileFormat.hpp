#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace zelto {

// The outline file formats the import reads.
enum class ProfileFormat { svg, dxf };

inline constexpr std::array<ProfileFormat, 2> allProfileFormats = {ProfileFormat::svg, ProfileFormat::dxf};

// "svg", "dxf".
std::string_view rawValue(ProfileFormat format);

// Exact, case-sensitive match on the raw values.
std::optional<ProfileFormat> profileFormatFromRawValue(std::string_view rawValue);

// The format of a file extension (without the dot), compared in ASCII lower case: "SVG" is svg,
// "svgz" is nothing.
std::optional<ProfileFormat> profileFormatFromFileExtension(std::string_view extension);

// The format of a file by its first bytes: within the first 1024 bytes, tabs, line breaks, spaces
// and the bytes of a UTF-8 byte-order mark are skipped, and the first other byte decides: "<" is
// svg, anything else dxf. Input that holds nothing else in that window is dxf.
ProfileFormat sniffProfileFormat(std::string_view bytes);

// JSON form: the raw value as a bare string.
void to_json(nlohmann::json& json, ProfileFormat format);
void from_json(const nlohmann::json& json, ProfileFormat& format);

}  // namespace zelto
