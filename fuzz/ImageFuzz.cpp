// Any bytes as a picture file: a reduced luminance grid or a refusal, never a frame allocated for
// a size the file only claims.

#include <cstddef>
#include <cstdint>
#include <span>

#include "ZeltoTemplates/Model/LuminanceGrid.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)zelto::LuminanceGrid::fromImageData(std::span<const std::uint8_t>(data, size));
  } catch (const zelto::LuminanceGrid::DecodingError&) {
  }
  return 0;
}
