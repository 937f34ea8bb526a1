#include "ZeltoExport/Drawings/SheetLayout.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zelto::SheetLayout {
namespace {

using Kind = SheetView::Kind;

// Rows from the bottom of the sheet, and the kinds of each column.
struct Table {
  std::vector<std::vector<Kind>> rows;
  std::vector<Kind> left;
  std::vector<Kind> right;
};

Table table(Arrangement arrangement, bool hasPart2) {
  Table result;
  if (arrangement == Arrangement::sectionBeside) {
    result.rows = {{Kind::top, Kind::sectionA}, {Kind::front, Kind::sectionB}};
    result.left = {Kind::front, Kind::top, Kind::part2};
    result.right = {Kind::sectionB, Kind::sectionA};
  } else {
    result.rows = {{Kind::sectionA}, {Kind::top}, {Kind::front, Kind::sectionB}};
    result.left = {Kind::front, Kind::top, Kind::sectionA, Kind::part2};
    result.right = {Kind::sectionB};
  }
  if (hasPart2) {
    result.rows.insert(result.rows.begin(), {Kind::part2});
  }
  return result;
}

bool contains(const std::vector<Kind>& kinds, Kind kind) { return std::ranges::find(kinds, kind) != kinds.end(); }

bool isPresent(const Sizes& sizes, Kind kind) { return sizes.contains(kind); }

PlanePoint sizeOf(const Sizes& sizes, Kind kind) {
  const auto found = sizes.find(kind);
  return found == sizes.end() ? PlanePoint{} : found->second;
}

Margins marginsOf(const MarginMap& margins, Kind kind) {
  const auto found = margins.find(kind);
  return found == margins.end() ? Margins{} : found->second;
}

bool isUsable(double value) { return std::isfinite(value) && value >= 0; }

bool areUsable(const Sizes& sizes, const MarginMap& margins) {
  const bool sizesOk = std::ranges::all_of(
      sizes, [](const auto& entry) { return isUsable(entry.second.x) && isUsable(entry.second.y); });
  const bool marginsOk = std::ranges::all_of(margins, [](const auto& entry) {
    const Margins& m = entry.second;
    return isUsable(m.left) && isUsable(m.right) && isUsable(m.top) && isUsable(m.bottom);
  });
  return sizesOk && marginsOk;
}

}  // namespace

double& Margins::on(SheetSide side) {
  switch (side) {
    case SheetSide::top:
      return top;
    case SheetSide::bottom:
      return bottom;
    case SheetSide::left:
      return left;
    case SheetSide::right:
      break;
  }
  return right;
}

double Margins::on(SheetSide side) const { return const_cast<Margins&>(*this).on(side); }

double largestMargin(std::span<const SheetView::Kind> kinds, SheetSide side, const Sizes& sizes,
                     const MarginMap& margins) {
  double largest = 0;
  for (const Kind kind : kinds) {
    if (isPresent(sizes, kind)) {
      largest = std::max(largest, marginsOf(margins, kind).on(side));
    }
  }
  return largest;
}

std::optional<std::map<SheetView::Kind, PlanePoint>> arrange(const Sizes& sizes, const MarginMap& margins,
                                                             Arrangement arrangement, double scale, Region region,
                                                             double gap, double holeReserve) {
  if (!isUsable(scale) || !isUsable(gap) || !isUsable(holeReserve) || !isUsable(region.width) ||
      !isUsable(region.height) || !std::isfinite(region.x) || !std::isfinite(region.y) || !areUsable(sizes, margins)) {
    return std::nullopt;
  }
  const Table layout = table(arrangement, isPresent(sizes, Kind::part2));
  const auto extra = [&](Kind kind) { return kind == Kind::sectionA ? holeReserve : 0.0; };
  const auto width = [&](Kind kind) { return scale * sizeOf(sizes, kind).x; };
  const auto columnWidth = [&](const std::vector<Kind>& kinds) {
    double widest = 0;
    for (const Kind kind : kinds) {
      widest = std::max(widest, width(kind));
    }
    return widest;
  };
  const double leftWidth = columnWidth(layout.left);
  const double rightWidth = columnWidth(layout.right);
  const double leftRoom = std::max(4.0, largestMargin(layout.left, SheetSide::left, sizes, margins));

  double columnGap = gap;
  double overhang = 0;
  for (const std::vector<Kind>& row : layout.rows) {
    std::vector<Kind> inLeft;
    std::vector<Kind> inRight;
    for (const Kind kind : row) {
      (contains(layout.left, kind) ? inLeft : inRight).push_back(kind);
    }
    if (!inLeft.empty() && !inRight.empty()) {
      double leftNeed = 0;
      for (const Kind kind : inLeft) {
        leftNeed = std::max(leftNeed, marginsOf(margins, kind).right + extra(kind));
      }
      columnGap = std::max(columnGap, leftNeed + largestMargin(inRight, SheetSide::left, sizes, margins));
    } else if (inRight.empty()) {
      for (const Kind kind : row) {
        if (isPresent(sizes, kind)) {
          overhang = std::max(overhang, width(kind) - leftWidth + extra(kind) + marginsOf(margins, kind).right);
        }
      }
    }
  }
  double rightRoom = std::max(4.0, overhang - columnGap - rightWidth);
  for (const Kind kind : layout.right) {
    if (isPresent(sizes, kind)) {
      rightRoom = std::max(rightRoom, marginsOf(margins, kind).right + extra(kind));
    }
  }

  std::vector<double> heights;
  std::vector<double> below;
  for (std::size_t i = 0; i < layout.rows.size(); ++i) {
    const std::vector<Kind>& row = layout.rows[i];
    double height = 0;
    for (const Kind kind : row) {
      height = std::max(height, scale * sizeOf(sizes, kind).y);
    }
    heights.push_back(height);
    const double bottom = largestMargin(row, SheetSide::bottom, sizes, margins);
    below.push_back(i == 0 ? std::max(4.0, bottom)
                           : std::max(gap, largestMargin(layout.rows[i - 1], SheetSide::top, sizes, margins) + bottom));
  }
  const double above = std::max(4.0, largestMargin(layout.rows.back(), SheetSide::top, sizes, margins));

  const double totalWidth = leftRoom + leftWidth + columnGap + rightWidth + rightRoom;
  double totalHeight = above;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    totalHeight += below[i] + heights[i];
  }
  // Sums of many margins carry rounding; a hair's excess still fits.
  constexpr double slack = 1e-9;
  if (!(totalWidth <= region.width + slack) || !(totalHeight <= region.height + slack)) {
    return std::nullopt;
  }
  const double xLeft = region.x + (region.width - totalWidth) / 2 + leftRoom;
  const double xRight = xLeft + leftWidth + columnGap;
  double y = region.y + (region.height - totalHeight) / 2;
  std::map<SheetView::Kind, PlanePoint> positions;
  for (std::size_t i = 0; i < layout.rows.size(); ++i) {
    y += below[i];
    for (const Kind kind : layout.rows[i]) {
      positions[kind] = {contains(layout.left, kind) ? xLeft : xRight, y};
    }
    y += heights[i];
  }
  return positions;
}

}  // namespace zelto::SheetLayout
