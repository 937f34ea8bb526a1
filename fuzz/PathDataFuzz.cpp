// Any text as SVG path data, then the drawing it gives through the contour assembler.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZeltoImport/ContourAssembler.hpp"
#include "ZeltoImport/Drawing.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Svg/PathData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zelto::Drawing drawing;
  try {
    zelto::parsePathData(drawing, text, zelto::Affine{0.5, 0.1, -0.1, 0.5, 3, 4}, 1);
  } catch (const zelto::ProfileImportError&) {
  }
  try {
    (void)zelto::ContourAssembler::assemble(drawing.segments);
  } catch (const zelto::ProfileImportError&) {
  }
  return 0;
}
