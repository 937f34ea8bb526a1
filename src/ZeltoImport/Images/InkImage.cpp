#include "ZeltoImport/Images/InkImage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoTemplates/Model/ImageFileReader.hpp"
#include "ZeltoTemplates/Model/UprightReduction.hpp"

namespace zelto {

namespace {

// What decoding may hold besides its own planes: the JPEG decoder's working memory stays below
// this, so that with the reduction's sums a decode never holds more than 256 MB.
constexpr long decoderMemory = 224L * 1024 * 1024;

// Area averaging of an upright picture into at most InkImage::maximumSide on its longer side. The
// colour is summed weighted by its alpha, so each cell holds the mean of the premultiplied pixels
// (a lone pixel gives round(c·a/255)) and transparent pixels lend the cell no colour.
class InkReduction final : public ImageFileReader::ColourSink {
 public:
  explicit InkReduction(int maximumSide) : maximumSide_(maximumSide) {}

  void begin(const ImageFileReader::Layout& layout) override {
    cells_ = UprightReduction(layout, maximumSide_);
    // Four sums and a count per cell. A cell gathers at most a few thousand pixels (sides up to
    // maximumDeclaredSide), so 32 bits hold 255 × 255 per pixel without overflow.
    sums_.assign(cells_.cellCount() * 5, 0);
  }

  void pixels(int y, int firstColumn, int columnStep, int count, const std::uint8_t* rgba) override {
    if (count <= 0 || columnStep <= 0 || !cells_.contains(firstColumn, y) ||
        !cells_.contains(firstColumn + (count - 1) * columnStep, y)) {
      return;
    }
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* pixel = rgba + static_cast<std::size_t>(i) * 4;
      std::uint32_t* cell = sums_.data() + cells_.cell(firstColumn + i * columnStep, y) * 5;
      const std::uint32_t alpha = pixel[3];
      cell[0] += pixel[0] * alpha;
      cell[1] += pixel[1] * alpha;
      cell[2] += pixel[2] * alpha;
      cell[3] += alpha;
      cell[4] += 1;
    }
  }

  // The premultiplied bitmap of the cells; a cell no pixel reached stays transparent.
  std::vector<std::uint8_t> premultiplied() const {
    std::vector<std::uint8_t> rgba(cells_.cellCount() * 4, 0);
    for (std::size_t i = 0; i < cells_.cellCount(); ++i) {
      const std::uint32_t* cell = sums_.data() + i * 5;
      const std::uint64_t count = cell[4];
      if (count == 0) {
        continue;
      }
      for (int channel = 0; channel < 3; ++channel) {
        rgba[i * 4 + static_cast<std::size_t>(channel)] =
            static_cast<std::uint8_t>((2 * static_cast<std::uint64_t>(cell[channel]) + 255 * count) / (510 * count));
      }
      rgba[i * 4 + 3] = static_cast<std::uint8_t>((2 * static_cast<std::uint64_t>(cell[3]) + count) / (2 * count));
    }
    return rgba;
  }

  int width() const { return cells_.width(); }
  int height() const { return cells_.height(); }

 private:
  int maximumSide_;
  UprightReduction cells_{{1, 1, 1, 1, 1}, InkImage::maximumSide};
  std::vector<std::uint32_t> sums_;
};

std::uint8_t luminanceOf(const std::uint8_t* premultiplied) {
  // The white of the background shows through where the pixel is not opaque.
  const double k = 255 - premultiplied[3];
  const double value =
      0.0722 * (premultiplied[2] + k) + (0.2126 * (premultiplied[0] + k) + 0.7152 * (premultiplied[1] + k));
  return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
}

}  // namespace

const std::set<std::string>& InkImage::fileExtensions() {
  static const std::set<std::string> extensions = {"png", "jpg", "jpeg"};
  return extensions;
}

InkImage::InkImage(int width, int height, std::vector<std::uint8_t> luminance,
                   std::optional<std::vector<std::uint8_t>> opacity)
    : width_(width), height_(height), luminance_(std::move(luminance)), opacity_(std::move(opacity)) {
  const bool consistent = width > 0 && height > 0 &&
                          luminance_.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) &&
                          (!opacity_ || opacity_->size() == luminance_.size());
  if (!consistent) {
    std::abort();
  }
}

InkImage InkImage::decode(std::span<const std::uint8_t> bytes) { return decode(bytes, DecodeLimits{}); }

InkImage InkImage::decode(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
  if (bytes.size() > static_cast<std::size_t>(maximumFileSize)) {
    throw ProfileImportError::imageTooLarge(static_cast<std::int64_t>(bytes.size()));
  }
  const int side = std::clamp(limits.maximumSide, 1, maximumSide);
  InkReduction reduction(side);
  const ImageFileReader::ColourLimits readerLimits{
      std::clamp<std::int64_t>(limits.maximumDeclaredPixels, 1, maximumDeclaredPixels),
      std::clamp(limits.maximumDeclaredSide, 1, maximumDeclaredSide), side, decoderMemory};
  if (!ImageFileReader::readColour(bytes, readerLimits, reduction)) {
    throw ProfileImportError::malformed(std::nullopt);
  }
  return fromPremultiplied(reduction.width(), reduction.height(), reduction.premultiplied());
}

InkImage InkImage::fromPremultiplied(int width, int height, std::span<const std::uint8_t> rgba) {
  if (width < 1 || height < 1 || width > maximumBitmapSide || height > maximumBitmapSide ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw ProfileImportError::malformed(std::nullopt);
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> luminance(count, 255);
  std::vector<std::uint8_t> opacity(count, 255);
  bool someTranslucent = false;
  bool someVisible = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* pixel = rgba.data() + i * 4;
    opacity[i] = pixel[3];
    luminance[i] = luminanceOf(pixel);
    someTranslucent = someTranslucent || pixel[3] < 250;
    someVisible = someVisible || pixel[3] > 5;
  }
  // Only real transparency keeps the plane: not an opaque picture, nor one transparent everywhere.
  if (someTranslucent && someVisible) {
    return InkImage(width, height, std::move(luminance), std::move(opacity));
  }
  return InkImage(width, height, std::move(luminance), std::nullopt);
}

std::size_t hashValue(const InkImage& image) {
  const auto hashBytes = [](const std::vector<std::uint8_t>& bytes) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  };
  std::size_t seed = hashCombine(std::hash<int>{}(image.width()), std::hash<int>{}(image.height()));
  seed = hashCombine(seed, hashBytes(image.luminance()));
  seed = hashCombine(seed, image.opacity() ? hashBytes(*image.opacity()) : 0x51ed27);
  return seed;
}

}  // namespace zelto
