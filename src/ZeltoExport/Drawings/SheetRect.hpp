#pragma once

namespace zelto {

// An axis-aligned rectangle of the sheet, millimetres, y up: (x, y) is the lower left corner.
struct SheetRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend constexpr bool operator==(const SheetRect&, const SheetRect&) = default;
};

}  // namespace zelto
