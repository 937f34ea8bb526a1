#pragma once

#include <array>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

namespace zelto::meshlib {

// The convex hull of the points as a closed, outward-oriented solid. Fewer than four points, or
// points that all lie in one plane, give the empty solid; a non-finite coordinate gives status
// nonFiniteVertex.
SolidResult convexHull(const std::vector<std::array<double, 3>>& points);

}  // namespace zelto::meshlib
