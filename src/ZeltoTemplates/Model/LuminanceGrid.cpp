#include "ZeltoTemplates/Model/LuminanceGrid.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Text/Base64.hpp"
#include "ZeltoTemplates/Model/ImageFileReader.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"
#include "ZeltoTemplates/Model/UprightReduction.hpp"

namespace zelto {

namespace {

bool validSide(std::int64_t side) { return side > 0 && side <= LuminanceGrid::maximumSide; }

std::uint8_t luminanceByte(double value) {
  if (std::isnan(value)) {
    return LuminanceGrid::notANumberLuminance;
  }
  if (value <= 0) {
    return 0;
  }
  // std::round rounds halves away from zero: 0.5 × 255 = 127.5 gives 128.
  return static_cast<std::uint8_t>(std::round(std::min(value, 1.0) * 255.0));
}

// Area averaging of an upright picture into the cells of a grid: every delivered pixel falls into
// exactly one cell, and each cell is the rounded mean of its pixels.
class GridReduction final : public ImageFileReader::Sink {
 public:
  void begin(const ImageFileReader::Layout& layout) override {
    cells_ = UprightReduction(layout, LuminanceGrid::maximumSide);
    sums_.assign(cells_.cellCount(), 0);
    counts_.assign(sums_.size(), 0);
    width_ = layout.width;
  }

  void row(int y, const std::uint8_t* grey) override {
    if (!cells_.contains(0, y)) {
      return;
    }
    for (int x = 0; x < width_; ++x) {
      const std::size_t cell = cells_.cell(x, y);
      sums_[cell] += grey[x];
      ++counts_[cell];
    }
  }

  LuminanceGrid grid() const {
    std::vector<std::uint8_t> pixels(sums_.size(), 255);
    for (std::size_t i = 0; i < sums_.size(); ++i) {
      if (counts_[i] > 0) {
        pixels[i] = static_cast<std::uint8_t>((2 * sums_[i] + counts_[i]) / (2 * counts_[i]));
      }
    }
    return LuminanceGrid(cells_.width(), cells_.height(), std::move(pixels));
  }

 private:
  UprightReduction cells_{{1, 1, 1, 1, 1}, LuminanceGrid::maximumSide};
  int width_ = 0;
  std::vector<std::uint64_t> sums_;
  std::vector<std::uint64_t> counts_;
};

}  // namespace

const char* LuminanceGrid::DecodingError::what() const noexcept {
  return case_ == Case::unreadableImage ? "unreadableImage" : "invalidSize";
}

LuminanceGrid::LuminanceGrid(std::int64_t width, std::int64_t height, std::vector<std::uint8_t> pixels) {
  if (!validSide(width) || !validSide(height) || pixels.size() != static_cast<std::size_t>(width * height)) {
    throw DecodingError(DecodingError::Case::invalidSize);
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  pixels_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels));
}

LuminanceGrid LuminanceGrid::sampling(std::int64_t width, std::int64_t height,
                                      const std::function<double(double x, double y)>& luminance) {
  const int w = static_cast<int>(std::clamp<std::int64_t>(width, 1, maximumSide));
  const int h = static_cast<int>(std::clamp<std::int64_t>(height, 1, maximumSide));
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      pixels.push_back(luminanceByte(luminance((c + 0.5) / w, (r + 0.5) / h)));
    }
  }
  return LuminanceGrid(w, h, std::move(pixels));
}

std::pair<int, int> LuminanceGrid::reducedSize(std::int64_t width, std::int64_t height) {
  return UprightReduction::reducedSize(width, height, maximumSide);
}

LuminanceGrid LuminanceGrid::fromImageData(std::span<const std::uint8_t> data) {
  GridReduction reduction;
  if (!ImageFileReader::read(data, maximumImagePixels, maximumSide, reduction)) {
    throw DecodingError(DecodingError::Case::unreadableImage);
  }
  return reduction.grid();
}

