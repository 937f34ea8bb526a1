#include "ZeltoExport/Drawings/DimensionPlacement.hpp"

#include <algorithm>

#include "ZeltoExport/Drawings/DimensionFigures.hpp"
#include "ZeltoExport/Drawings/DraftingStandard.hpp"

namespace zelto::TechnicalDrawing {
namespace {

namespace D = DraftingStandard::Dimensioning;

constexpr double lineThickness = 1.0;

double lineAt(const SheetView& view, SheetSide side, double offset, double scale) {
  switch (side) {
    case SheetSide::top:
      return view.origin.y + scale * view.size.y + offset;
    case SheetSide::bottom:
      return view.origin.y - offset;
    case SheetSide::left:
      return view.origin.x - offset;
    case SheetSide::right:
      break;
  }
  return view.origin.x + scale * view.size.x + offset;
}

void setLabelFrame(Placement& p, double width) {
  const double start = p.labelCentre - width / 2;
  if (p.horizontal) {
    p.labelFrame = {start, p.line + D::textOffset, width, D::textHeight};
  } else {
    p.labelFrame = {p.line - D::textOffset - D::textHeight, start, D::textHeight, width};
  }
}

}  // namespace

std::optional<Placement> placement(std::size_t index, const std::vector<ViewDimension>& dimensions,
                                   const std::vector<int>& rows, const std::map<SheetView::Kind, SheetView>& views,
                                   double scale, const TextMeasurer& measure) {
  if (index >= dimensions.size() || index >= rows.size() || rows[index] < 0) {
    return std::nullopt;
  }
  const ViewDimension& d = dimensions[index];
  const auto found = views.find(d.view);
  if (found == views.end()) {
    return std::nullopt;
  }
  const SheetView& view = found->second;
  Placement p;
  p.view = d.view;
  p.side = d.side;
  p.line = lineAt(view, d.side, D::firstLineOffset + D::lineSpacing * rows[index], scale);
  p.from = view.origin + scale * (d.a - view.low);
  p.to = view.origin + scale * (d.b - view.low);
  p.horizontal = isHorizontal(d.side);
  p.label = d.label;
  p.labelAtLow = d.labelAtLow;
  const double a = p.horizontal ? p.from.x : p.from.y;
  const double b = p.horizontal ? p.to.x : p.to.y;
  const double low = std::min(a, b);
  const double high = std::max(a, b);
  const double span = high - low;
  const double width = measure ? measure(d.label, false, D::textHeight) : 0.0;
  const bool isShort = DimensionFigures::isShort(span);
  const double lineStart = isShort ? low - DimensionFigures::shortRunOut : low;
  const double lineLength = span + (isShort ? 2 * DimensionFigures::shortRunOut : 0.0);
  if (p.horizontal) {
    p.lineFrame = {lineStart, p.line - lineThickness / 2, lineLength, lineThickness};
  } else {
    p.lineFrame = {p.line - lineThickness / 2, lineStart, lineThickness, lineLength};
  }
  p.labelCentre = DimensionFigures::labelCentre(low, high, width, d.labelAtLow);
  setLabelFrame(p, width);
  return p;
}

Placement withLabelCentre(Placement p, double centre, double width) {
  p.labelCentre = centre;
  setLabelFrame(p, width);
  // The line runs on beneath figures beyond it.
  const double start = centre - width / 2;
  if (p.horizontal) {
    const double low = std::min(p.lineFrame.x, start);
    const double high = std::max(p.lineFrame.x + p.lineFrame.width, start + width);
    p.lineFrame.x = low;
    p.lineFrame.width = high - low;
  } else {
    const double low = std::min(p.lineFrame.y, start);
    const double high = std::max(p.lineFrame.y + p.lineFrame.height, start + width);
    p.lineFrame.y = low;
    p.lineFrame.height = high - low;
  }
  return p;
}

std::vector<Placement> placements(const std::vector<ViewDimension>& dimensions, const std::vector<int>& rows,
                                  const std::map<SheetView::Kind, SheetView>& views, double scale,
                                  const TextMeasurer& measure) {
  std::vector<Placement> result;
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    if (std::optional<Placement> p = placement(i, dimensions, rows, views, scale, measure)) {
      result.push_back(std::move(*p));
    }
  }
  return result;
}

}  // namespace zelto::TechnicalDrawing
