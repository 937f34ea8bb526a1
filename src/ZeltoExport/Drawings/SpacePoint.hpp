#pragma once

#include <cmath>

namespace zelto {

// A point or vector in space, in plain double millimetres.
struct SpacePoint {
  double x = 0;
  double y = 0;
  double z = 0;

  friend constexpr bool operator==(const SpacePoint&, const SpacePoint&) = default;
  friend constexpr SpacePoint operator+(SpacePoint a, SpacePoint b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr SpacePoint operator-(SpacePoint a, SpacePoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr SpacePoint operator*(double s, SpacePoint a) { return {s * a.x, s * a.y, s * a.z}; }
};

constexpr double dot(SpacePoint a, SpacePoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr SpacePoint cross(SpacePoint a, SpacePoint b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(SpacePoint a) { return std::sqrt(dot(a, a)); }
inline bool isFinite(SpacePoint a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

}  // namespace zelto
