#pragma once

// The adapter's own builders of the primitive solids. Each returns a closed, outward-oriented mesh
// with status 0, the empty mesh for degenerate sizes, or a failure status.

#include <cstdint>

#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

namespace zelto::meshlib {

// Segment count of a sphere asked for with a non-positive count.
inline constexpr std::int32_t defaultSphereSegments = 32;

// A box from the origin to the size, or centred on the origin. Any size <= 0 gives the empty solid.
SolidResult buildCube(double x, double y, double z, bool center);

// A cylinder or frustum around z, rings of `segments` vertices starting at +x. A radius of 0 on one
// end closes that end with a single apex. Both radii 0, a negative radius, a height <= 0 or fewer
// than 3 segments give the empty solid.
SolidResult buildCylinder(double height, double radiusLow, double radiusHigh, std::int32_t segments, bool center);

// A sphere centred on the origin with its poles exactly at +-radius and `segments` vertices on the
// equator (and on every latitude ring). segments <= 0 means defaultSphereSegments; 1 and 2 become 3.
// A radius <= 0 gives the empty solid.
SolidResult buildSphere(double radius, std::int32_t segments);

// The tetrahedron with the vertices (1, 1, 1), (1, -1, -1), (-1, 1, -1), (-1, -1, 1).
SolidResult buildTetrahedron();

}  // namespace zelto::meshlib
