// The adapter's construction, transform, hull, query, mesh and release functions. Each one that
// does real work runs inside a catch-all and answers with its fixed fallback; a null solid counts
// as a failure of the call.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/AffineTransform.hpp"
#include "ZeltoGeometry/MeshLibrary/ConvexHull.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshImport.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/NeedleCollapse.hpp"
#include "ZeltoGeometry/MeshLibrary/PrimitiveBuilders.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto {

namespace {

using meshlib::SolidResult;

const SolidResult& resultOrThrow(const zb_solid* solid) {
  if (solid == nullptr) throw std::invalid_argument("null solid");
  return meshlib::resultOf(*solid);
}

zb_solid* newSolid(SolidResult result, meshlib::Crossings crossings = meshlib::Crossings::unchecked) {
  return meshlib::newSolid(std::move(result.mesh), result.status, crossings);
}

// Built here so that no two faces can cross.
zb_solid* newSoundSolid(SolidResult result) { return newSolid(std::move(result), meshlib::Crossings::none); }

template <class Build>
zb_solid* guarded(Build&& build) noexcept {
  try {
    return build();
  } catch (...) {
    return nullptr;
  }
}

template <class T, class Query>
T guardedQuery(T fallback, Query&& query) noexcept {
  try {
    return query();
  } catch (...) {
    return fallback;
  }
}

// Checks a caller's array and count: a negative count means none; a missing array with a positive
// count is refused.
template <class T>
std::size_t checkedCount(const T* array, std::int32_t count, std::size_t perItem = 1) {
  if (count <= 0) return 0;
  if (array == nullptr) throw std::invalid_argument("null array");
  return static_cast<std::size_t>(count) * perItem;
}

// An invertible map keeps faces apart that were apart; rounding moves points by units in the last
// place, far less than the gaps a solid of ours leaves between its faces.
zb_solid* transformedSolid(const zb_solid* solid, const meshlib::AffineTransform& transform) {
  SolidResult result = meshlib::transformed(resultOrThrow(solid), transform);
  const bool invertible = std::isnormal(transform.determinant());
  return newSolid(std::move(result), invertible ? meshlib::knownCrossingsOf(*solid) : meshlib::Crossings::unchecked);
}

// The hull of every vertex of the solids; the first failed solid passes its status on.
zb_solid* hullOfSolids(const zb_solid* const* solids, std::size_t count) {
  std::vector<std::array<double, 3>> points;
  for (std::size_t i = 0; i < count; ++i) {
    const SolidResult& result = resultOrThrow(solids[i]);
    if (result.status != 0) return meshlib::newSolid({}, result.status);
    points.insert(points.end(), result.mesh.vertices.begin(), result.mesh.vertices.end());
  }
  return newSoundSolid(meshlib::convexHull(points));
}

}  // namespace

zb_solid* zb_empty() {
  return guarded([] { return meshlib::newSolid({}); });
}

zb_solid* zb_cube(double x, double y, double z, bool center) {
  return guarded([&] { return newSoundSolid(meshlib::buildCube(x, y, z, center)); });
}

zb_solid* zb_cylinder(double height, double radiusLow, double radiusHigh, std::int32_t segments, bool center) {
  return guarded(
      [&] { return newSoundSolid(meshlib::buildCylinder(height, radiusLow, radiusHigh, segments, center)); });
}

zb_solid* zb_sphere(double radius, std::int32_t segments) {
  return guarded([&] { return newSoundSolid(meshlib::buildSphere(radius, segments)); });
}

zb_solid* zb_tetrahedron() {
  return guarded([] { return newSoundSolid(meshlib::buildTetrahedron()); });
}

zb_solid* zb_hull_points(const double* xyz, std::int32_t count) {
  return guarded([&] {
    const std::size_t n = checkedCount(xyz, count);
    std::vector<std::array<double, 3>> points(n);
    for (std::size_t i = 0; i < n; ++i) points[i] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
    return newSoundSolid(meshlib::convexHull(points));
  });
}

