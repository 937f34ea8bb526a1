#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoExport/Drawings/DrawingCanvas.hpp"
#include "ZeltoExport/Drawings/PartMeasures.hpp"
#include "ZeltoExport/Drawings/SheetLayout.hpp"
#include "ZeltoExport/Drawings/ViewDimension.hpp"

// Stacks the dimensions of every side of every view into rows, searches flips and moves that
// lower the crossings, and gives each view the room its dimensions and caption need. Sheet
// millimetres; label widths come from `measure` at the dimension text height.
namespace zelto {

struct DimensionGroup {
  SheetView::Kind view = SheetView::Kind::front;
  SheetSide side = SheetSide::top;
  friend auto operator<=>(const DimensionGroup&, const DimensionGroup&) = default;
};

// The indices first … end − 1 of `dimensions`, by view and side, ascending.
std::map<DimensionGroup, std::vector<std::size_t>> dimensionGroups(const std::vector<ViewDimension>& dimensions,
                                                                   std::size_t first, std::size_t end);

struct DimensionStack {
  std::vector<int> rows;  // one per dimension
  SheetLayout::MarginMap margins;
  std::vector<std::size_t> crossings;  // ascending
};

struct StackedDimensions {
  std::vector<ViewDimension> dimensions;
  std::vector<int> rows;
  SheetLayout::MarginMap margins;
};

struct ViewCaption {
  std::string title;
  std::optional<std::string> subtitle;
};

DimensionStack stackDimensions(const std::vector<ViewDimension>& dimensions, double scale, const TextMeasurer& measure);

// Flips figures, then moves dimensions to the opposite side, while that lowers the crossings.
StackedDimensions resolveCrossings(const std::vector<ViewDimension>& dimensions, double scale,
                                   const TextMeasurer& measure);

// The stacked dimensions with margins grown for captions, the outer corner's radius callout and
// the minimum rooms of the front and top views. `locale` writes the callout (empty: current).
StackedDimensions viewMargins(const std::vector<ViewDimension>& dimensions,
                              const std::set<SheetView::Kind>& captionKinds, const PartMeasures& measures,
                              const std::map<SheetView::Kind, ViewCaption>& captions, const SheetLayout::Sizes& sizes,
                              double scale, const TextMeasurer& measure, std::string_view locale = {});

}  // namespace zelto
