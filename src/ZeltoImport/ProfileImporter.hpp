#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ZeltoImport/Drawing.hpp"
#include "ZeltoImport/DrawingUnit.hpp"
#include "ZeltoImport/ImportedProfile.hpp"
#include "ZeltoImport/ProfileFormat.hpp"

namespace zelto {

// The outline import's entry point: the bytes or the text of an SVG or ASCII DXF file to closed
// contours in millimetres. Every failure is a ProfileImportError; nothing survives a failed call.
namespace ProfileImporter {

// Imports a file's bytes. Without a format, the first bytes decide (sniffProfileFormat).
// `assumedUnit` is the unit of a DXF file that states none; a caller told unknownUnit may read
// again with one. SVG files always state theirs.
ImportedProfile read(std::span<const std::uint8_t> bytes, std::optional<ProfileFormat> format = std::nullopt,
                     std::optional<DrawingUnit> assumedUnit = std::nullopt);

// Imports UTF-8 text exactly as its bytes: the size limit counts bytes, not characters.
ImportedProfile read(std::string_view text, std::optional<ProfileFormat> format = std::nullopt,
                     std::optional<DrawingUnit> assumedUnit = std::nullopt);

// The core both read forms share: size limit, binary-DXF sentinel, format, reader, contour assembly.
ImportedProfile importDrawing(std::string_view bytes, std::optional<ProfileFormat> format,
                              std::optional<DrawingUnit> assumedUnit);

}  // namespace ProfileImporter

}  // namespace zelto
