#pragma once

#include <map>
#include <optional>
#include <span>

#include "ZeltoExport/Drawings/PlanePoint.hpp"
#include "ZeltoExport/Drawings/SheetRect.hpp"
#include "ZeltoExport/Drawings/SheetSide.hpp"
#include "ZeltoExport/Drawings/SheetView.hpp"

// Places the views of a drawing sheet in first-angle arrangement: rows from the bottom up, a left
// column (front, top, part 2) and a right column for the sections. Sheet millimetres, y up.
namespace zelto::SheetLayout {

// Room a view needs outside its content box for dimensions and captions, sheet millimetres.
struct Margins {
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;

  double& on(SheetSide side);
  double on(SheetSide side) const;

  friend bool operator==(const Margins&, const Margins&) = default;
};

enum class Arrangement { sectionBeside, sectionBelow };

using Region = SheetRect;

using Sizes = std::map<SheetView::Kind, PlanePoint>;
using MarginMap = std::map<SheetView::Kind, Margins>;

// The largest margin on `side` among the listed kinds that `sizes` holds; 0 when none.
double largestMargin(std::span<const SheetView::Kind> kinds, SheetSide side, const Sizes& sizes,
                     const MarginMap& margins);

// Where each view's `low` corner goes on the sheet, every kind of the row tables included, or
// nothing when the views and their margins do not fit `region`. `holeReserve` is extra room right
// of section A. A scale, gap, reserve, margin or region that is negative or not finite gives nothing.
std::optional<std::map<SheetView::Kind, PlanePoint>> arrange(const Sizes& sizes, const MarginMap& margins,
                                                             Arrangement arrangement, double scale, Region region,
                                                             double gap, double holeReserve);

}  // namespace zelto::SheetLayout
