#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zelto::meshlib {

// Planar contours of (x, y) points, the adapter's polygon list. Outer boundaries run
// counter-clockwise and holes clockwise wherever a region has been normalised.
using Point2 = std::array<double, 2>;
using Contour = std::vector<Point2>;
using Polygons = std::vector<Contour>;

// Indices of a triangle's corners into all contours' points counted together, in input order.
using IndexTriangle = std::array<std::uint32_t, 3>;

// The polygon list behind flat polygons: `counts[i]` points per contour taken one after another
// from `points` (x, y pairs). A count of zero or less gives an empty contour and takes no points.
// Null arrays or a negative contour count give no contours.
Polygons polygonsFromFlat(const double* points, const std::int32_t* counts, std::int32_t contourCount);

}  // namespace zelto::meshlib
