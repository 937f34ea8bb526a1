#pragma once

#include "ZeltoGeometry/MeshLibrary/Polygons.hpp"

namespace zelto::meshlib {

// Which points a set of contours fills.
enum class FillRule { evenOdd, nonZero, positive };

// Points are snapped to this many integer units per millimetre while regions are combined.
inline constexpr double kRegionScale = 1.0e6;

// The region the contours fill under the rule, as contours that do not cross (they may touch at
// points): outer boundaries counter-clockwise, holes clockwise. Points that survive unchanged keep their exact input
// coordinates when `keepInputPoints` is set; new points (crossings) are snapped to the grid.
// Throws std::invalid_argument for non-finite or out-of-range coordinates.
Polygons fillRegion(const Polygons& contours, FillRule rule, bool keepInputPoints = true);

// The same region cut to x >= 0; points on the cut lie exactly on x = 0.
Polygons fillRegionRightOfAxis(const Polygons& contours, FillRule rule, bool keepInputPoints = true);

}  // namespace zelto::meshlib
