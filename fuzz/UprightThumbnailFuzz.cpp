// Any bytes as a photo brought into the application: an upright working copy of the size asked
// for, whose pixel count matches its sides, or nothing; never a crash or an unbounded allocation.
// Two working sizes: one that reduces most seeds (band by band or all at once), one that keeps
// them whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "ZeltoApp/Photo/UprightThumbnail.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int maximumSide : {7, 3000}) {
    const std::optional<zelto::RgbaImage> image =
        zelto::uprightThumbnail(std::span<const std::uint8_t>(data, size), maximumSide);
    if (image && (image->width < 1 || image->height < 1 || image->width > maximumSide || image->height > maximumSide ||
                  image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4)) {
      std::abort();
    }
  }
  return 0;
}
