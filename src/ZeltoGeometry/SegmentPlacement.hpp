#pragma once

#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// Where a tool that runs between two points goes: a tool built along local x and centred on the
// origin is turned about z by `angle` and moved to `midpoint`.
struct SegmentPlacement {
  Millimeters length;
  Point2D midpoint;
  Degrees angle;  // direction from `from` to `to`, counter-clockwise from +x
};

// Throws GeometryError ("to", "les deux extrémités sont confondues.") when the ends are not more
// than 1e-9 mm apart or the length is not finite.
SegmentPlacement segmentPlacement(Point2D from, Point2D to);

}  // namespace zelto
