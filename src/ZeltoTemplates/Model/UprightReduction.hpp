#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "ZeltoTemplates/Model/ImageFileReader.hpp"

namespace zelto {

// Where each delivered pixel of a picture falls in a grid of cells that cuts the upright picture
// into equal parts, for area averaging. The delivered rows may be stored turned (EXIF orientation)
// and already reduced by the decoder; the cell count comes from the full upright size.
class UprightReduction {
 public:
  UprightReduction(const ImageFileReader::Layout& layout, int maximumSide);

  // The size a picture is reduced to: its longer side at most `maximumSide`, proportions kept with
  // the shorter side rounded (at least 1), never enlarged.
  static std::pair<int, int> reducedSize(std::int64_t width, std::int64_t height, int maximumSide);

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t cellCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }
  // Whether (x, y) is a delivered pixel position.
  bool contains(int x, int y) const {
    return x >= 0 && y >= 0 && static_cast<std::size_t>(x) < columnCells_.size() &&
           static_cast<std::size_t>(y) < rowCells_.size();
  }
  // The cell, row by row from the upright top-left, of the delivered pixel (x, y); contains(x, y).
  std::size_t cell(int x, int y) const {
    const std::size_t columnCell = columnCells_[static_cast<std::size_t>(x)];
    const std::size_t rowCell = rowCells_[static_cast<std::size_t>(y)];
    return turned_ ? columnCell * static_cast<std::size_t>(width_) + rowCell
                   : rowCell * static_cast<std::size_t>(width_) + columnCell;
  }

 private:
  int width_ = 1;
  int height_ = 1;
  bool turned_ = false;
  std::vector<std::size_t> columnCells_;
  std::vector<std::size_t> rowCells_;
};

}  // namespace zelto
