#pragma once

#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Polygons.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

// How a region rises from z = 0: `divisions` extra layers between bottom and top; the top turned
// by `twistDegrees` (counter-clockwise) and scaled by (scaleX, scaleY), each layer a linear
// step of both. A top scale of (0, 0) closes every contour on an apex over the origin.
struct ExtrusionShape {
  std::int32_t divisions = 0;
  double height = 1.0;
  double twistDegrees = 0.0;
  double scaleX = 1.0;
  double scaleY = 1.0;
};

// The closed, outward-oriented mesh of a normalised region (outer contours counter-clockwise,
// holes clockwise) swept upward; `caps` triangulates the region over its points in order.
TriangleMesh extrudeRegion(const Polygons& region, const std::vector<IndexTriangle>& caps, const ExtrusionShape& shape);

}  // namespace zelto::meshlib
