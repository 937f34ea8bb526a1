#pragma once

#include <string>

#include "ZeltoExport/Drawings/PlanePoint.hpp"
#include "ZeltoExport/Drawings/SheetSide.hpp"
#include "ZeltoExport/Drawings/SheetView.hpp"

namespace zelto {

// One linear dimension requested for a view. Top and bottom dimensions measure the x distance
// between `a` and `b`, left and right ones the y distance; both ends are in the view's coordinates.
struct ViewDimension {
  struct Axes {
    bool from = false;
    bool to = false;
    friend bool operator==(const Axes&, const Axes&) = default;
  };

  SheetView::Kind view = SheetView::Kind::front;
  SheetSide side = SheetSide::top;
  PlanePoint a;
  PlanePoint b;
  std::string label;
  bool isAnchored = false;  // taken from a template's declared dimension
  Axes axes;                // whether each end is the axis of a round feature
  // Figures that do not fit between the arrows go beyond the low end instead of the high end.
  bool labelAtLow = false;

  friend bool operator==(const ViewDimension&, const ViewDimension&) = default;
};

}  // namespace zelto
