#pragma once

#include <array>
#include <vector>

#include "ZeltoExport/Drawings/PlanePoint.hpp"
#include "ZeltoExport/Drawings/ProjectedPolyline.hpp"
#include "ZeltoExport/Drawings/ProjectionFrame.hpp"

namespace zelto {

// One view on the drawing sheet. A point p of the view's own coordinates (model millimetres) lies
// on the sheet at origin + (p - low) × scale.
struct SheetView {
  enum class Kind { front, top, sectionA, sectionB, part2 };
  static constexpr std::array<Kind, 5> allKinds = {Kind::front, Kind::top, Kind::sectionA, Kind::sectionB, Kind::part2};

  Kind kind = Kind::front;
  ProjectionFrame frame = ProjectionFrame::front();
  PlanePoint low;   // lower left corner of the content
  PlanePoint size;  // width and height of the content
  std::vector<ProjectedPolyline> anchors;
  PlanePoint origin;  // where `low` lands on the sheet

  // True when some anchor passes within `tolerance` of `point`.
  bool isNearAnchor(PlanePoint point, double tolerance) const;
  // True when some closed anchor of more than 5 points is a circle around `center`.
  bool hasCircleAnchor(PlanePoint center, double tolerance) const;

  friend bool operator==(const SheetView&, const SheetView&) = default;
};

}  // namespace zelto
