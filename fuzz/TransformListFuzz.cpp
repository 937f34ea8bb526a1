// Any text as an SVG transform list, applied to a point.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Svg/TransformList.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    if (const std::optional<zelto::Affine> transform = zelto::parseTransform(text, 1)) {
      (void)transform->apply({1, 2});
    }
  } catch (const zelto::ProfileImportError&) {
  }
  return 0;
}
