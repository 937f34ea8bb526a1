// The whole import of any bytes: the first byte chooses the format the caller gives (none, svg or
// dxf) and the assumed unit (none or one of the drawing units); the rest is the file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/ProfileImporter.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::uint8_t choice = data[0];
  std::optional<zelto::ProfileFormat> format;
  if (choice % 3 > 0) {
    format = zelto::allProfileFormats[choice % 3 - 1];
  }
  std::optional<zelto::DrawingUnit> unit;
  if (const std::size_t pick = (choice / 3) % (zelto::allDrawingUnits.size() + 1); pick > 0) {
    unit = zelto::allDrawingUnits[pick - 1];
  }
  try {
    (void)zelto::ProfileImporter::read(std::span<const std::uint8_t>(data + 1, size - 1), format, unit);
  } catch (const zelto::ProfileImportError&) {
  }
  return 0;
}
