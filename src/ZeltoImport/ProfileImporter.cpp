#include "ZeltoImport/ProfileImporter.hpp"

#include <utility>

#include "ZeltoImport/ContourAssembler.hpp"
#include "ZeltoImport/Dxf/DXFReader.hpp"
#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Svg/SVGReader.hpp"

namespace zelto::ProfileImporter {

namespace {

// What binary DXF files begin with, from their very first byte.
constexpr std::string_view binaryDXFSentinel = "AutoCAD Binary DXF";

}  // namespace

ImportedProfile read(std::span<const std::uint8_t> bytes, std::optional<ProfileFormat> format,
                     std::optional<DrawingUnit> assumedUnit) {
  return importDrawing(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), format,
                       assumedUnit);
}

ImportedProfile read(std::string_view text, std::optional<ProfileFormat> format,
                     std::optional<DrawingUnit> assumedUnit) {
  return importDrawing(text, format, assumedUnit);
}

ImportedProfile importDrawing(std::string_view bytes, std::optional<ProfileFormat> format,
                              std::optional<DrawingUnit> assumedUnit) {
  const auto size = static_cast<std::int64_t>(bytes.size());
  if (size > ImportLimits::maximumFileSize) {
    throw ProfileImportError::fileTooLarge(size);
  }
  if (bytes.starts_with(binaryDXFSentinel)) {
    throw ProfileImportError::binaryDXF();
  }
  const ProfileFormat chosen = format.value_or(sniffProfileFormat(bytes));
  const Drawing drawing = chosen == ProfileFormat::dxf ? DXFReader::read(bytes, assumedUnit) : SVGReader::read(bytes);
  ContourAssembler::Result assembled = ContourAssembler::assemble(drawing.segments);
  ImportedProfile imported;
  imported.profile = std::move(assembled.profile);
  imported.format = chosen;
  imported.unit = drawing.unit;
  // The drawing's set is already in ascending byte order.
  imported.ignored.assign(drawing.ignored.begin(), drawing.ignored.end());
  imported.chordTolerance = assembled.chordTolerance;
  return imported;
}

}  // namespace zelto::ProfileImporter
