#pragma once

#include <array>

#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

namespace zelto::meshlib {

// x' = linear * x + offset.
struct AffineTransform {
  std::array<std::array<double, 3>, 3> linear{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  std::array<double, 3> offset{0, 0, 0};

  static AffineTransform translation(double x, double y, double z);
  // About the origin: first about x, then y, then z; exact for multiples of 90 degrees.
  static AffineTransform rotation(double xDegrees, double yDegrees, double zDegrees);
  static AffineTransform scaling(double x, double y, double z);
  // Across the plane through the origin with the given normal, which must not be zero.
  static AffineTransform mirror(double normalX, double normalY, double normalZ);

  double determinant() const;
  bool isFinite() const;
};

// The solid moved by the transform. A failed solid keeps its status; a non-finite transform or a
// non-finite result gives status nonFiniteVertex; a transform that flattens the solid (determinant 0)
// gives the empty solid. Triangles are flipped when the transform mirrors, so the result stays
// outward-facing.
SolidResult transformed(const SolidResult& input, const AffineTransform& transform);

}  // namespace zelto::meshlib