// Single- and double-precision imports differ only in the coordinate type and the welding.
template <typename Coordinate>
zb_solid* importFlatMesh(const Coordinate* vertices, std::int32_t vertexCount, const std::uint32_t* triangles,
                         std::int32_t triangleCount, meshlib::Welding welding) {
  return guarded([&] {
    const std::size_t n = checkedCount(vertices, vertexCount);
    const std::size_t indexCount = checkedCount(triangles, triangleCount, 3);
    std::vector<std::array<double, 3>> positions(n);
    for (std::size_t i = 0; i < n; ++i) positions[i] = {vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]};
    return newSolid(meshlib::importMesh(std::move(positions), {triangles, indexCount}, welding));
  });
}

zb_solid* zb_from_mesh(const float* vertices, std::int32_t vertexCount, const std::uint32_t* triangles,
                       std::int32_t triangleCount) {
  return importFlatMesh(vertices, vertexCount, triangles, triangleCount, meshlib::Welding::openEdges);
}

zb_solid* zb_from_mesh64(const double* vertices, std::int32_t vertexCount, const std::uint32_t* triangles,
                         std::int32_t triangleCount) {
  return importFlatMesh(vertices, vertexCount, triangles, triangleCount, meshlib::Welding::none);
}

zb_solid* zb_hull(const zb_solid* solid) {
  return guarded([&] { return hullOfSolids(&solid, 1); });
}

zb_solid* zb_batch_hull(const zb_solid* const* solids, std::int32_t count) {
  return guarded([&] { return hullOfSolids(solids, checkedCount(solids, count)); });
}

zb_solid* zb_translate(const zb_solid* solid, double x, double y, double z) {
  return guarded([&] { return transformedSolid(solid, meshlib::AffineTransform::translation(x, y, z)); });
}

zb_solid* zb_rotate(const zb_solid* solid, double xDegrees, double yDegrees, double zDegrees) {
  return guarded(
      [&] { return transformedSolid(solid, meshlib::AffineTransform::rotation(xDegrees, yDegrees, zDegrees)); });
}

zb_solid* zb_scale(const zb_solid* solid, double x, double y, double z) {
  return guarded([&] { return transformedSolid(solid, meshlib::AffineTransform::scaling(x, y, z)); });
}

zb_solid* zb_mirror(const zb_solid* solid, double normalX, double normalY, double normalZ) {
  return guarded([&] {
    const SolidResult& input = resultOrThrow(solid);
    // A zero normal names no plane: the result is empty.
    if (normalX == 0.0 && normalY == 0.0 && normalZ == 0.0) return meshlib::newSolid({}, input.status);
    return transformedSolid(solid, meshlib::AffineTransform::mirror(normalX, normalY, normalZ));
  });
}

std::int32_t zb_status(const zb_solid* solid) {
  return guardedQuery(zbStatusException, [&] { return resultOrThrow(solid).status; });
}

bool zb_is_empty(const zb_solid* solid) {
  return guardedQuery(true, [&] { return resultOrThrow(solid).mesh.triangles.empty(); });
}

double zb_volume(const zb_solid* solid) {
  return guardedQuery(0.0, [&] { return meshlib::volumeOf(resultOrThrow(solid).mesh); });
}

double zb_surface_area(const zb_solid* solid) {
  return guardedQuery(0.0, [&] { return meshlib::surfaceAreaOf(resultOrThrow(solid).mesh); });
}

std::int32_t zb_genus(const zb_solid* solid) {
  return guardedQuery(std::int32_t{0}, [&] { return meshlib::genusOf(resultOrThrow(solid).mesh); });
}

std::size_t zb_triangle_count(const zb_solid* solid) {
  return guardedQuery(std::size_t{0}, [&] { return resultOrThrow(solid).mesh.triangles.size(); });
}

