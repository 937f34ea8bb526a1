#pragma once

// Helpers for tests of solids: the error an operation throws, and the user's view of a result
// (closed manifold, volume, bounds).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto::testing {

// The error `operation` throws; nothing when it succeeds.
inline std::optional<GeometryError> errorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const GeometryError& error) {
    return error;
  }
  return std::nullopt;
}

// "name: reason" of an invalidParameter error, the description of any other, "" for success.
inline std::string refusalOf(const std::function<void()>& operation) {
  const std::optional<GeometryError> error = errorOf(operation);
  if (!error) return "";
  if (error->kind() != GeometryError::Case::invalidParameter) return error->description();
  return error->name() + ": " + error->reason();
}

// The solid's mesh is a closed manifold as a slicer reads it, without zero-area triangles, and its
// volume is positive.
inline void expectClosedSolid(const Solid& solid) {
  const Mesh mesh = solid.toMesh();
  EXPECT_TRUE(mesh.isClosedManifold());
  EXPECT_FALSE(mesh.hasZeroAreaTriangle());
  EXPECT_GT(solid.volume().value, 0.0);
}

inline void expectBounds(const Solid& solid, const Vector3D& min, const Vector3D& max, double tolerance = 1e-9) {
  const std::optional<BoundingBox> box = solid.boundingBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->min.x.value, min.x.value, tolerance);
  EXPECT_NEAR(box->min.y.value, min.y.value, tolerance);
  EXPECT_NEAR(box->min.z.value, min.z.value, tolerance);
  EXPECT_NEAR(box->max.x.value, max.x.value, tolerance);
  EXPECT_NEAR(box->max.y.value, max.y.value, tolerance);
  EXPECT_NEAR(box->max.z.value, max.z.value, tolerance);
}

// Relative comparison of volumes. Meshes hold rounded coordinates and their volume is a sum over
// triangles whose order optimisation and parallel Booleans may change, so two builds of one shape
// agree to rounding, not bit for bit; the default allows that and nothing a user could see.
inline void expectVolume(const Solid& solid, double expected, double relativeTolerance = 1e-9) {
  EXPECT_NEAR(solid.volume().value, expected, std::abs(expected) * relativeTolerance);
}

// The triangles of a mesh by their corners' coordinates, each starting at its smallest corner and
// keeping its winding, in sorted order: equal for two meshes of one surface whatever order the
// Booleans listed their vertices and triangles in (which may follow where threads allocated).
inline std::vector<std::array<std::array<float, 3>, 3>> surfaceOf(const Mesh& mesh) {
  std::vector<std::array<std::array<float, 3>, 3>> surface;
  for (const auto& t : mesh.triangles) {
    std::array<std::array<float, 3>, 3> corners{mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]};
    std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
    surface.push_back(corners);
  }
  std::sort(surface.begin(), surface.end());
  return surface;
}

// Two solids of the same volume, within the rounding that expectVolume allows.
inline void expectSameVolume(const Solid& solid, const Solid& reference) {
  expectVolume(solid, reference.volume().value);
}

// Area of a regular n-gon of circumradius r.
inline double polygonArea(double n, double r) { return n / 2.0 * r * r * std::sin(2.0 * std::numbers::pi / n); }

}  // namespace zelto::testing
