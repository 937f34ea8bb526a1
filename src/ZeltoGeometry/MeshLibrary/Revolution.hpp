#pragma once

#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Polygons.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

// Segments chosen when the caller gives none: about one per millimetre of the largest circle,
// at most 36 per full turn (every 10 degrees), a multiple of four and at least four, then the
// share of the swept angle, at least one.
std::int32_t defaultRevolutionSegments(double largestRadius, double degrees);

// The closed, outward-oriented mesh of a normalised region of x >= 0 (outer contours
// counter-clockwise, holes clockwise) turned about the z axis: a profile point (x, y) becomes
// (x cos a, x sin a, y) for a from 0 to `degrees` in `segments` equal steps. Points on the axis
// (x == 0) are one vertex each. A full turn (360 degrees) is closed by itself; a partial one gets
// a cap at each end from `caps`, the region's triangulation over its points in order.
TriangleMesh revolveRegion(const Polygons& region, const std::vector<IndexTriangle>& caps, std::int32_t segments,
                           double degrees);

}  // namespace zelto::meshlib
