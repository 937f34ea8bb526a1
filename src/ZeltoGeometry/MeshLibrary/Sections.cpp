// Boost's graph code behind the slicer trips a false "may be used uninitialized" in optimised
// builds, reported at standard-library locations that no narrower pragma reaches.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "ZeltoGeometry/MeshLibrary/Sections.hpp"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_slicer.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/PlanarRegions.hpp"

namespace zelto::meshlib {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Surface = CGAL::Surface_mesh<Kernel::Point_3>;

Surface toSurface(const TriangleMesh& mesh) {
  Surface surface;
  surface.reserve(static_cast<Surface::size_type>(mesh.vertices.size()),
                  static_cast<Surface::size_type>(3 * mesh.triangles.size() / 2),
                  static_cast<Surface::size_type>(mesh.triangles.size()));
  std::vector<Surface::Vertex_index> vertices;
  vertices.reserve(mesh.vertices.size());
  for (const auto& v : mesh.vertices) vertices.push_back(surface.add_vertex(Kernel::Point_3(v[0], v[1], v[2])));
  for (const auto& t : mesh.triangles) {
    if (t[0] >= vertices.size() || t[1] >= vertices.size() || t[2] >= vertices.size()) {
      throw std::invalid_argument("triangle index out of range");
    }
    if (surface.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]) == Surface::null_face()) {
      throw std::invalid_argument("mesh is not a 2-manifold");
    }
  }
  return surface;
}

using Slicer = CGAL::Polygon_mesh_slicer<Surface, Kernel>;

Polygons sliceWith(const Slicer& slicer, double height) {
  if (!std::isfinite(height)) throw std::invalid_argument("non-finite height");
  std::vector<std::vector<Kernel::Point_3>> polylines;
  slicer(Kernel::Plane_3(0, 0, 1, -height), std::back_inserter(polylines));

  // The slicer gives closed polylines in no particular direction; their even-odd union orients
  // them (outer boundaries counter-clockwise, holes clockwise) whatever their nesting.
  Polygons contours;
  contours.reserve(polylines.size());
  for (const auto& polyline : polylines) {
    Contour contour;
    contour.reserve(polyline.size());
    for (const auto& p : polyline) contour.push_back({p.x(), p.y()});
    if (contour.size() > 1 && contour.front() == contour.back()) contour.pop_back();
    if (contour.size() >= 3) contours.push_back(std::move(contour));
  }
  return fillRegion(contours, FillRule::evenOdd);
}

}  // namespace

Polygons sliceMesh(const TriangleMesh& mesh, double height) {
  if (!std::isfinite(height)) throw std::invalid_argument("non-finite height");
  if (mesh.triangles.empty()) return {};
  const Surface surface = toSurface(mesh);
  const Slicer slicer(surface);
  return sliceWith(slicer, height);
}

std::vector<std::optional<Polygons>> sliceMesh(const TriangleMesh& mesh, const std::vector<double>& heights) {
  std::vector<std::optional<Polygons>> sections(heights.size());
  if (mesh.triangles.empty()) {
    for (std::size_t i = 0; i < heights.size(); ++i) {
      if (std::isfinite(heights[i])) sections[i].emplace();
    }
    return sections;
  }
  std::optional<Surface> surface;
  std::optional<Slicer> slicer;
  try {
    surface.emplace(toSurface(mesh));
    slicer.emplace(*surface);
  } catch (const std::exception&) {
    return sections;
  }
  for (std::size_t i = 0; i < heights.size(); ++i) {
    try {
      sections[i] = sliceWith(*slicer, heights[i]);
    } catch (const std::exception&) {
      sections[i].reset();
    }
  }
  return sections;
}

Polygons projectMesh(const TriangleMesh& mesh) {
  Polygons triangles;
  triangles.reserve(mesh.triangles.size());
  for (const auto& t : mesh.triangles) {
    Contour triangle;
    for (std::uint32_t corner : t) {
      if (corner >= mesh.vertices.size()) throw std::invalid_argument("triangle index out of range");
      triangle.push_back({mesh.vertices[corner][0], mesh.vertices[corner][1]});
    }
    // Faces seen from below project clockwise and would cancel those seen from above; every
    // shadow counts once, and edge-on faces cast none.
    const double twiceArea = (triangle[1][0] - triangle[0][0]) * (triangle[2][1] - triangle[0][1]) -
                             (triangle[2][0] - triangle[0][0]) * (triangle[1][1] - triangle[0][1]);
    if (twiceArea == 0.0 || !std::isfinite(twiceArea)) continue;
    if (twiceArea < 0.0) std::swap(triangle[1], triangle[2]);
    triangles.push_back(std::move(triangle));
  }
  return fillRegion(triangles, FillRule::nonZero);
}

}  // namespace zelto::meshlib
