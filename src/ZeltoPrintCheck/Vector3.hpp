#pragma once

#include <array>
#include <cmath>

namespace zelto {

// The plain double 3-vector of the print check's arithmetic (positions, normals, ray directions).
using Vector3 = std::array<double, 3>;

inline constexpr Vector3 sum(const Vector3& a, const Vector3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

inline constexpr Vector3 difference(const Vector3& a, const Vector3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline constexpr Vector3 scaled(const Vector3& a, double factor) {
  return {a[0] * factor, a[1] * factor, a[2] * factor};
}

inline constexpr Vector3 divided(const Vector3& a, double divisor) {
  return {a[0] / divisor, a[1] / divisor, a[2] / divisor};
}

inline constexpr double dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline double length(const Vector3& a) { return std::sqrt(dot(a, a)); }

}  // namespace zelto