void zb_bounding_box(const zb_solid* solid, double out[6]) {
  if (out == nullptr) return;
  const auto box =
      guardedQuery(std::array<double, 6>{}, [&] { return meshlib::boundingBoxOf(resultOrThrow(solid).mesh); });
  std::copy(box.begin(), box.end(), out);
}

namespace {

zb_mesh* exportedMesh(const zb_solid* solid, bool withPositions) {
  try {
    const meshlib::TriangleMesh& result = resultOrThrow(solid).mesh;
    // The single precision mesh goes to files and slicers: without needles, whose normals point
    // anywhere. The solid keeps its own mesh, on which later Booleans build: collapsing needles
    // there would make the result of a chain depend on where it was cut into steps.
    std::optional<meshlib::TriangleMesh> lean;
    if (!withPositions && meshlib::NeedleCollapse::hasNeedle(result)) {
      lean = result;
      meshlib::NeedleCollapse::run(*lean);
    }
    const meshlib::TriangleMesh& source = lean ? *lean : result;
    // Counts leave the mesh object as 32-bit signed integers.
    constexpr auto limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (source.vertices.size() > limit || source.triangles.size() > limit / 3) {
      throw std::length_error("mesh too large");
    }
    auto mesh = std::make_unique<zb_mesh>();
    mesh->propertiesPerVertex = 3;
    mesh->properties.reserve(3 * source.vertices.size());
    for (const auto& p : source.vertices) {
      for (double coordinate : p) mesh->properties.push_back(static_cast<float>(coordinate));
    }
    if (withPositions) {
      mesh->positions.reserve(3 * source.vertices.size());
      for (const auto& p : source.vertices) mesh->positions.insert(mesh->positions.end(), p.begin(), p.end());
    }
    mesh->triangles.reserve(3 * source.triangles.size());
    for (const auto& t : source.triangles) mesh->triangles.insert(mesh->triangles.end(), t.begin(), t.end());
    return mesh.release();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

zb_mesh* zb_mesh_create(const zb_solid* solid) { return exportedMesh(solid, false); }

zb_mesh* zb_mesh_create64(const zb_solid* solid) { return exportedMesh(solid, true); }

void zb_mesh_release(zb_mesh* mesh) { delete mesh; }

std::int32_t zb_mesh_vertex_count(const zb_mesh* mesh) {
  if (mesh == nullptr || mesh->propertiesPerVertex <= 0) return 0;
  return static_cast<std::int32_t>(mesh->properties.size() / static_cast<std::size_t>(mesh->propertiesPerVertex));
}

std::int32_t zb_mesh_triangle_count(const zb_mesh* mesh) {
  if (mesh == nullptr) return 0;
  return static_cast<std::int32_t>(mesh->triangles.size() / 3);
}

void zb_mesh_copy_vertices(const zb_mesh* mesh, float* out) {
  if (mesh == nullptr || out == nullptr || mesh->propertiesPerVertex < 3) return;
  const auto stride = static_cast<std::size_t>(mesh->propertiesPerVertex);
  const std::size_t count = mesh->properties.size() / stride;
  for (std::size_t i = 0; i < count; ++i) {
    std::copy_n(mesh->properties.begin() + static_cast<std::ptrdiff_t>(i * stride), 3, out + 3 * i);
  }
}

void zb_mesh_copy_triangles(const zb_mesh* mesh, std::uint32_t* out) {
  if (mesh == nullptr || out == nullptr) return;
  std::copy_n(mesh->triangles.begin(), 3 * (mesh->triangles.size() / 3), out);
}

void zb_mesh_copy_vertices64(const zb_mesh* mesh, double* out) {
  if (mesh == nullptr || out == nullptr) return;
  std::copy(mesh->positions.begin(), mesh->positions.end(), out);
}

void zb_release(zb_solid* solid) { delete solid; }

const char* zb_library_name() { return "CGAL"; }

}  // namespace zelto
