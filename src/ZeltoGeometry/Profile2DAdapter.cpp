// The members of Profile2D that exchange data with the mesh library adapter.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/Profile2D.hpp"

namespace zelto {

namespace {

// The largest point total whose 2 × total triangles still fit the adapter's 32-bit capacity.
constexpr std::int64_t largestTriangulatedPointTotal = (std::int64_t{1} << 30) - 1;

}  // namespace

std::vector<Profile2D::Triangle> Profile2D::triangulated() const {
  const BridgeArrays arrays = bridgeArrays();
  const std::int64_t total = static_cast<std::int64_t>(arrays.coordinates.size() / 2);
  // Refused rather than truncated: the capacity of 2 × total triangles must fit 32 bits.
  if (total > largestTriangulatedPointTotal) {
    throw GeometryError::invalidParameter("profile", "contient trop de points.");
  }
  const std::int32_t capacity = static_cast<std::int32_t>(2 * total);
  std::vector<std::int32_t> buffer(static_cast<std::size_t>(capacity) * 3, 0);
  const std::int32_t produced =
      zb_triangulate(arrays.coordinates.data(), arrays.counts.data(), static_cast<std::int32_t>(arrays.counts.size()),
                     buffer.data(), capacity);
  if (produced < 0 || produced > capacity) {
    throw GeometryError::engineException();
  }
  std::vector<Triangle> triangles;
  triangles.reserve(static_cast<std::size_t>(produced));
  for (std::int32_t t = 0; t < produced; ++t) {
    Triangle triangle{};
    for (std::size_t corner = 0; corner < 3; ++corner) {
      const std::int32_t index = buffer[static_cast<std::size_t>(t) * 3 + corner];
      // Callers index point arrays with these; an index outside them is a library fault.
      if (index < 0 || index >= total) {
        throw GeometryError::engineException();
      }
      triangle[corner] = index;
    }
    triangles.push_back(triangle);
  }
  return triangles;
}

std::vector<Profile2D::Contour> Profile2D::polygonSetContours(const zb_polygons* polygons) {
  const std::int32_t contourCount = zb_polygons_contour_count(polygons);
  if (contourCount < 0) {
    throw GeometryError::engineException();
  }
  std::vector<Contour> result;
  result.reserve(static_cast<std::size_t>(contourCount));
  std::vector<double> buffer;
  for (std::int32_t c = 0; c < contourCount; ++c) {
    const std::int64_t count = zb_polygons_point_count(polygons, c);
    if (count < 0) {
      throw GeometryError::engineException();
    }
    buffer.assign(static_cast<std::size_t>(count) * 2, 0.0);
    zb_polygons_copy_contour(polygons, c, buffer.data());
    Contour contour;
    contour.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
      contour.push_back(Point2D{buffer[2 * i], buffer[2 * i + 1]});
    }
    result.push_back(std::move(contour));
  }
  return result;
}

}  // namespace zelto
