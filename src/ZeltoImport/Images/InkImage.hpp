#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace zelto {

// A picture made ready for tracing: at most maximumSide pixels on its longer side, one byte of
// luminance per pixel (over a white background, 0 black to 255 white) and, when the picture has
// real transparency, one byte of opacity per pixel; both planes row by row from the top-left.
class InkImage {
 public:
  static constexpr int maximumSide = 1024;
  // Largest accepted file, in bytes (20 MiB).
  static constexpr std::int64_t maximumFileSize = 20971520;
  // A file declaring more than this is refused before any pixel buffer exists: a few kilobytes can
  // claim a picture that no machine holds.
  static constexpr std::int64_t maximumDeclaredPixels = 100'000'000;
  static constexpr int maximumDeclaredSide = 32768;
  // Largest side of a converted bitmap.
  static constexpr int maximumBitmapSide = 4096;

  // What decode accepts and what it reduces to; each field is capped at the constant of the same
  // name above. The application decodes with the constants themselves; lower limits keep each
  // decode cheap where very many run, as in fuzzing.
  struct DecodeLimits {
    std::int64_t maximumDeclaredPixels = InkImage::maximumDeclaredPixels;
    int maximumDeclaredSide = InkImage::maximumDeclaredSide;
    int maximumSide = InkImage::maximumSide;
  };

  // The file extensions offered for tracing, lower case.
  static const std::set<std::string>& fileExtensions();

  // Both planes must hold width × height bytes, width and height at least 1; anything else is a
  // programming error and stops the program. Outside input goes through decode().
  InkImage(int width, int height, std::vector<std::uint8_t> luminance,
           std::optional<std::vector<std::uint8_t>> opacity);

  // A PNG or JPEG file, turned upright by its orientation tag and area-averaged down to fit
  // maximumSide. Throws ProfileImportError: imageTooLarge beyond maximumFileSize, malformed
  // without a line for anything unreadable or declaring too large a picture.
  static InkImage decode(std::span<const std::uint8_t> bytes);
  static InkImage decode(std::span<const std::uint8_t> bytes, const DecodeLimits& limits);

  // The planes of a bitmap of premultiplied R, G, B, A bytes, row by row from the top. Throws
  // malformed without a line for a side below 1 or above maximumBitmapSide, or a byte count that is
  // not width × height × 4.
  static InkImage fromPremultiplied(int width, int height, std::span<const std::uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& luminance() const { return luminance_; }
  const std::optional<std::vector<std::uint8_t>>& opacity() const { return opacity_; }

  friend bool operator==(const InkImage&, const InkImage&) = default;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> luminance_;
  std::optional<std::vector<std::uint8_t>> opacity_;
};

std::size_t hashValue(const InkImage& image);

}  // namespace zelto

template <>
struct std::hash<zelto::InkImage> {
  std::size_t operator()(const zelto::InkImage& image) const { return zelto::hashValue(image); }
};
