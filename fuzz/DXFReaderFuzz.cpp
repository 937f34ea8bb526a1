// Any bytes as an ASCII DXF file read with an assumed unit, then the drawing it gives through the
// contour assembler.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZeltoImport/ContourAssembler.hpp"
#include "ZeltoImport/Dxf/DXFReader.hpp"
#include "ZeltoImport/ProfileImportError.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const zelto::Drawing drawing = zelto::DXFReader::read(bytes, zelto::DrawingUnit::millimeter);
    (void)zelto::ContourAssembler::assemble(drawing.segments);
  } catch (const zelto::ProfileImportError&) {
  }
  return 0;
}
