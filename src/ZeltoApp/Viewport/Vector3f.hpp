#pragma once

#include <cmath>

namespace zelto {

// Three 32-bit floats: a vector of the scene (metres, y up), of the model (millimetres, Z up) or of
// a camera's frame.
struct Vector3f {
  float x = 0;
  float y = 0;
  float z = 0;

  friend bool operator==(const Vector3f&, const Vector3f&) = default;
  friend Vector3f operator+(Vector3f a, Vector3f b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3f operator-(Vector3f a, Vector3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3f operator-(Vector3f a) { return {-a.x, -a.y, -a.z}; }
  friend Vector3f operator*(Vector3f a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  float dot(Vector3f b) const { return x * b.x + y * b.y + z * b.z; }
  Vector3f cross(Vector3f b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
  float length() const { return std::sqrt(dot(*this)); }
  float distance(Vector3f b) const { return (*this - b).length(); }
};

}  // namespace zelto
