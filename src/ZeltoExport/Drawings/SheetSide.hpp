#pragma once

#include <array>

namespace zelto {

// The side of a view on which a dimension line goes.
enum class SheetSide { top, bottom, left, right };

inline constexpr std::array<SheetSide, 4> allSheetSides = {SheetSide::top, SheetSide::bottom, SheetSide::left,
                                                           SheetSide::right};

constexpr SheetSide opposite(SheetSide side) {
  switch (side) {
    case SheetSide::top:
      return SheetSide::bottom;
    case SheetSide::bottom:
      return SheetSide::top;
    case SheetSide::left:
      return SheetSide::right;
    case SheetSide::right:
      return SheetSide::left;
  }
  return side;
}

// Top and bottom dimensions measure along x.
constexpr bool isHorizontal(SheetSide side) { return side == SheetSide::top || side == SheetSide::bottom; }

}  // namespace zelto
