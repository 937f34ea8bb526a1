#include "ZeltoGeometry/SegmentPlacement.hpp"

#include <cmath>

#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {

SegmentPlacement segmentPlacement(Point2D from, Point2D to) {
  const double dx = to.x.value - from.x.value;
  const double dy = to.y.value - from.y.value;
  const double length = std::hypot(dx, dy);
  if (!(length > 1e-9) || !std::isfinite(length)) {
    throw GeometryError::invalidParameter("to", "les deux extrémités sont confondues.");
  }
  return SegmentPlacement{Millimeters(length),
                          Point2D{(from.x.value + to.x.value) / 2.0, (from.y.value + to.y.value) / 2.0},
                          Degrees(std::atan2(dy, dx) * 180.0 / 3.141592653589793)};
}

}  // namespace zelto
