// Any bytes as a picture to trace: upright planes within bounded memory or a clear refusal, and
// whatever decodes is traced with the settings it suggests.

#include <cstddef>
#include <cstdint>
#include <span>

#include "ZeltoImport/Images/InkImage.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Tracing/ImageTracer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const zelto::InkImage image = zelto::InkImage::decode(std::span<const std::uint8_t>(data, size));
    const zelto::TracedImage traced = zelto::ImageTracer::trace(image, zelto::ImageTracer::suggestedSettings(image));
    (void)traced.profile(50.0, std::nullopt);
  } catch (const zelto::ProfileImportError&) {
  }
  return 0;
}
