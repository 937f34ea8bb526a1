#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "ZeltoTemplates/Model/RgbaImage.hpp"

namespace zelto {

// What a working copy accepts: the same limits as the pictures decoded for tracing, so that both
// give the same size for the same file.
struct UprightThumbnailLimits {
  // A file declaring more pixels, or a longer side, is refused before any pixel buffer exists.
  static constexpr std::int64_t maximumDeclaredPixels = 100'000'000;
  static constexpr int maximumDeclaredSide = 32768;
  // The JPEG decoder's working memory (progressive files keep all their coefficients).
  static constexpr long decoderMemory = 224L * 1024 * 1024;
};

// The working copy of a PNG or JPEG photo: turned upright by its orientation tag, area-averaged
// down so that its longer side is at most `maximumSide` (never enlarged), straight alpha. Nothing
// for bytes that are not such a picture, that end early, or that declare a picture beyond the
// limits above; nothing for a `maximumSide` below 1.
std::optional<RgbaImage> uprightThumbnail(std::span<const std::uint8_t> bytes, int maximumSide);

}  // namespace zelto
