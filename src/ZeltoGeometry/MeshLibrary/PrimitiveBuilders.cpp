#include "ZeltoGeometry/MeshLibrary/PrimitiveBuilders.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/DegreeTrigonometry.hpp"
#include "ZeltoGeometry/MeshLibrary/StatusCodes.hpp"

namespace zelto::meshlib {

namespace {

SolidResult failure(std::int32_t status) { return SolidResult{TriangleMesh{}, status}; }

bool allFinite(std::initializer_list<double> values) {
  for (double value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

using Triangle = std::array<std::uint32_t, 3>;

// Cosine and sine of the directions of `count` points around a circle, the first on +x,
// counter-clockwise seen from +z.
std::vector<std::array<double, 2>> circleDirections(std::int32_t count) {
  std::vector<std::array<double, 2>> directions(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const double degrees = 360.0 * i / count;
    directions[static_cast<std::size_t>(i)] = {cosDegrees(degrees), sinDegrees(degrees)};
  }
  return directions;
}

void appendRing(TriangleMesh& mesh, const std::vector<std::array<double, 2>>& directions, double radius, double z) {
  for (const auto& d : directions) mesh.vertices.push_back({radius * d[0], radius * d[1], z});
}

// Joins two rings of n vertices (the lower starting at `low`, the upper at `high`) with quads.
void joinRings(TriangleMesh& mesh, std::uint32_t low, std::uint32_t high, std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t next = (i + 1) % n;
    mesh.triangles.push_back(Triangle{low + i, low + next, high + next});
    mesh.triangles.push_back(Triangle{low + i, high + next, high + i});
  }
}

// Closes a ring from below (the triangles face -z) or from above with a single apex vertex.
void joinApex(TriangleMesh& mesh, std::uint32_t ring, std::uint32_t n, std::uint32_t apex, bool apexAbove) {
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t next = (i + 1) % n;
    if (apexAbove) {
      mesh.triangles.push_back(Triangle{ring + i, ring + next, apex});
    } else {
      mesh.triangles.push_back(Triangle{apex, ring + next, ring + i});
    }
  }
}

// Closes a flat ring with a fan from its first vertex.
void closeRing(TriangleMesh& mesh, std::uint32_t ring, std::uint32_t n, bool facingUp) {
  for (std::uint32_t i = 1; i + 1 < n; ++i) {
    if (facingUp) {
      mesh.triangles.push_back(Triangle{ring, ring + i, ring + i + 1});
    } else {
      mesh.triangles.push_back(Triangle{ring, ring + i + 1, ring + i});
    }
  }
}

}  // namespace

SolidResult buildCube(double x, double y, double z, bool center) {
  if (!allFinite({x, y, z})) return failure(statusNonFiniteVertex);
  if (!(x > 0.0 && y > 0.0 && z > 0.0)) return {};
  const double x0 = center ? -x / 2 : 0.0;
  const double y0 = center ? -y / 2 : 0.0;
  const double z0 = center ? -z / 2 : 0.0;
  const double x1 = center ? x / 2 : x;
  const double y1 = center ? y / 2 : y;
  const double z1 = center ? z / 2 : z;
  SolidResult result;
  TriangleMesh& mesh = result.mesh;
  // Vertex i has x from bit 0, y from bit 1, z from bit 2.
  for (int i = 0; i < 8; ++i) {
    mesh.vertices.push_back({(i & 1) ? x1 : x0, (i & 2) ? y1 : y0, (i & 4) ? z1 : z0});
  }
  mesh.triangles = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                    {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  return result;
}

SolidResult buildCylinder(double height, double radiusLow, double radiusHigh, std::int32_t segments, bool center) {
  if (!allFinite({height, radiusLow, radiusHigh})) return failure(statusNonFiniteVertex);
  if (!(height > 0.0) || radiusLow < 0.0 || radiusHigh < 0.0 || (radiusLow == 0.0 && radiusHigh == 0.0) ||
      segments < 3) {
    return {};
  }
  if (4 * std::int64_t{segments} > maxPrimitiveTriangles) return failure(statusResultTooLarge);
  const auto n = static_cast<std::uint32_t>(segments);
  const double zLow = center ? -height / 2 : 0.0;
  const double zHigh = center ? height / 2 : height;
  const auto directions = circleDirections(segments);

  SolidResult result;
  TriangleMesh& mesh = result.mesh;
  mesh.vertices.reserve(2 * std::size_t{n});
  mesh.triangles.reserve(4 * std::size_t{n});
  if (radiusLow == 0.0) {
    mesh.vertices.push_back({0.0, 0.0, zLow});
    appendRing(mesh, directions, radiusHigh, zHigh);
    joinApex(mesh, 1, n, 0, false);
    closeRing(mesh, 1, n, true);
  } else if (radiusHigh == 0.0) {
    appendRing(mesh, directions, radiusLow, zLow);
    mesh.vertices.push_back({0.0, 0.0, zHigh});
    joinApex(mesh, 0, n, n, true);
    closeRing(mesh, 0, n, false);
  } else {
    appendRing(mesh, directions, radiusLow, zLow);
    appendRing(mesh, directions, radiusHigh, zHigh);
    joinRings(mesh, 0, n, n);
    closeRing(mesh, 0, n, false);
    closeRing(mesh, n, n, true);
  }
  return result;
}

SolidResult buildSphere(double radius, std::int32_t segments) {
  if (!std::isfinite(radius)) return failure(statusNonFiniteVertex);
  if (!(radius > 0.0)) return {};
  const std::int64_t around = segments <= 0 ? defaultSphereSegments : std::max<std::int64_t>(segments, 3);
  // An even number of latitude bands puts a ring exactly on the equator; a quarter of the
  // segments per hemisphere keeps the faces close to square.
  const std::int64_t bands = 2 * ((around + 3) / 4);
  const std::int64_t triangleCount = 2 * around * (bands - 1);
  if (triangleCount > maxPrimitiveTriangles) return failure(statusResultTooLarge);

  const auto n = static_cast<std::uint32_t>(around);
  const auto rings = static_cast<std::uint32_t>(bands - 1);
  SolidResult result;
  TriangleMesh& mesh = result.mesh;
  mesh.vertices.reserve(std::size_t{n} * rings + 2);
  mesh.triangles.reserve(static_cast<std::size_t>(triangleCount));
  const auto directions = circleDirections(static_cast<std::int32_t>(n));
  mesh.vertices.push_back({0.0, 0.0, -radius});
  for (std::uint32_t k = 1; k <= rings; ++k) {
    const double latitude = -90.0 + 180.0 * k / static_cast<double>(bands);
    appendRing(mesh, directions, radius * cosDegrees(latitude), radius * sinDegrees(latitude));
  }
  const auto northPole = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({0.0, 0.0, radius});

  joinApex(mesh, 1, n, 0, false);
  for (std::uint32_t k = 1; k < rings; ++k) {
    joinRings(mesh, 1 + (k - 1) * n, 1 + k * n, n);
  }
  joinApex(mesh, 1 + (rings - 1) * n, n, northPole, true);
  return result;
}

SolidResult buildTetrahedron() {
  SolidResult result;
  result.mesh.vertices = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
  result.mesh.triangles = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
  return result;
}

}  // namespace zelto::meshlib
