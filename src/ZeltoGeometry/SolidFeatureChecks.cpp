#include "ZeltoGeometry/SolidFeatureChecks.hpp"

#include <optional>

#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {

BoundingBox requireNonEmptyBounds(const Solid& solid) {
  const std::optional<BoundingBox> box = solid.boundingBox();
  if (!box) throw GeometryError::invalidParameter("solid", "le solide est vide.");
  return *box;
}

}  // namespace zelto
