#pragma once

#include <cstdint>
#include <vector>

#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The count + 1 points of a circular bend: center + radius × (cos φᵢ, sin φᵢ) with
// φᵢ = angle × i / count − 90°, `angle` in radians. The arc starts straight below the centre and
// turns counter-clockwise. Throws GeometryError ("count") when count is below 1.
std::vector<Point2D> bendArc(std::int64_t count, Millimeters radius, double angle, Point2D center);

}  // namespace zelto
