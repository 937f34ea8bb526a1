#pragma once

#include <array>
#include <cmath>

#include "ZeltoPrintCheck/Vector3.hpp"

namespace zelto {

// The ray-triangle test that every index of the print check's casts ends in, so that they all give
// the same distances to the bit.

// A corner as the mesh stores it, in floats.
using FloatCorner = std::array<float, 3>;

// Hits at this distance or nearer are the ray's own surface, not another.
inline constexpr double nearestRayHit = 1e-6;
// A determinant or a direction component below this counts as parallel.
inline constexpr double rayParallelLimit = 1e-12;

inline Vector3 widenedCorner(const FloatCorner& corner) {
  return {static_cast<double>(corner[0]), static_cast<double>(corner[1]), static_cast<double>(corner[2])};
}

// Möller–Trumbore: lowers `best` to the distance at which the ray meets the triangle, if nearer and
// farther than `nearestRayHit`. Edges and corners count as inside. Every test is written so that a
// NaN fails it.
inline void meetTriangle(const FloatCorner& corner0, const FloatCorner& corner1, const FloatCorner& corner2,
                         const Vector3& origin, const Vector3& direction, double& best) {
  const Vector3 a = widenedCorner(corner0);
  const Vector3 e1 = difference(widenedCorner(corner1), a);
  const Vector3 e2 = difference(widenedCorner(corner2), a);
  const Vector3 p = cross(direction, e2);
  const double det = dot(e1, p);
  if (!(std::abs(det) > rayParallelLimit)) {
    return;
  }
  const Vector3 s = difference(origin, a);
  const double u = dot(s, p) / det;
  if (!(u >= 0.0 && u <= 1.0)) {
    return;
  }
  const Vector3 q = cross(s, e1);
  const double v = dot(direction, q) / det;
  if (!(v >= 0.0 && u + v <= 1.0)) {
    return;
  }
  const double distance = dot(e2, q) / det;
  if (distance > nearestRayHit && distance < best) {
    best = distance;
  }
}

}  // namespace zelto
