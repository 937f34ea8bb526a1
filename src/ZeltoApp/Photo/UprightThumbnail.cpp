#include "ZeltoApp/Photo/UprightThumbnail.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "ZeltoTemplates/Model/ImageFileReader.hpp"
#include "ZeltoTemplates/Model/UprightReduction.hpp"

namespace zelto {

namespace uprightThumbnailDetail {

// Area averaging of the delivered pixels into the cells of the upright picture. Each cell sums its
// colour weighted by alpha (so transparent pixels lend it no colour) and its alpha; how many pixels
// fall into a cell follows from the two axes alone, so no count is stored per cell.
//
// Rows delivered whole and in order (every JPEG, every PNG that is not interlaced) fill one band
// of cells after another: a band is finished when its last row has come, so only its sums are
// held, never those of the whole picture, which at a working size of millions of cells would
// outweigh the picture itself several times. Interlaced PNGs deliver each row in passes and
// keep sums for every cell.
class ThumbnailReduction final : public ImageFileReader::ColourSink {
 public:
  explicit ThumbnailReduction(int maximumSide) : maximumSide_(maximumSide) {}

  void begin(const ImageFileReader::Layout& layout) override {
    cells_ = UprightReduction(layout, maximumSide_);
    turned_ = layout.orientation >= 5;
    deliveredWidth_ = layout.width;
    const std::size_t width = static_cast<std::size_t>(cells_.width());
    columnCounts_.assign(width, 0);
    rowCounts_.assign(static_cast<std::size_t>(cells_.height()), 0);
    // A delivered row falls into one band (a row of cells, or a column when the picture is
    // turned); a delivered column into one cell of each band.
    positionInBand_.resize(static_cast<std::size_t>(layout.width));
    bandOfRow_.resize(static_cast<std::size_t>(layout.height));
    for (int x = 0; x < layout.width; ++x) {
      const std::size_t cell = cells_.cell(x, 0);
      positionInBand_[static_cast<std::size_t>(x)] = turned_ ? cell / width : cell % width;
      ++(turned_ ? rowCounts_[cell / width] : columnCounts_[cell % width]);
    }
    for (int y = 0; y < layout.height; ++y) {
      const std::size_t cell = cells_.cell(0, y);
      bandOfRow_[static_cast<std::size_t>(y)] = turned_ ? cell % width : cell / width;
      ++(turned_ ? columnCounts_[cell % width] : rowCounts_[cell / width]);
    }
    image_ = RgbaImage{cells_.width(), cells_.height(), std::vector<std::uint8_t>(cells_.cellCount() * 4, 0)};
  }

  void pixels(int y, int firstColumn, int columnStep, int count, const std::uint8_t* rgba) override {
    if (count <= 0 || columnStep <= 0 || !cells_.contains(firstColumn, y) ||
        !cells_.contains(firstColumn + (count - 1) * columnStep, y)) {
      return;
    }
    if (mode_ == Mode::undecided) {
      const bool wholeRows = y == 0 && firstColumn == 0 && columnStep == 1 && count == deliveredWidth_;
      wholeRows ? startBands() : startWholeSums();
    }
    if (mode_ == Mode::bands) {
      addToBand(y, firstColumn, columnStep, count, rgba);
    } else if (wide_) {
      accumulate(wideSums_, y, firstColumn, columnStep, count, rgba);
    } else {
      accumulate(sums_, y, firstColumn, columnStep, count, rgba);
    }
  }

  // The picture; nothing when its rows came in an order this reduction cannot follow.
  std::optional<RgbaImage> image() {
    if (mode_ == Mode::bands) {
      if (band_) finishBand();
    } else if (mode_ == Mode::wholeSums) {
      for (std::size_t i = 0; i < cells_.cellCount(); ++i) {
        if (wide_) {
          store(i, wideSums_.data() + i * 4);
        } else {
          store(i, sums_.data() + i * 4);
        }
      }
    }
    if (outOfOrder_) return std::nullopt;
    return std::move(image_);
  }

 private:
  enum class Mode { undecided, bands, wholeSums };

  void startBands() {
    mode_ = Mode::bands;
    bandSums_.assign(positionInBand_.empty() ? 0 : (turned_ ? rowCounts_.size() : columnCounts_.size()) * 4, 0);
  }

  void startWholeSums() {
    mode_ = Mode::wholeSums;
    std::uint64_t mostPerColumn = 0;
    std::uint64_t mostPerCell = 0;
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

  void addToBand(int y, int firstColumn, int columnStep, int count, const std::uint8_t* rgba) {
    if (y < lastRow_ || outOfOrder_) {
      outOfOrder_ = true;
      return;
    }
    lastRow_ = y;
    const std::size_t band = bandOfRow_[static_cast<std::size_t>(y)];
    if (band_ != band) {
      if (band_) finishBand();
      band_ = band;
    }
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* pixel = rgba + static_cast<std::size_t>(i) * 4;
      std::uint64_t* cell =
          bandSums_.data() + positionInBand_[static_cast<std::size_t>(firstColumn + i * columnStep)] * 4;
      const std::uint64_t alpha = pixel[3];
      cell[0] += pixel[0] * alpha;
      cell[1] += pixel[1] * alpha;
      cell[2] += pixel[2] * alpha;
      cell[3] += alpha;
    }
  }

  void finishBand() {
    const std::size_t width = columnCounts_.size();
    const std::size_t positions = bandSums_.size() / 4;
    for (std::size_t position = 0; position < positions; ++position) {
      const std::size_t cell = turned_ ? position * width + *band_ : *band_ * width + position;
      store(cell, bandSums_.data() + position * 4);
    }
    std::fill(bandSums_.begin(), bandSums_.end(), 0);
  }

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

  // The mean of cell `index` (row by row from the upright top-left) from its sums.
  template <typename Sum>
  void store(std::size_t index, const Sum* sums) {
    const std::size_t width = columnCounts_.size();
    const std::uint64_t count = rowCounts_[index / width] * columnCounts_[index % width];
    const std::uint64_t alphaSum = sums[3];
    if (count == 0 || alphaSum == 0) return;  // a cell no visible pixel reached stays transparent
    std::uint8_t* out = image_.rgba.data() + index * 4;
    for (int channel = 0; channel < 3; ++channel) {
      out[channel] =
          static_cast<std::uint8_t>((2 * static_cast<std::uint64_t>(sums[channel]) + alphaSum) / (2 * alphaSum));
    }
    out[3] = static_cast<std::uint8_t>((2 * alphaSum + count) / (2 * count));
  }

  int maximumSide_;
  UprightReduction cells_{{1, 1, 1, 1, 1}, 1};
  bool turned_ = false;
  int deliveredWidth_ = 0;
  std::vector<std::uint64_t> columnCounts_;
  std::vector<std::uint64_t> rowCounts_;
  std::vector<std::size_t> positionInBand_;
  std::vector<std::size_t> bandOfRow_;
  RgbaImage image_;
  Mode mode_ = Mode::undecided;
  // Bands: the sums of the band being filled.
  std::vector<std::uint64_t> bandSums_;
  std::optional<std::size_t> band_;
  int lastRow_ = 0;
  bool outOfOrder_ = false;
  // Whole sums, 64 bits wide only where 32 could overflow.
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
