#include "ZeltoApp/Photo/UprightThumbnail.hpp"

#include <limits>
#include <vector>

#include "ZeltoTemplates/Model/ImageFileReader.hpp"
#include "ZeltoTemplates/Model/UprightReduction.hpp"

namespace zelto {

namespace uprightThumbnailDetail {

// Area averaging of the delivered pixels into the cells of the upright picture. Each cell sums its
// colour weighted by alpha (so transparent pixels lend it no colour) and its alpha. How many pixels
// fall into a cell follows from the two axes alone, so no count is stored per cell: at a working
// size of millions of cells, four sums per cell are what memory allows.
class ThumbnailReduction final : public ImageFileReader::ColourSink {
 public:
  explicit ThumbnailReduction(int maximumSide) : maximumSide_(maximumSide) {}

  void begin(const ImageFileReader::Layout& layout) override {
    cells_ = UprightReduction(layout, maximumSide_);
    const std::size_t width = static_cast<std::size_t>(cells_.width());
    columnCounts_.assign(width, 0);
    rowCounts_.assign(static_cast<std::size_t>(cells_.height()), 0);
    // Delivered columns run across the upright picture, or down it when the picture is turned.
    const bool turned = layout.orientation >= 5;
    for (int x = 0; x < layout.width; ++x) {
      const std::size_t cell = cells_.cell(x, 0);
      ++(turned ? rowCounts_[cell / width] : columnCounts_[cell % width]);
    }
    for (int y = 0; y < layout.height; ++y) {
      const std::size_t cell = cells_.cell(0, y);
      ++(turned ? columnCounts_[cell % width] : rowCounts_[cell / width]);
    }
    std::uint64_t mostPerCell = 0;
    std::uint64_t mostPerColumn = 0;
    for (std::uint64_t count : columnCounts_) mostPerColumn = std::max(mostPerColumn, count);
    for (std::uint64_t count : rowCounts_) mostPerCell = std::max(mostPerCell, count * mostPerColumn);
    // 32-bit sums hold 255 × 255 for this many pixels; very small working sizes need 64 bits.
    wide_ = mostPerCell > std::numeric_limits<std::uint32_t>::max() / (255u * 255u);
    if (wide_) {
      wideSums_.assign(cells_.cellCount() * 4, 0);
    } else {
      sums_.assign(cells_.cellCount() * 4, 0);
    }
  }

  void pixels(int y, int firstColumn, int columnStep, int count, const std::uint8_t* rgba) override {
    if (count <= 0 || columnStep <= 0 || !cells_.contains(firstColumn, y) ||
        !cells_.contains(firstColumn + (count - 1) * columnStep, y)) {
      return;
    }
    if (wide_) {
      accumulate(wideSums_, y, firstColumn, columnStep, count, rgba);
    } else {
      accumulate(sums_, y, firstColumn, columnStep, count, rgba);
    }
  }

  RgbaImage image() const { return wide_ ? averaged(wideSums_) : averaged(sums_); }

 private:
  template <typename Sum>
  void accumulate(std::vector<Sum>& sums, int y, int firstColumn, int columnStep, int count,
                  const std::uint8_t* rgba) const {
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* pixel = rgba + static_cast<std::size_t>(i) * 4;
      Sum* cell = sums.data() + cells_.cell(firstColumn + i * columnStep, y) * 4;
      const Sum alpha = pixel[3];
      cell[0] += pixel[0] * alpha;
      cell[1] += pixel[1] * alpha;
      cell[2] += pixel[2] * alpha;
      cell[3] += alpha;
    }
  }

  template <typename Sum>
  RgbaImage averaged(const std::vector<Sum>& sums) const {
    RgbaImage image{cells_.width(), cells_.height(), std::vector<std::uint8_t>(cells_.cellCount() * 4, 0)};
    const std::size_t width = columnCounts_.size();
    for (std::size_t i = 0; i < cells_.cellCount(); ++i) {
      const std::uint64_t count = rowCounts_[i / width] * columnCounts_[i % width];
      const Sum* cell = sums.data() + i * 4;
      const std::uint64_t alphaSum = cell[3];
      if (count == 0 || alphaSum == 0) {
        continue;  // a cell no visible pixel reached stays transparent
      }
      std::uint8_t* out = image.rgba.data() + i * 4;
      for (int channel = 0; channel < 3; ++channel) {
        out[channel] =
            static_cast<std::uint8_t>((2 * static_cast<std::uint64_t>(cell[channel]) + alphaSum) / (2 * alphaSum));
      }
      out[3] = static_cast<std::uint8_t>((2 * alphaSum + count) / (2 * count));
    }
    return image;
  }

  int maximumSide_;
  UprightReduction cells_{{1, 1, 1, 1, 1}, 1};
  std::vector<std::uint64_t> columnCounts_;
  std::vector<std::uint64_t> rowCounts_;
  bool wide_ = false;
  std::vector<std::uint32_t> sums_;
  std::vector<std::uint64_t> wideSums_;
};

}  // namespace uprightThumbnailDetail

std::optional<RgbaImage> uprightThumbnail(std::span<const std::uint8_t> bytes, int maximumSide) {
  if (maximumSide < 1) {
    return std::nullopt;
  }
  uprightThumbnailDetail::ThumbnailReduction reduction(maximumSide);
  const ImageFileReader::ColourLimits limits{UprightThumbnailLimits::maximumDeclaredPixels,
                                             UprightThumbnailLimits::maximumDeclaredSide, maximumSide,
                                             UprightThumbnailLimits::decoderMemory};
  if (!ImageFileReader::readColour(bytes, limits, reduction)) {
    return std::nullopt;
  }
  return reduction.image();
}

}  // namespace zelto
