// Any bytes as a picture to trace: upright planes within bounded memory or a clear refusal, and
// whatever decodes is traced with the settings it suggests.
//
// The decoder runs with lower limits than the application's. A file of a few hundred bytes may
// declare 100 million pixels of one colour, and decoding them all under the sanitizers costs
// far more than any other run, so most of the time would go to a few such files. Within these limits every path stays
// reachable: a declared size past either limit is refused, JPEGs longer than twice the side are
// decoded reduced, and larger pictures are area-averaged into at most 128 pixels a side.

#include <cstddef>
#include <cstdint>
#include <span>

#include "ZeltoImport/Images/InkImage.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Tracing/ImageTracer.hpp"

namespace {

constexpr zelto::InkImage::DecodeLimits fuzzLimits{
    .maximumDeclaredPixels = 262'144, .maximumDeclaredSide = 4096, .maximumSide = 128};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const zelto::InkImage image = zelto::InkImage::decode(std::span<const std::uint8_t>(data, size), fuzzLimits);
    const zelto::TracedImage traced = zelto::ImageTracer::trace(image, zelto::ImageTracer::suggestedSettings(image));
    (void)traced.profile(50.0, std::nullopt);
  } catch (const zelto::ProfileImportError&) {
  }
  return 0;
}
