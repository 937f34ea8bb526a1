// The primitives built directly by the library's cylinder, sphere and cube, and those made as
// convex hulls of their corners.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {

namespace {

Solid guarded(zb_solid* pointer) { return Solid(std::make_shared<const ManifoldHandle>(pointer)); }

// Tessellation counts lie within 8...1024, well inside the adapter's 32-bit counts.
std::int32_t segmentCount(const Tessellation& tessellation, Millimeters radius) {
  return static_cast<std::int32_t>(tessellation.segmentsForRadius(radius));
}

using Matrix = std::array<std::array<double, 3>, 3>;

Vector3D operator*(const Matrix& m, const std::array<double, 3>& p) {
  return Vector3D{m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2], m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2],
                  m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2]};
}

constexpr double phi = 1.618033988749895;

struct CanonicalPolyhedron {
  std::vector<std::array<double, 3>> vertices;
  double edge = 1.0;
  std::array<double, 3> restingNormal{};  // outward, not necessarily of unit length
};

std::vector<std::array<double, 3>> cyclicPermutations(const std::vector<std::array<double, 3>>& points) {
  std::vector<std::array<double, 3>> result;
  for (const auto& p : points) {
    result.push_back({p[0], p[1], p[2]});
    result.push_back({p[1], p[2], p[0]});
    result.push_back({p[2], p[0], p[1]});
  }
  return result;
}

std::vector<std::array<double, 3>> cubeCorners() {
  std::vector<std::array<double, 3>> corners;
  for (double x : {-1.0, 1.0}) {
    for (double y : {-1.0, 1.0}) {
      for (double z : {-1.0, 1.0}) corners.push_back({x, y, z});
    }
  }
  return corners;
}

CanonicalPolyhedron canonical(RegularPolyhedron kind) {
  const std::array<double, 3> cornerNormal{-1.0, -1.0, -1.0};
  switch (kind) {
    case RegularPolyhedron::tetrahedron:
      return {{{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}}, 2.8284271247461903, cornerNormal};
    case RegularPolyhedron::cube:
      return {cubeCorners(), 2.0, {0.0, 0.0, -1.0}};
    case RegularPolyhedron::octahedron:
      return {{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}, 1.4142135623730951, cornerNormal};
    case RegularPolyhedron::dodecahedron: {
      std::vector<std::array<double, 3>> vertices = cubeCorners();
      const auto rest =
          cyclicPermutations({{0, 1 / phi, phi}, {0, 1 / phi, -phi}, {0, -1 / phi, phi}, {0, -1 / phi, -phi}});
      vertices.insert(vertices.end(), rest.begin(), rest.end());
      return {vertices, 2.0 / phi, {0.0, -phi, -1.0}};
    }
    case RegularPolyhedron::icosahedron:
      return {cyclicPermutations({{0, 1, phi}, {0, 1, -phi}, {0, -1, phi}, {0, -1, -phi}}), 2.0, cornerNormal};
  }
  return {};
}

// The rotation taking the unit vector n onto t = (0, 0, -1) along the shortest arc.
Matrix rotationOntoFloor(const std::array<double, 3>& n) {
  const std::array<double, 3> t{0.0, 0.0, -1.0};
  const double c = n[0] * t[0] + n[1] * t[1] + n[2] * t[2];
  Matrix r{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  if (c > 0.999999999999) return r;
  if (c < -0.999999999999) return Matrix{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
  const std::array<double, 3> v{n[1] * t[2] - n[2] * t[1], n[2] * t[0] - n[0] * t[2], n[0] * t[1] - n[1] * t[0]};
  const Matrix k{{{0, -v[2], v[1]}, {v[2], 0, -v[0]}, {-v[1], v[0], 0}}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double kk = 0.0;
      for (int m = 0; m < 3; ++m) kk += k[i][m] * k[m][j];
      r[i][j] += k[i][j] + kk / (1.0 + c);
    }
  }
  return r;
}

}  // namespace

Solid Solid::cylinder(Millimeters radius, Millimeters height, const Tessellation& tessellation) {
  requirePositive(radius, "radius");
  requirePositive(height, "height");
  return guarded(zb_cylinder(height.value, radius.value, radius.value, segmentCount(tessellation, radius), false));
}

Solid Solid::frustum(Millimeters bottomRadius, Millimeters topRadius, Millimeters height,
                     const Tessellation& tessellation) {
  requirePositive(bottomRadius, "bottomRadius");
  requirePositive(topRadius, "topRadius");
  requirePositive(height, "height");
  const std::int32_t segments = segmentCount(tessellation, std::max(bottomRadius, topRadius));
  return guarded(zb_cylinder(height.value, bottomRadius.value, topRadius.value, segments, false));
}

Solid Solid::cone(Millimeters radius, Millimeters height, const Tessellation& tessellation) {
  requirePositive(radius, "radius");
  requirePositive(height, "height");
  return guarded(zb_cylinder(height.value, radius.value, 0.0, segmentCount(tessellation, radius), false));
}

