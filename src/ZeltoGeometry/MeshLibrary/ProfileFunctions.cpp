// The adapter's functions over planar profiles: triangulation, extrusion, revolution, slicing
// and projection, and the accessors of polygon sets.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Extrusion.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/PlanarRegions.hpp"
#include "ZeltoGeometry/MeshLibrary/Polygons.hpp"
#include "ZeltoGeometry/MeshLibrary/Revolution.hpp"
#include "ZeltoGeometry/MeshLibrary/Sections.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"
#include "ZeltoGeometry/MeshLibrary/Triangulation.hpp"

namespace zelto {

namespace {

using meshlib::Polygons;

// The filled region of the contours and its triangulation. Snapping new crossing points to the
// grid can, in rare near-degenerate cases, leave the exact input points slightly crossing the
// snapped ones; the region is then taken wholly from the grid, which is consistent.
meshlib::RegionTriangulation triangulatedRegion(const Polygons& contours, bool rightOfAxis) {
  for (bool keepInputPoints : {true, false}) {
    Polygons region = rightOfAxis
                          ? meshlib::fillRegionRightOfAxis(contours, meshlib::FillRule::positive, keepInputPoints)
                          : meshlib::fillRegion(contours, meshlib::FillRule::positive, keepInputPoints);
    try {
      return meshlib::triangulateRegion(std::move(region));
    } catch (const std::invalid_argument&) {
      if (!keepInputPoints) throw;
    }
  }
  throw std::logic_error("unreachable");
}

zb_polygons* newPolygons(Polygons contours) {
  auto* polygons = new zb_polygons;
  polygons->contours = std::move(contours);
  return polygons;
}

}  // namespace

zb_solid* zb_extrude(const double* points, const std::int32_t* counts, std::int32_t contourCount,
                     std::int32_t divisions, double height, double twistDegrees, double scaleX, double scaleY) {
  try {
    if (!std::isfinite(height) || !std::isfinite(twistDegrees) || !std::isfinite(scaleX) || !std::isfinite(scaleY)) {
      return nullptr;
    }
    if (height <= 0.0) return meshlib::newSolid({});
    const Polygons contours = meshlib::polygonsFromFlat(points, counts, contourCount);
    const meshlib::RegionTriangulation region = triangulatedRegion(contours, false);
    if (region.triangles.empty()) return meshlib::newSolid({});
    const meshlib::ExtrusionShape shape{divisions, height, twistDegrees, scaleX, scaleY};
    // Without twist and with one positive scale, every layer is a copy of the region and the walls
    // are flat. A twist or an unequal scale bends the walls, and an apex cone may fold over.
    const bool straight = twistDegrees == 0.0 && scaleX == scaleY && scaleX > 0.0;
    return meshlib::newSolid(meshlib::extrudeRegion(region.contours, region.triangles, shape), 0,
                             straight ? meshlib::Crossings::none : meshlib::Crossings::unchecked);
  } catch (...) {
    return nullptr;
  }
}

zb_solid* zb_revolve(const double* points, const std::int32_t* counts, std::int32_t contourCount, std::int32_t segments,
                     double degrees) {
  try {
    if (std::isnan(degrees)) return nullptr;
    if (degrees <= 0.0) return meshlib::newSolid({});
    degrees = std::min(degrees, 360.0);
    const Polygons contours = meshlib::polygonsFromFlat(points, counts, contourCount);
    const meshlib::RegionTriangulation region = triangulatedRegion(contours, true);
    if (region.triangles.empty()) return meshlib::newSolid({});
    if (segments <= 0) {
      double radius = 0.0;
      for (const auto& contour : region.contours) {
        for (const auto& p : contour) radius = std::max(radius, p[0]);
      }
      segments = meshlib::defaultRevolutionSegments(radius, degrees);
    }
    return meshlib::newSolid(meshlib::revolveRegion(region.contours, region.triangles, segments, degrees), 0,
                             meshlib::Crossings::none);
  } catch (...) {
    return nullptr;
  }
}

zb_polygons* zb_slice(const zb_solid* solid, double height) {
  if (solid == nullptr) return nullptr;
  try {
    return newPolygons(meshlib::sliceMesh(meshlib::resultOf(*solid).mesh, height));
  } catch (...) {
    return nullptr;
  }
}

bool zb_slice_many(const zb_solid* solid, const double* heights, std::int32_t count, zb_polygons** out) {
  if (solid == nullptr || count < 0 || (count > 0 && (heights == nullptr || out == nullptr))) return false;
  const auto size = static_cast<std::size_t>(count);
  std::fill(out, out + size, nullptr);
  try {
    std::vector<std::optional<Polygons>> sections =
        meshlib::sliceMesh(meshlib::resultOf(*solid).mesh, std::vector<double>(heights, heights + size));
    for (std::size_t i = 0; i < size; ++i) {
      if (sections[i]) out[i] = newPolygons(std::move(*sections[i]));
    }
  } catch (...) {
    for (std::size_t i = 0; i < size; ++i) {
      zb_polygons_release(out[i]);
      out[i] = nullptr;
    }
  }
  return true;
}

zb_polygons* zb_project(const zb_solid* solid) {
  if (solid == nullptr) return nullptr;
  try {
    return newPolygons(meshlib::projectMesh(meshlib::resultOf(*solid).mesh));
  } catch (...) {
    return nullptr;
  }
}

void zb_polygons_release(zb_polygons* polygons) { delete polygons; }

std::int32_t zb_polygons_contour_count(const zb_polygons* polygons) {
  if (polygons == nullptr) return 0;
  return static_cast<std::int32_t>(
      std::min<std::size_t>(polygons->contours.size(), std::numeric_limits<std::int32_t>::max()));
}

std::int64_t zb_polygons_point_count(const zb_polygons* polygons, std::int32_t contour) {
  if (polygons == nullptr || contour < 0 || static_cast<std::size_t>(contour) >= polygons->contours.size()) return 0;
  return static_cast<std::int64_t>(polygons->contours[static_cast<std::size_t>(contour)].size());
}

void zb_polygons_copy_contour(const zb_polygons* polygons, std::int32_t contour, double* out) {
  if (polygons == nullptr || out == nullptr || contour < 0 ||
      static_cast<std::size_t>(contour) >= polygons->contours.size()) {
    return;
  }
  const auto& points = polygons->contours[static_cast<std::size_t>(contour)];
  for (std::size_t i = 0; i < points.size(); ++i) {
    out[2 * i] = points[i][0];
    out[2 * i + 1] = points[i][1];
  }
}

std::int32_t zb_triangulate(const double* points, const std::int32_t* counts, std::int32_t contourCount,
                            std::int32_t* out, std::int32_t capacity) {
  try {
    const std::vector<meshlib::IndexTriangle> triangles =
        meshlib::triangulate(meshlib::polygonsFromFlat(points, counts, contourCount));
    if (triangles.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return -1;
    const std::size_t copied = out == nullptr ? 0 : std::min<std::size_t>(triangles.size(), std::max(capacity, 0));
    for (std::size_t i = 0; i < copied; ++i) {
      for (std::size_t k = 0; k < 3; ++k) out[3 * i + k] = static_cast<std::int32_t>(triangles[i][k]);
    }
    return static_cast<std::int32_t>(triangles.size());
  } catch (...) {
    return -1;
  }
}

}  // namespace zelto
