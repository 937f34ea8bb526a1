#pragma once

#include <utility>
#include <vector>

#include "ZeltoExport/Drawings/PlanePoint.hpp"

namespace zelto {

// One drawn line of a view, in model millimetres.
struct ProjectedPolyline {
  std::vector<PlanePoint> points;
  // The line runs on from the last point back to the first, which is not repeated.
  bool isClosed = false;

  using Segment = std::pair<PlanePoint, PlanePoint>;

  // Joins segments into polylines: ends within a quarter of `tolerance` weld (first-made point
  // wins), chains run through points met by exactly two segments, a chain that returns to its start
  // is closed and starts at its earliest point, and points where a line runs straight on are
  // dropped. Segments whose ends weld together vanish. Returned in the order traced.
  static std::vector<ProjectedPolyline> joined(const std::vector<Segment>& segments, double tolerance);

  friend bool operator==(const ProjectedPolyline&, const ProjectedPolyline&) = default;
};

}  // namespace zelto
