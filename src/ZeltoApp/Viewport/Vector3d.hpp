#pragma once

#include <cmath>

namespace zelto {

// Three 64-bit floats: a point or a direction of the model in millimetres (Z up), as measured on
// the part.
struct Vector3d {
  double x = 0;
  double y = 0;
  double z = 0;

  friend bool operator==(const Vector3d&, const Vector3d&) = default;
  friend Vector3d operator+(Vector3d a, Vector3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3d operator-(Vector3d a, Vector3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3d operator*(Vector3d a, double s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3d operator/(Vector3d a, double s) { return {a.x / s, a.y / s, a.z / s}; }
  double dot(Vector3d b) const { return x * b.x + y * b.y + z * b.z; }
  Vector3d cross(Vector3d b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
  double length() const { return std::sqrt(dot(*this)); }
  double distance(Vector3d b) const { return (*this - b).length(); }
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

}  // namespace zelto
