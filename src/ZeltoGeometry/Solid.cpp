#include "ZeltoGeometry/Solid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshWelding.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"

namespace zelto {

namespace {

constexpr auto maxCount = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

Solid unguarded(zb_solid* pointer) {
  return Solid(std::make_shared<const ManifoldHandle>(pointer, ManifoldHandle::unchecked));
}

Solid guarded(zb_solid* pointer) { return Solid(std::make_shared<const ManifoldHandle>(pointer)); }

// Counts cross the adapter as 32-bit signed integers; larger inputs cannot be passed.
void requireAdapterCount(std::size_t count) {
  if (count > maxCount) throw GeometryError::engineFailure(EngineStatus::resultTooLarge);
}

std::vector<const zb_solid*> pointersOf(const std::vector<Solid>& solids) {
  std::vector<const zb_solid*> pointers;
  pointers.reserve(solids.size());
  for (const Solid& solid : solids) pointers.push_back(solid.handle()->pointer());
  return pointers;
}

struct MeshRelease {
  void operator()(zb_mesh* mesh) const { zb_mesh_release(mesh); }
};

}  // namespace

Solid::Solid(const Mesh& mesh) {
  requireAdapterCount(mesh.vertices.size());
  requireAdapterCount(mesh.triangles.size());
  std::vector<float> vertices;
  vertices.reserve(3 * mesh.vertices.size());
  for (const auto& v : mesh.vertices) vertices.insert(vertices.end(), v.begin(), v.end());
  std::vector<std::uint32_t> triangles;
  triangles.reserve(3 * mesh.triangles.size());
  for (const auto& t : mesh.triangles) triangles.insert(triangles.end(), t.begin(), t.end());
  handle_ = std::make_shared<const ManifoldHandle>(
      zb_from_mesh(vertices.data(), static_cast<std::int32_t>(mesh.vertices.size()), triangles.data(),
                   static_cast<std::int32_t>(mesh.triangles.size())));
}

Solid Solid::empty() { return unguarded(zb_empty()); }

void Solid::checkStatus() const { handle_->checkStatus(); }

Solid Solid::validated() const {
  checkStatus();
  return *this;
}

Mesh Solid::toMesh() const {
  checkStatus();
  const std::unique_ptr<zb_mesh, MeshRelease> exported{zb_mesh_create(handle_->pointer())};
  if (!exported) throw GeometryError::engineException();
  const auto vertexCount = static_cast<std::size_t>(std::max(0, zb_mesh_vertex_count(exported.get())));
  const auto triangleCount = static_cast<std::size_t>(std::max(0, zb_mesh_triangle_count(exported.get())));
  // The buffers are filled completely by the copies, so they are left uninitialised.
  const auto vertices = std::make_unique_for_overwrite<float[]>(3 * vertexCount);
  const auto indices = std::make_unique_for_overwrite<std::uint32_t[]>(3 * triangleCount);
  zb_mesh_copy_vertices(exported.get(), vertices.get());
  zb_mesh_copy_triangles(exported.get(), indices.get());

  Mesh mesh;
  mesh.vertices.reserve(vertexCount);
  for (std::size_t i = 0; i < vertexCount; ++i) {
    mesh.vertices.push_back({vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]});
  }
  mesh.triangles.reserve(triangleCount);
  for (std::size_t j = 0; j < triangleCount; ++j) {
    mesh.triangles.push_back({indices[3 * j], indices[3 * j + 1], indices[3 * j + 2]});
  }
  // Rounding to single precision can bring distinct vertices to one position and flatten thin
  // triangles; the mesh leaves as slicers will read it.
  return weldedMesh(mesh);
}

bool Solid::isEmpty() const { return zb_is_empty(handle_->pointer()); }

CubicMillimeters Solid::volume() const { return CubicMillimeters(zb_volume(handle_->pointer())); }

SquareMillimeters Solid::surfaceArea() const { return SquareMillimeters(zb_surface_area(handle_->pointer())); }

std::int64_t Solid::triangleCount() const { return static_cast<std::int64_t>(zb_triangle_count(handle_->pointer())); }