Solid Solid::box(Millimeters width, Millimeters depth, Millimeters height) {
  requirePositive(width, "width");
  requirePositive(depth, "depth");
  requirePositive(height, "height");
  return guarded(zb_cube(width.value, depth.value, height.value, true)).translated(0.0, 0.0, height / 2.0);
}

Solid Solid::cube(Millimeters edge) { return box(edge, edge, edge); }

Solid Solid::wedge(Millimeters width, Millimeters depth, Millimeters height) {
  requirePositive(width, "width");
  requirePositive(depth, "depth");
  requirePositive(height, "height");
  std::vector<Vector3D> corners;
  for (const Millimeters x : {-width / 2.0, width / 2.0}) {
    corners.push_back({x, -depth / 2.0, 0.0});
    corners.push_back({x, depth / 2.0, 0.0});
    corners.push_back({x, -depth / 2.0, height});
  }
  return hull(corners);
}

Solid Solid::sphere(Millimeters radius, const Tessellation& tessellation) {
  requirePositive(radius, "radius");
  return guarded(zb_sphere(radius.value, segmentCount(tessellation, radius))).translated(0.0, 0.0, radius);
}

Solid Solid::hemisphere(Millimeters radius, const Tessellation& tessellation) {
  requirePositive(radius, "radius");
  const Solid ball = guarded(zb_sphere(radius.value, segmentCount(tessellation, radius)));
  return guarded(zb_trim_by_plane(ball.handle()->pointer(), 0.0, 0.0, 1.0, 0.0));
}

Solid Solid::ellipsoid(Millimeters radiusX, Millimeters radiusY, Millimeters radiusZ,
                       const Tessellation& tessellation) {
  requirePositive(radiusX, "radiusX");
  requirePositive(radiusY, "radiusY");
  requirePositive(radiusZ, "radiusZ");
  const std::int32_t segments = segmentCount(tessellation, std::max({radiusX, radiusY, radiusZ}));
  return guarded(zb_sphere(1.0, segments))
      .scaled({radiusX.value, radiusY.value, radiusZ.value})
      .translated(0.0, 0.0, radiusZ);
}

Solid Solid::pyramid(Millimeters baseWidth, Millimeters baseDepth, Millimeters height) {
  requirePositive(baseWidth, "baseWidth");
  requirePositive(baseDepth, "baseDepth");
  requirePositive(height, "height");
  std::vector<Vector3D> corners;
  for (const Millimeters x : {-baseWidth / 2.0, baseWidth / 2.0}) {
    for (const Millimeters y : {-baseDepth / 2.0, baseDepth / 2.0}) corners.push_back({x, y, 0.0});
  }
  corners.push_back({0.0, 0.0, height});
  return hull(corners);
}

Solid Solid::truncatedPyramid(Millimeters bottomWidth, Millimeters bottomDepth, Millimeters topWidth,
                              Millimeters topDepth, Millimeters height) {
  requirePositive(bottomWidth, "bottomWidth");
  requirePositive(bottomDepth, "bottomDepth");
  requirePositive(topWidth, "topWidth");
  requirePositive(topDepth, "topDepth");
  requirePositive(height, "height");
  std::vector<Vector3D> corners;
  for (const Millimeters x : {-bottomWidth / 2.0, bottomWidth / 2.0}) {
    for (const Millimeters y : {-bottomDepth / 2.0, bottomDepth / 2.0}) corners.push_back({x, y, 0.0});
  }
  for (const Millimeters x : {-topWidth / 2.0, topWidth / 2.0}) {
    for (const Millimeters y : {-topDepth / 2.0, topDepth / 2.0}) corners.push_back({x, y, height});
  }
  return hull(corners);
}

Solid Solid::tetrahedron(Millimeters edge) { return regularPolyhedron(RegularPolyhedron::tetrahedron, edge); }

Solid Solid::regularPolyhedron(RegularPolyhedron kind, Millimeters edge) {
  requirePositive(edge, "edge");
  const CanonicalPolyhedron shape = canonical(kind);
  // A value outside the enumeration has no vertices: the hull refuses it instead of the placement
  // reading a vertex that is not there.
  if (shape.vertices.empty()) return hull(std::vector<Vector3D>{});
  const auto& n = shape.restingNormal;
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  const Matrix rotation = rotationOntoFloor({n[0] / length, n[1] / length, n[2] / length});
  const double factor = edge.value / shape.edge;

  std::vector<Vector3D> vertices;
  vertices.reserve(shape.vertices.size());
  for (const auto& p : shape.vertices)
    vertices.push_back(rotation * std::array{p[0] * factor, p[1] * factor, p[2] * factor});
  double lowest = vertices.front().z.value;
  for (const Vector3D& v : vertices) lowest = std::min(lowest, v.z.value);
  // The resting face must lie exactly on the floor, not a rounding error away from it.
  for (Vector3D& v : vertices) {
    v.z.value -= lowest;
    if (std::abs(v.z.value) < edge.value * 1e-9) v.z.value = 0.0;
  }
  return hull(vertices);
}

}  // namespace zelto
