#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoExport/Drawings/DrawingCanvas.hpp"
#include "ZeltoExport/Drawings/PlanePoint.hpp"
#include "ZeltoExport/Drawings/SheetRect.hpp"
#include "ZeltoExport/Drawings/SheetView.hpp"
#include "ZeltoExport/Drawings/ViewDimension.hpp"

namespace zelto::TechnicalDrawing {

// One dimension ready to draw, sheet millimetres.
struct Placement {
  SheetView::Kind view = SheetView::Kind::front;
  SheetSide side = SheetSide::top;
  PlanePoint from;
  PlanePoint to;
  bool horizontal = true;
  double line = 0;  // the y of a horizontal dimension line, the x of a vertical one
  std::string label;
  bool labelAtLow = false;
  SheetRect lineFrame;     // the dimension line, outside arrows included
  SheetRect labelFrame;    // the figures
  double labelCentre = 0;  // the figures' middle along the line
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The placement with its figures centred at `centre` along its line (the line itself is drawn on
// beneath them); `width` is the figures' width.
Placement withLabelCentre(Placement placement, double centre, double width);

// The placement of dimension `index` in its row on its placed view; nothing when the view is
// missing or the index or its row is out of range.
std::optional<Placement> placement(std::size_t index, const std::vector<ViewDimension>& dimensions,
                                   const std::vector<int>& rows, const std::map<SheetView::Kind, SheetView>& views,
                                   double scale, const TextMeasurer& measure);

// One placement per dimension whose view exists, in the order of `dimensions`.
std::vector<Placement> placements(const std::vector<ViewDimension>& dimensions, const std::vector<int>& rows,
                                  const std::map<SheetView::Kind, SheetView>& views, double scale,
                                  const TextMeasurer& measure);

}  // namespace zelto::TechnicalDrawing
