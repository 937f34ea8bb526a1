#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ZeltoTemplates/Model/RgbaImage.hpp"

namespace zelto {

// A small grey picture for the templates that turn a photograph into relief: one byte per cell
// (0 black, 255 white), rows from the top down. Every grid keeps 1 ≤ width, height ≤ 512 and
// holds exactly width × height bytes. Copies share the bytes, which never change.
class LuminanceGrid {
 public:
  static constexpr int maximumSide = 512;
  // Pictures whose file declares more pixels than this are refused before anything is decoded.
  static constexpr std::int64_t maximumImagePixels = 100'000'000;
  // What a sampling function's NaN is stored as: white, like everything outside a grid.
  static constexpr std::uint8_t notANumberLuminance = 255;

  class DecodingError : public std::exception {
   public:
    enum class Case {
      unreadableImage,  // the bytes are not a picture this system reads, or it cannot be reduced
      invalidSize,      // a side outside 1 … 512, or a byte count other than width × height
    };
    explicit DecodingError(Case errorCase) noexcept : case_(errorCase) {}
    Case errorCase() const noexcept { return case_; }
    // The case's name, for diagnostics; never shown to a user.
    const char* what() const noexcept override;
    friend bool operator==(const DecodingError& a, const DecodingError& b) { return a.case_ == b.case_; }

   private:
    Case case_;
  };

  // Keeps the bytes unchanged; throws `invalidSize` unless 0 < width, height ≤ 512 and there are
  // exactly width × height bytes.
  LuminanceGrid(std::int64_t width, std::int64_t height, std::vector<std::uint8_t> pixels);

  // Samples `luminance` at each cell's centre in the unit square, (x, y) = ((c + 0.5) / width,
  // (r + 0.5) / height), y growing downwards. Sides are clamped to 1 … 512; results at or below 0
  // give 0, others are capped at 1 and scaled to 255 (halves away from zero). Never fails.
  static LuminanceGrid sampling(std::int64_t width, std::int64_t height,
                                const std::function<double(double x, double y)>& luminance);

  // The first picture of a PNG or JPEG file, turned upright by its stored orientation, composited
  // over white, reduced by area averaging to at most 512 pixels on its longer side (never
  // enlarged) and converted to grey. Throws `unreadableImage`.
  static LuminanceGrid fromImageData(std::span<const std::uint8_t> data);

  // The same from a decoded picture. Throws `unreadableImage` when its sides are not positive or
  // its byte count is not 4 × width × height.
  static LuminanceGrid fromImage(const RgbaImage& image);

  // The reduced size of a width × height picture: its longer side at most 512, never enlarged,
  // no side below 1.
  static std::pair<int, int> reducedSize(std::int64_t width, std::int64_t height);

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  const std::vector<std::uint8_t>& pixels() const noexcept { return *pixels_; }

  // Bilinear sample in cell units (the centre of column c, row r is (c + 0.5, r + 0.5)), in 0 … 1.
  // The grid fades to white over half a cell beyond its border; farther out, and for coordinates
  // that are not numbers, the result is 1.
  double luminance(double x, double y) const;

  // The grid as an opaque grey picture.
  RgbaImage makeImage() const;

  friend bool operator==(const LuminanceGrid& a, const LuminanceGrid& b);

 private:
  int width_;
  int height_;
  std::shared_ptr<const std::vector<std::uint8_t>> pixels_;
};

std::size_t hashValue(const LuminanceGrid& grid);

}  // namespace zelto

template <>
struct std::hash<zelto::LuminanceGrid> {
  std::size_t operator()(const zelto::LuminanceGrid& grid) const { return zelto::hashValue(grid); }
};

// JSON form: {"width": w, "height": h, "pixels": "<Base64 of the bytes>"}, all three required.
// Sizes that do not fit fail as data corrupted at "pixels": "Grille de w × h incohérente.".
template <>
struct nlohmann::adl_serializer<zelto::LuminanceGrid> {
  static zelto::LuminanceGrid from_json(const nlohmann::json& json);
  static void to_json(nlohmann::json& json, const zelto::LuminanceGrid& grid);
};
