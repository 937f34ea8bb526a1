#pragma once

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// A solid whose shape is drawn flat: `profile`, drawn in the XY plane, extruded along Z from z = 0
// to `height`, then turned into place about the axes through the origin, one axis at a time: first
// by `aboutX` about X, then by `aboutY` about Y, then by `aboutZ` about Z (right-hand rule: +90°
// about X takes +Y to +Z and +Z to -Y). Builders draw cutters and lugs this way and move the result
// afterwards. Throws the extrusion's GeometryError.
Solid turnedExtrusion(const Profile2D& profile, Millimeters height, Degrees aboutX, Degrees aboutY = Degrees(0.0),
                      Degrees aboutZ = Degrees(0.0));

}  // namespace zelto
