#include "ZeltoTemplates/Model/UprightReduction.hpp"

#include <algorithm>
#include <cmath>

namespace zelto {

namespace {

// The cell of each of `length` positions along an axis cut into `cells` equal parts.
std::vector<std::size_t> cellsAlong(int length, int cells, bool mirrored) {
  std::vector<std::size_t> result(static_cast<std::size_t>(std::max(length, 0)));
  for (std::int64_t i = 0; i < length; ++i) {
    const std::int64_t position = mirrored ? length - 1 - i : i;
    result[static_cast<std::size_t>(i)] = static_cast<std::size_t>(position * cells / length);
  }
  return result;
}

}  // namespace

UprightReduction::UprightReduction(const ImageFileReader::Layout& layout, int maximumSide) {
  const bool turned = layout.orientation >= 5;
  const auto [cellsAcross, cellsDown] = turned ? reducedSize(layout.fullHeight, layout.fullWidth, maximumSide)
                                               : reducedSize(layout.fullWidth, layout.fullHeight, maximumSide);
  width_ = cellsAcross;
  height_ = cellsDown;
  turned_ = turned;
  // Stored columns run across the upright picture unless it is turned, and then down it.
  const bool mirrorsColumns = turned ? (layout.orientation == 7 || layout.orientation == 8)
                                     : (layout.orientation == 2 || layout.orientation == 3);
  const bool mirrorsRows = turned ? (layout.orientation == 6 || layout.orientation == 7)
                                  : (layout.orientation == 3 || layout.orientation == 4);
  columnCells_ = cellsAlong(layout.width, turned ? cellsDown : cellsAcross, mirrorsColumns);
  rowCells_ = cellsAlong(layout.height, turned ? cellsAcross : cellsDown, mirrorsRows);
}

std::pair<int, int> UprightReduction::reducedSize(std::int64_t width, std::int64_t height, int maximumSide) {
  const double w = static_cast<double>(std::max<std::int64_t>(width, 1));
  const double h = static_cast<double>(std::max<std::int64_t>(height, 1));
  const double scale = std::min(maximumSide / std::max(w, h), 1.0);
  const auto side = [scale, maximumSide](double length) {
    return static_cast<int>(std::clamp(std::round(scale * length), 1.0, static_cast<double>(maximumSide)));
  };
  return {side(w), side(h)};
}

}  // namespace zelto
