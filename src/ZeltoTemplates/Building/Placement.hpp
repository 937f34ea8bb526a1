#pragma once

#include <cstdint>
#include <vector>

#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The one-contour outline through `points` in their order. Nothing is checked: the solid
// operations that take the outline refuse unusable ones.
Profile2D polygonProfile(std::vector<Point2D> points);

// `count` evenly spaced coordinates from `from` to `to`, both ends included (descending when `to`
// is the smaller): none for a count below 1, the midpoint for 1. Callers bound the count.
std::vector<double> spacedPositions(std::int64_t count, double from, double to);

// A solid whose shape is drawn flat: `profile`, drawn in the XY plane, extruded along Z from z = 0
// to `height`, then turned into place about the axes through the origin, one axis at a time: first
// by `aboutX` about X, then by `aboutY` about Y, then by `aboutZ` about Z (right-hand rule: +90°
// about X takes +Y to +Z and +Z to -Y). Builders draw cutters and lugs this way and move the result
// afterwards. Throws the extrusion's GeometryError.
Solid turnedExtrusion(const Profile2D& profile, Millimeters height, Degrees aboutX, Degrees aboutY = Degrees(0.0),
                      Degrees aboutZ = Degrees(0.0));

// Between a box and its lid laid out beside it on the bed.
inline constexpr double lidGap = 10;

// `lid` moved `lidGap` beyond `box` along +x with its underside on the bed, united with the box:
// both print in one go. Boxes and lids without bounds are united where they stand.
Solid laidBeside(const Solid& box, const Solid& lid);

}  // namespace zelto
