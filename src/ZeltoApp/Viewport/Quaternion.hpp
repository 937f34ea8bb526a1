#pragma once

#include <cmath>

#include "ZeltoApp/Viewport/Vector3f.hpp"

namespace zelto {

// A rotation as a quaternion of 32-bit floats: imaginary part (x, y, z), real part w.
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  friend bool operator==(const Quaternion&, const Quaternion&) = default;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  // The rotation by `angle` radians about the unit vector `axis`.
  static Quaternion fromAxisAngle(Vector3f axis, float angle) {
    const float s = std::sin(angle / 2);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2)};
  }

  // The rotation whose matrix has the columns c0, c1, c2 (orthonormal), by the trace method.
  static Quaternion fromMatrixColumns(Vector3f c0, Vector3f c1, Vector3f c2) {
    const float m00 = c0.x, m10 = c0.y, m20 = c0.z;
    const float m01 = c1.x, m11 = c1.y, m21 = c1.z;
    const float m02 = c2.x, m12 = c2.y, m22 = c2.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace >= 0) {
      const float w = std::sqrt(trace + 1) / 2;
      const float f = 4 * w;
      q = {(m21 - m12) / f, (m02 - m20) / f, (m10 - m01) / f, w};
    } else if (m00 >= m11 && m00 >= m22) {
      const float x = std::sqrt(1 + m00 - m11 - m22) / 2;
      const float f = 4 * x;
      q = {x, (m01 + m10) / f, (m02 + m20) / f, (m21 - m12) / f};
    } else if (m11 >= m22) {
      const float y = std::sqrt(1 + m11 - m00 - m22) / 2;
      const float f = 4 * y;
      q = {(m01 + m10) / f, y, (m12 + m21) / f, (m02 - m20) / f};
    } else {
      const float z = std::sqrt(1 + m22 - m00 - m11) / 2;
      const float f = 4 * z;
      q = {(m02 + m20) / f, (m12 + m21) / f, z, (m10 - m01) / f};
    }
    return q.normalized();
  }

  float lengthSquared() const { return x * x + y * y + z * z + w * w; }
  float length() const { return std::sqrt(lengthSquared()); }

  // A quaternion of length 0 (or whose length is not a number) stands for no rotation.
  Quaternion normalized() const {
    const float squared = lengthSquared();
    if (!(squared > 0) || !std::isfinite(squared)) {
      return identity();
    }
    const float n = std::sqrt(squared);
    return {x / n, y / n, z / n, w / n};
  }

  Quaternion conjugate() const { return {-x, -y, -z, w}; }

  Quaternion inverse() const {
    const float squared = lengthSquared();
    if (!(squared > 0)) {
      return identity();
    }
    const Quaternion c = conjugate();
    return {c.x / squared, c.y / squared, c.z / squared, c.w / squared};
  }

  // The Hamilton product p ⊗ q: the rotation q first, then p.
  friend Quaternion operator*(const Quaternion& p, const Quaternion& q) {
    return {p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
            p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
  }

  // `v` turned by this rotation (assumed of unit length).
  Vector3f rotate(Vector3f v) const {
    const Quaternion r = *this * Quaternion{v.x, v.y, v.z, 0} * conjugate();
    return {r.x, r.y, r.z};
  }

  // The shortest-path interpolation from `a` (t = 0) to `b` (t = 1), normalised.
  static Quaternion slerp(Quaternion a, Quaternion b, float t) {
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosine < 0) {
      cosine = -cosine;
      b = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa = 1 - t;
    float wb = t;
    if (cosine < 0.9995f) {
      const float angle = std::acos(cosine);
      const float sine = std::sin(angle);
      wa = std::sin((1 - t) * angle) / sine;
      wb = std::sin(t * angle) / sine;
    }
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}.normalized();
  }
};

}  // namespace zelto
