#pragma once

#include <cstdint>
#include <vector>

#include "ZeltoExport/Drawings/PlaneCellMap.hpp"
#include "ZeltoExport/Drawings/ProjectedPolyline.hpp"

namespace zelto {

// The segments of a view drawn so far, to keep a later segment from repeating one: only the parts
// of a new segment that no accepted segment covers (within `tolerance`) are accepted.
class SegmentIndex {
 public:
  SegmentIndex(double cellSize, double tolerance) : cellSize_(cellSize), tolerance_(tolerance) {}

  // The uncovered pieces of the segment, longer than the tolerance, in order from its start; they
  // are accepted and cover later segments.
  std::vector<ProjectedPolyline::Segment> insert(PlanePoint a, PlanePoint b);

 private:
  struct CellRange {
    std::int64_t lowX, highX, lowY, highY;
  };

  CellRange rangeOf(PlanePoint p, PlanePoint q) const;
  std::vector<std::pair<double, double>> coveredIntervals(PlanePoint a, PlanePoint b) const;
  void accept(const ProjectedPolyline::Segment& segment);

  double cellSize_;
  double tolerance_;
  std::vector<ProjectedPolyline::Segment> accepted_;
  mutable std::vector<std::uint64_t> lastVisit_;  // per accepted segment, the last lookup that saw it
  mutable std::uint64_t visit_ = 0;
  PlaneCellMap cells_;
};

}  // namespace zelto
