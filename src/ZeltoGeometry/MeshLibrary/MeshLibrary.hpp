#pragma once

// The flat adapter over the mesh library. Every function here performs one library operation
// inside a catch-all: no exception leaves it. Failures come back as fixed fallbacks that callers
// recognise: no object (null), status 1000, emptiness true, zero measures, -1 triangles.
// Objects handed out are owned by the caller and freed with the matching release function.

#include <cstddef>
#include <cstdint>

#include "ZeltoGeometry/BooleanOperation.hpp"

struct zb_solid;
struct zb_polygons;
struct zb_mesh;

namespace zelto {

// Boolean operation codes: 1 subtract, 2 intersect, any other value add.
inline constexpr std::int32_t zbAdd = 0;
inline constexpr std::int32_t zbSubtract = 1;
inline constexpr std::int32_t zbIntersect = 2;

constexpr std::int32_t zbOperationCode(BooleanOperation operation) {
  switch (operation) {
    case BooleanOperation::subtract:
      return zbSubtract;
    case BooleanOperation::intersect:
      return zbIntersect;
    case BooleanOperation::add:
      break;
  }
  return zbAdd;
}

constexpr BooleanOperation zbOperationOf(std::int32_t code) {
  if (code == zbSubtract) return BooleanOperation::subtract;
  if (code == zbIntersect) return BooleanOperation::intersect;
  return BooleanOperation::add;
}

// Status reported when reading the status itself raised an exception.
inline constexpr std::int32_t zbStatusException = 1000;

// Construction. Flat polygons are all contours' points one after another as (x, y) pairs,
// one point count per contour, and the number of contours.
zb_solid* zb_empty();
zb_solid* zb_cube(double x, double y, double z, bool center);
zb_solid* zb_cylinder(double height, double radiusLow, double radiusHigh, std::int32_t segments, bool center);
zb_solid* zb_sphere(double radius, std::int32_t segments);
zb_solid* zb_tetrahedron();
zb_solid* zb_extrude(const double* points, const std::int32_t* counts, std::int32_t contourCount,
                     std::int32_t divisions, double height, double twistDegrees, double scaleX, double scaleY);
zb_solid* zb_revolve(const double* points, const std::int32_t* counts, std::int32_t contourCount, std::int32_t segments,
                     double degrees);
zb_solid* zb_hull_points(const double* xyz, std::int32_t count);
zb_solid* zb_from_mesh(const float* vertices, std::int32_t vertexCount, const std::uint32_t* triangles,
                       std::int32_t triangleCount);
zb_solid* zb_from_mesh64(const double* vertices, std::int32_t vertexCount, const std::uint32_t* triangles,
                         std::int32_t triangleCount);

// Operations on solids; the arguments are never changed.
zb_solid* zb_boolean(const zb_solid* a, const zb_solid* b, std::int32_t operation);
zb_solid* zb_batch_boolean(const zb_solid* const* solids, std::int32_t count, std::int32_t operation);
zb_solid* zb_hull(const zb_solid* solid);
zb_solid* zb_batch_hull(const zb_solid* const* solids, std::int32_t count);
zb_solid* zb_translate(const zb_solid* solid, double x, double y, double z);
zb_solid* zb_rotate(const zb_solid* solid, double xDegrees, double yDegrees, double zDegrees);
zb_solid* zb_scale(const zb_solid* solid, double x, double y, double z);
zb_solid* zb_mirror(const zb_solid* solid, double normalX, double normalY, double normalZ);
zb_solid* zb_trim_by_plane(const zb_solid* solid, double normalX, double normalY, double normalZ, double offset);

// Queries.
std::int32_t zb_status(const zb_solid* solid);
bool zb_is_empty(const zb_solid* solid);
double zb_volume(const zb_solid* solid);
double zb_surface_area(const zb_solid* solid);
std::int32_t zb_genus(const zb_solid* solid);
std::size_t zb_triangle_count(const zb_solid* solid);
void zb_bounding_box(const zb_solid* solid, double out[6]);

// Sections and triangulation.
zb_polygons* zb_slice(const zb_solid* solid, double height);
// The sections at heights[0..count), into out[0..count): each as zb_slice gives it, null where that
// cut fails; the mesh is made ready for cutting once. False, with nothing written, for a null solid,
// a null array with a positive count or a negative count.
bool zb_slice_many(const zb_solid* solid, const double* heights, std::int32_t count, zb_polygons** out);
zb_polygons* zb_project(const zb_solid* solid);
void zb_polygons_release(zb_polygons* polygons);
std::int32_t zb_polygons_contour_count(const zb_polygons* polygons);
std::int64_t zb_polygons_point_count(const zb_polygons* polygons, std::int32_t contour);
void zb_polygons_copy_contour(const zb_polygons* polygons, std::int32_t contour, double* out);
std::int32_t zb_triangulate(const double* points, const std::int32_t* counts, std::int32_t contourCount,
                            std::int32_t* out, std::int32_t capacity);

// Meshes. zb_mesh_create gives the solid's mesh for files and slicers, in single precision and
// without needles (see NeedleCollapse); the solid keeps its own.
zb_mesh* zb_mesh_create(const zb_solid* solid);
void zb_mesh_release(zb_mesh* mesh);
std::int32_t zb_mesh_vertex_count(const zb_mesh* mesh);
std::int32_t zb_mesh_triangle_count(const zb_mesh* mesh);
void zb_mesh_copy_vertices(const zb_mesh* mesh, float* out);
void zb_mesh_copy_triangles(const zb_mesh* mesh, std::uint32_t* out);
// The solid's mesh as it holds it, needles included, whose vertices can also be copied in double
// precision.
zb_mesh* zb_mesh_create64(const zb_solid* solid);
// Copies nothing from a mesh that zb_mesh_create made.
void zb_mesh_copy_vertices64(const zb_mesh* mesh, double* out);

void zb_release(zb_solid* solid);

// The name of the library behind the adapter, as user-visible messages give it.
const char* zb_library_name();

}  // namespace zelto