LuminanceGrid LuminanceGrid::fromImage(const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height) * 4 != image.rgba.size()) {
    throw DecodingError(DecodingError::Case::unreadableImage);
  }
  GridReduction reduction;
  reduction.begin({image.width, image.height, image.width, image.height, 1});
  const std::size_t width = static_cast<std::size_t>(image.width);
  std::vector<std::uint8_t> grey(width);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* rgba = image.rgba.data() + static_cast<std::size_t>(y) * width * 4;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t r = rgba[4 * x];
      const std::uint32_t g = rgba[4 * x + 1];
      const std::uint32_t b = rgba[4 * x + 2];
      const std::uint32_t a = rgba[4 * x + 3];
      // Luma of the colour (weights of ITU-R BT.601, in thousandths), over white by its alpha.
      const std::uint32_t luma1000 = 299 * r + 587 * g + 114 * b;
      const std::uint32_t over = luma1000 * a + 255'000 * (255 - a);
      grey[x] = static_cast<std::uint8_t>((over + 127'500) / 255'000);
    }
    reduction.row(y, grey.data());
  }
  return reduction.grid();
}

double LuminanceGrid::luminance(double x, double y) const {
  const double u = x - 0.5;
  const double v = y - 0.5;
  // Also false for NaN coordinates.
  if (!(u > -1 && v > -1 && u < width_ && v < height_)) {
    return 1;
  }
  const double c0 = std::floor(u);
  const double r0 = std::floor(v);
  const double fx = u - c0;
  const double fy = v - r0;
  const auto sample = [this](double column, double row) {
    if (column < 0 || row < 0 || column >= width_ || row >= height_) {
      return 1.0;
    }
    const std::size_t index =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column);
    return (*pixels_)[index] / 255.0;
  };
  return (1 - fy) * ((1 - fx) * sample(c0, r0) + fx * sample(c0 + 1, r0)) +
         fy * ((1 - fx) * sample(c0, r0 + 1) + fx * sample(c0 + 1, r0 + 1));
}

RgbaImage LuminanceGrid::makeImage() const {
  RgbaImage image{width_, height_, {}};
  image.rgba.reserve(pixels_->size() * 4);
  for (const std::uint8_t value : *pixels_) {
    image.rgba.insert(image.rgba.end(), {value, value, value, 255});
  }
  return image;
}

bool operator==(const LuminanceGrid& a, const LuminanceGrid& b) {
  return a.width_ == b.width_ && a.height_ == b.height_ && (a.pixels_ == b.pixels_ || *a.pixels_ == *b.pixels_);
}

std::size_t hashValue(const LuminanceGrid& grid) {
  std::size_t seed = hashCombine(std::hash<int>{}(grid.width()), std::hash<int>{}(grid.height()));
  for (const std::uint8_t value : grid.pixels()) {
    seed = hashCombine(seed, value);
  }
  return seed;
}

}  // namespace zelto

zelto::LuminanceGrid nlohmann::adl_serializer<zelto::LuminanceGrid>::from_json(const nlohmann::json& json) {
  const zelto::JsonReader reader(json);
  const std::int64_t width = reader.decode<std::int64_t>("width");
  const std::int64_t height = reader.decode<std::int64_t>("height");
  const zelto::JsonReader pixelsReader = reader.required("pixels");
  const std::string pixelsPath = zelto::codingPathOfKey(reader.codingPath(), "pixels");
  std::optional<std::vector<std::uint8_t>> pixels = zelto::base64Decoded(pixelsReader.string());
  if (!pixels) {
    throw zelto::DecodingError::dataCorrupted(pixelsPath, "Encountered Data is not valid Base64.");
  }
  try {
    return zelto::LuminanceGrid(width, height, std::move(*pixels));
  } catch (const zelto::LuminanceGrid::DecodingError&) {
    const zelto::LocalizedText message("Grille de %@ × %@ incohérente.",
                                       {std::to_string(width), std::to_string(height)});
    throw zelto::DecodingError::dataCorrupted(pixelsPath, message.string());
  }
}

void nlohmann::adl_serializer<zelto::LuminanceGrid>::to_json(nlohmann::json& json, const zelto::LuminanceGrid& grid) {
  json = nlohmann::json::object(
      {{"width", grid.width()}, {"height", grid.height()}, {"pixels", zelto::base64Encoded(grid.pixels())}});
}
