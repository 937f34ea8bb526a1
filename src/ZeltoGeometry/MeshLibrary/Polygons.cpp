#include "ZeltoGeometry/MeshLibrary/Polygons.hpp"

#include <cstddef>
#include <utility>

namespace zelto::meshlib {

Polygons polygonsFromFlat(const double* points, const std::int32_t* counts, std::int32_t contourCount) {
  Polygons polygons;
  if (counts == nullptr || contourCount <= 0) return polygons;
  polygons.reserve(static_cast<std::size_t>(contourCount));
  std::size_t next = 0;
  for (std::int32_t i = 0; i < contourCount; ++i) {
    Contour contour;
    const std::int32_t count = counts[i];
    if (count > 0 && points != nullptr) {
      contour.reserve(static_cast<std::size_t>(count));
      for (std::int32_t k = 0; k < count; ++k, ++next) {
        contour.push_back({points[2 * next], points[2 * next + 1]});
      }
    }
    polygons.push_back(std::move(contour));
  }
  return polygons;
}

}  // namespace zelto::meshlib