std::int32_t Solid::genus() const { return zb_genus(handle_->pointer()); }

std::optional<BoundingBox> Solid::boundingBox() const {
  if (isEmpty()) return std::nullopt;
  double box[6] = {0, 0, 0, 0, 0, 0};
  zb_bounding_box(handle_->pointer(), box);
  return BoundingBox{Vector3D{box[0], box[1], box[2]}, Vector3D{box[3], box[4], box[5]}};
}

Solid Solid::boolean(const Solid& other, BooleanOperation operation) const {
  return unguarded(zb_boolean(handle_->pointer(), other.handle_->pointer(), zbOperationCode(operation)));
}

Solid Solid::union_(const Solid& other) const { return boolean(other, BooleanOperation::add); }

Solid Solid::subtracting(const Solid& other) const { return boolean(other, BooleanOperation::subtract); }

Solid Solid::intersection(const Solid& other) const { return boolean(other, BooleanOperation::intersect); }

Solid Solid::subtracting(const std::vector<Solid>& others) const {
  std::vector<Solid> all;
  all.reserve(others.size() + 1);
  all.push_back(*this);
  all.insert(all.end(), others.begin(), others.end());
  return batchBoolean(all, BooleanOperation::subtract);
}

Solid Solid::union_(const std::vector<Solid>& solids) { return batchBoolean(solids, BooleanOperation::add); }

Solid Solid::batchBoolean(const std::vector<Solid>& solids, BooleanOperation operation) {
  if (solids.empty()) return empty();
  // Beyond the adapter's count no call can be made; the result reports a failure when checked.
  if (solids.size() > maxCount) return unguarded(nullptr);
  const std::vector<const zb_solid*> pointers = pointersOf(solids);
  return unguarded(
      zb_batch_boolean(pointers.data(), static_cast<std::int32_t>(pointers.size()), zbOperationCode(operation)));
}

Solid Solid::translated(Millimeters x, Millimeters y, Millimeters z) const {
  return unguarded(zb_translate(handle_->pointer(), x.value, y.value, z.value));
}

Solid Solid::translated(const Vector3D& by) const { return translated(by.x, by.y, by.z); }

Solid Solid::rotated(Degrees x, Degrees y, Degrees z) const {
  return unguarded(zb_rotate(handle_->pointer(), x.value, y.value, z.value));
}

Solid Solid::scaled(const std::array<double, 3>& by) const {
  return unguarded(zb_scale(handle_->pointer(), by[0], by[1], by[2]));
}

Solid Solid::scaled(double uniformly) const { return scaled({uniformly, uniformly, uniformly}); }

Solid Solid::mirrored(const std::array<double, 3>& acrossPlaneWithNormal) const {
  const auto& n = acrossPlaneWithNormal;
  return unguarded(zb_mirror(handle_->pointer(), n[0], n[1], n[2]));
}

Solid Solid::hull() const { return guarded(zb_hull(handle_->pointer())); }

Solid Solid::hull(const std::vector<Solid>& solids) {
  if (solids.empty()) return empty();
  requireAdapterCount(solids.size());
  const std::vector<const zb_solid*> pointers = pointersOf(solids);
  return guarded(zb_batch_hull(pointers.data(), static_cast<std::int32_t>(pointers.size())));
}

Solid Solid::hull(const std::vector<Vector3D>& points) {
  if (points.size() < 4) throw GeometryError::invalidParameter("points", "il faut au moins 4 points.");
  for (const Vector3D& p : points) {
    requireFinite(p.x, "points.x");
    requireFinite(p.y, "points.y");
    requireFinite(p.z, "points.z");
  }
  requireAdapterCount(points.size());
  std::vector<double> coordinates;
  coordinates.reserve(3 * points.size());
  for (const Vector3D& p : points) coordinates.insert(coordinates.end(), {p.x.value, p.y.value, p.z.value});
  Solid result = guarded(zb_hull_points(coordinates.data(), static_cast<std::int32_t>(points.size())));
  if (result.isEmpty() || !(result.volume().value > 0.0)) {
    throw GeometryError::invalidParameter("points", "les points sont coplanaires.");
  }
  return result;
}

}  // namespace zelto
