#pragma once

#include <vector>

#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Profile2D.hpp"

namespace zelto {

// The one-contour outline through `points` in their order. Nothing is checked: the solid
// operations that take the outline refuse unusable ones.
Profile2D polygonProfile(std::vector<Point2D> points);

}  // namespace zelto
