#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zelto::meshlib {

namespace {

using Point = std::array<double, 3>;

Point minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Point cross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

double solidAngleOf(const Point& p, const Point& a, const Point& b, const Point& c) {
  const Point x = minus(a, p);
  const Point y = minus(b, p);
  const Point z = minus(c, p);
  const double lx = std::sqrt(dot(x, x));
  const double ly = std::sqrt(dot(y, y));
  const double lz = std::sqrt(dot(z, z));
  const double denominator = lx * ly * lz + dot(x, y) * lz + dot(y, z) * lx + dot(z, x) * ly;
  return 2.0 * std::atan2(dot(x, cross(y, z)), denominator);
}

double windingNumberOf(const TriangleMesh& mesh, const Point& point) {
  double total = 0.0;
  for (const auto& t : mesh.triangles) {
    total += solidAngleOf(point, mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]);
  }
  return total / (4.0 * std::numbers::pi);
}

double volumeOf(const TriangleMesh& mesh) {
  if (mesh.triangles.empty()) return 0.0;
  // Tetrahedra towards a vertex of the mesh rather than the origin keep far-off solids precise.
  const Point origin = mesh.vertices.at(mesh.triangles.front()[0]);
  double sum = 0.0;
  for (const auto& t : mesh.triangles) {
    const Point a = minus(mesh.vertices.at(t[0]), origin);
    sum += dot(a, cross(minus(mesh.vertices.at(t[1]), origin), minus(mesh.vertices.at(t[2]), origin)));
  }
  return sum / 6.0;
}

double surfaceAreaOf(const TriangleMesh& mesh) {
  double sum = 0.0;
  for (const auto& t : mesh.triangles) {
    const Point& a = mesh.vertices.at(t[0]);
    const Point n = cross(minus(mesh.vertices.at(t[1]), a), minus(mesh.vertices.at(t[2]), a));
    sum += std::sqrt(dot(n, n));
  }
  return sum / 2.0;
}

std::int32_t genusOf(const TriangleMesh& mesh) {
  std::vector<bool> used(mesh.vertices.size(), false);
  std::int64_t vertexCount = 0;
  for (const auto& t : mesh.triangles) {
    for (std::uint32_t index : t) {
      if (!used.at(index)) {
        used[index] = true;
        ++vertexCount;
      }
    }
  }
  // A closed surface has three half-edges per triangle, two per edge.
  const auto faceCount = static_cast<std::int64_t>(mesh.triangles.size());
  const std::int64_t edgeCount = 3 * faceCount / 2;
  const std::int64_t euler = vertexCount - edgeCount + faceCount;
  return static_cast<std::int32_t>(1 - euler / 2);
}

std::array<double, 6> boundingBoxOf(const TriangleMesh& mesh) {
  if (mesh.triangles.empty() || mesh.vertices.empty()) return {0, 0, 0, 0, 0, 0};
  std::array<double, 6> box{};
  const Point& first = mesh.vertices.front();
  for (int axis = 0; axis < 3; ++axis) {
    box[axis] = first[axis];
    box[axis + 3] = first[axis];
  }
  for (const Point& p : mesh.vertices) {
    for (int axis = 0; axis < 3; ++axis) {
      box[axis] = std::min(box[axis], p[axis]);
      box[axis + 3] = std::max(box[axis + 3], p[axis]);
    }
  }
  return box;
}

bool enclosesNothing(double volume, const MeshBox& box) {
  constexpr double kThinShare = 1e-9;
  const double extent = std::max({box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2]});
  return std::abs(volume) <= kThinShare * extent * extent * extent;
}

}  // namespace zelto::meshlib
