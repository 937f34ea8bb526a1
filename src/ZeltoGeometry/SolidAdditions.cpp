// Material added to a part: a rib along a segment and a gusset.

#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/SegmentPlacement.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {

Solid Solid::addingRib(Point2D from, Point2D to, Millimeters thickness, Millimeters height, Millimeters baseZ) const {
  requirePositive(thickness, "thickness");
  requirePositive(height, "height");
  requireFinite(baseZ, "baseZ");
  const SegmentPlacement placement = segmentPlacement(from, to);
  const Solid rib = box(placement.length, thickness, height)
                        .rotated(Degrees(0.0), Degrees(0.0), placement.angle)
                        .translated(placement.midpoint.x, placement.midpoint.y, baseZ);
  return union_(rib);
}

Solid Solid::addingGusset(const Vector3D& at, Degrees facing, Millimeters size, Millimeters thickness) const {
  requirePositive(size, "size");
  requirePositive(thickness, "thickness");
  requireFiniteAngle(facing, "facing");
  // The wedge's upright face goes into the plane y = 0 with its foot along +y; turning it by
  // facing − 90 points the foot in the direction `facing`.
  const Solid gusset = wedge(thickness, size, size)
                           .translated(Millimeters(0.0), size / 2.0, Millimeters(0.0))
                           .rotated(Degrees(0.0), Degrees(0.0), Degrees(facing.value - 90.0))
                           .translated(at);
  return union_(gusset);
}

}  // namespace zelto
