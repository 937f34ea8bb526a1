#include "ZeltoGeometry/MeshLibrary/Extrusion.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <stdexcept>

#include "ZeltoGeometry/MeshLibrary/Angles.hpp"

namespace zelto::meshlib {

TriangleMesh extrudeRegion(const Polygons& region, const std::vector<IndexTriangle>& caps,
                           const ExtrusionShape& shape) {
  std::size_t n = 0;
  for (const Contour& contour : region) n += contour.size();
  TriangleMesh mesh;
  if (n == 0) return mesh;

  const double scaleX = std::max(shape.scaleX, 0.0);
  const double scaleY = std::max(shape.scaleY, 0.0);
  const bool apex = scaleX == 0.0 && scaleY == 0.0;
  const std::size_t layers = static_cast<std::size_t>(std::max(shape.divisions, 0)) + 1;
  const std::size_t ringLayers = apex ? layers : layers + 1;
  const std::size_t vertexCount = n * ringLayers + (apex ? region.size() : 0);
  if (vertexCount > std::numeric_limits<std::uint32_t>::max() / 2) throw std::length_error("extrusion too large");

  mesh.vertices.reserve(vertexCount);
  mesh.triangles.reserve(2 * n * layers + 2 * caps.size());
  for (std::size_t layer = 0; layer < ringLayers; ++layer) {
    const double alpha = static_cast<double>(layer) / static_cast<double>(layers);
    double sine = 0.0;
    double cosine = 1.0;
    sinCosDegrees(alpha * shape.twistDegrees, sine, cosine);
    const double sx = layer == 0 ? 1.0 : 1.0 + (scaleX - 1.0) * alpha;
    const double sy = layer == 0 ? 1.0 : 1.0 + (scaleY - 1.0) * alpha;
    const double z = layer == layers ? shape.height : shape.height * alpha;
    for (const Contour& contour : region) {
      for (const Point2& p : contour) {
        const double x = layer == 0 ? p[0] : sx * (cosine * p[0] - sine * p[1]);
        const double y = layer == 0 ? p[1] : sy * (sine * p[0] + cosine * p[1]);
        mesh.vertices.push_back({x, y, z});
      }
    }
  }
  const auto apexBase = static_cast<std::uint32_t>(n * ringLayers);
  if (apex) {
    // One apex per contour keeps each contour's walls a separate sheet, as for touching contours.
    for (std::size_t j = 0; j < region.size(); ++j) mesh.vertices.push_back({0.0, 0.0, shape.height});
  }

  std::size_t start = 0;
  for (std::size_t j = 0; j < region.size(); ++j) {
    const std::size_t size = region[j].size();
    for (std::size_t layer = 1; layer <= layers; ++layer) {
      const std::size_t below = (layer - 1) * n + start;
      for (std::size_t k = 0; k < size; ++k) {
        const auto thisBelow = static_cast<std::uint32_t>(below + k);
        const auto lastBelow = static_cast<std::uint32_t>(below + (k == 0 ? size : k) - 1);
        if (apex && layer == layers) {
          mesh.triangles.push_back({apexBase + static_cast<std::uint32_t>(j), lastBelow, thisBelow});
          continue;
        }
        const auto thisAbove = static_cast<std::uint32_t>(thisBelow + n);
        const auto lastAbove = static_cast<std::uint32_t>(lastBelow + n);
        mesh.triangles.push_back({thisAbove, lastAbove, thisBelow});
        mesh.triangles.push_back({lastAbove, lastBelow, thisBelow});
      }
    }
    start += size;
  }

  const auto topOffset = static_cast<std::uint32_t>(n * layers);
  for (const IndexTriangle& t : caps) {
    mesh.triangles.push_back({t[0], t[2], t[1]});
    if (!apex) mesh.triangles.push_back({t[0] + topOffset, t[1] + topOffset, t[2] + topOffset});
  }
  return mesh;
}

}  // namespace zelto::meshlib
