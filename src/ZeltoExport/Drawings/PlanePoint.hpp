#pragma once

#include <cmath>

namespace zelto {

// A point or vector of a view plane, in plain double millimetres.
struct PlanePoint {
  double x = 0;
  double y = 0;

  friend constexpr bool operator==(const PlanePoint&, const PlanePoint&) = default;
  friend constexpr PlanePoint operator+(PlanePoint a, PlanePoint b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr PlanePoint operator-(PlanePoint a, PlanePoint b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr PlanePoint operator*(double s, PlanePoint a) { return {s * a.x, s * a.y}; }
};

constexpr double dot(PlanePoint a, PlanePoint b) { return a.x * b.x + a.y * b.y; }
// The z of the 3-D cross product: positive when b turns counter-clockwise from a.
constexpr double cross(PlanePoint a, PlanePoint b) { return a.x * b.y - a.y * b.x; }
inline double length(PlanePoint a) { return std::sqrt(dot(a, a)); }
inline bool isFinite(PlanePoint a) { return std::isfinite(a.x) && std::isfinite(a.y); }

}  // namespace zelto
