#include "ZeltoGeometry/MeshLibrary/Revolution.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "ZeltoGeometry/MeshLibrary/DegreeTrigonometry.hpp"

namespace zelto::meshlib {

std::int32_t defaultRevolutionSegments(double largestRadius, double degrees) {
  const int byAngle = 36;
  const double circumference = 2.0 * std::numbers::pi * std::max(largestRadius, 0.0);
  const int byLength = circumference < byAngle ? static_cast<int>(circumference) : byAngle;
  int full = std::min(byAngle, byLength) + 3;
  full -= full % 4;
  full = std::max(full, 4);
  const double share = std::clamp(degrees, 0.0, 360.0) / 360.0;
  return std::max(1, static_cast<std::int32_t>(std::ceil(full * share - 1e-9)));
}

namespace {

// A full turn of a region that touches the axis at a single point gives two cones meeting tip to
// tip there: a pinched vertex that slicers refuse. The point becomes two axis points a
// thousandth of its shorter edge apart, each the pole of one cone, so that the surface stays one
// sheet; the region grows by a sliver of that width.
Polygons withoutPinchesOnAxis(const Polygons& region) {
  Polygons result;
  result.reserve(region.size());
  for (const Contour& contour : region) {
    Contour points;
    points.reserve(contour.size() + 2);
    const std::size_t size = contour.size();
    for (std::size_t i = 0; i < size; ++i) {
      const Point2& p = contour[i];
      const Point2& before = contour[(i + size - 1) % size];
      const Point2& after = contour[(i + 1) % size];
      const bool pinched = size >= 3 && !(p[0] > 0.0) && before[0] > 0.0 && after[0] > 0.0 && before[1] != after[1];
      if (!pinched) {
        points.push_back(p);
        continue;
      }
      const double shorter =
          std::min(std::hypot(before[0] - p[0], before[1] - p[1]), std::hypot(after[0] - p[0], after[1] - p[1]));
      // The first of the two lies towards the point before, so the contour keeps its turn.
      const double step = (before[1] > after[1] ? 1e-3 : -1e-3) * shorter;
      points.push_back({0.0, p[1] + step});
      points.push_back({0.0, p[1] - step});
    }
    result.push_back(std::move(points));
  }
  return result;
}

}  // namespace

TriangleMesh revolveRegion(const Polygons& givenRegion, const std::vector<IndexTriangle>& caps, std::int32_t segments,
                           double degrees) {
  TriangleMesh mesh;
  const bool fullTurn = degrees >= 360.0;
  // The caps of a partial turn close the surface around an axis point; only a full turn pinches.
  const Polygons region = fullTurn ? withoutPinchesOnAxis(givenRegion) : givenRegion;
  const std::size_t steps = static_cast<std::size_t>(std::max(segments, fullTurn ? 3 : 1));
  const std::size_t rings = fullTurn ? steps : steps + 1;

  std::size_t n = 0;
  std::size_t offAxis = 0;
  for (const Contour& contour : region) {
    n += contour.size();
    for (const Point2& p : contour) offAxis += p[0] > 0.0 ? 1 : 0;
  }
  if (n == 0) return mesh;
  if (offAxis * rings + n > std::numeric_limits<std::uint32_t>::max() / 2)
    throw std::length_error("revolution too large");

  std::vector<double> sines(rings);
  std::vector<double> cosines(rings);
  for (std::size_t k = 0; k < rings; ++k) {
    const double angle = fullTurn ? 360.0 * static_cast<double>(k) / static_cast<double>(steps)
                                  : degrees * static_cast<double>(k) / static_cast<double>(steps);
    sines[k] = sinDegrees(angle);
    cosines[k] = cosDegrees(angle);
  }

  // First vertex of each profile point: an axis point has one, any other point one per ring.
  std::vector<std::uint32_t> firstVertex(n);
  std::vector<bool> onAxis(n);
  mesh.vertices.reserve(offAxis * rings + (n - offAxis));
  std::size_t index = 0;
  for (const Contour& contour : region) {
    for (const Point2& p : contour) {
      firstVertex[index] = static_cast<std::uint32_t>(mesh.vertices.size());
      onAxis[index] = !(p[0] > 0.0);
      if (onAxis[index]) {
        mesh.vertices.push_back({0.0, 0.0, p[1]});
      } else {
        for (std::size_t k = 0; k < rings; ++k) mesh.vertices.push_back({p[0] * cosines[k], p[0] * sines[k], p[1]});
      }
      ++index;
    }
  }
  auto vertex = [&](std::size_t point, std::size_t ring) {
    if (onAxis[point]) return firstVertex[point];
    return static_cast<std::uint32_t>(firstVertex[point] + (fullTurn ? ring % steps : ring));
  };

  mesh.triangles.reserve(2 * n * steps + (fullTurn ? 0 : 2 * caps.size()));
  std::size_t start = 0;
  for (const Contour& contour : region) {
    const std::size_t size = contour.size();
    for (std::size_t i = 0; i < size; ++i) {
      const std::size_t a = start + i;
      const std::size_t b = start + (i + 1 == size ? 0 : i + 1);
      if (onAxis[a] && onAxis[b]) continue;
      for (std::size_t k = 0; k < steps; ++k) {
        if (onAxis[a]) {
          mesh.triangles.push_back({vertex(a, k), vertex(b, k + 1), vertex(b, k)});
        } else if (onAxis[b]) {
          mesh.triangles.push_back({vertex(a, k), vertex(a, k + 1), vertex(b, k)});
        } else {
          mesh.triangles.push_back({vertex(a, k), vertex(b, k + 1), vertex(b, k)});
          mesh.triangles.push_back({vertex(a, k), vertex(a, k + 1), vertex(b, k + 1)});
        }
      }
    }
    start += size;
  }

  if (!fullTurn) {
    // The region's own counter-clockwise side faces away from the sweep at the start.
    for (const IndexTriangle& t : caps) {
      mesh.triangles.push_back({vertex(t[0], 0), vertex(t[1], 0), vertex(t[2], 0)});
      mesh.triangles.push_back({vertex(t[0], steps), vertex(t[2], steps), vertex(t[1], steps)});
    }
  }
  return mesh;
}

}  // namespace zelto::meshlib
