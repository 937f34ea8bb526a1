// Any bytes as an SVG file, then the drawing it gives through the contour assembler.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZeltoImport/ContourAssembler.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Svg/SVGReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const zelto::Drawing drawing = zelto::SVGReader::read(bytes);
    (void)zelto::ContourAssembler::assemble(drawing.segments);
  } catch (const zelto::ProfileImportError&) {
  }
  return 0;
}
