#include "ZeltoTemplates/Shapes/FlatCut.hpp"

#include <optional>

#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {

namespace {

GeometryError cutLeavesNothing() { return GeometryError::invalidParameter("depth", "produit un solide vide."); }

}  // namespace

Solid applyingFlatCut(const Solid& solid, Millimeters depth) {
  if (!(depth > Millimeters::zero)) {
    return solid;
  }
  const std::optional<BoundingBox> bounds = solid.boundingBox();
  if (!bounds) {
    return solid;
  }
  const Vector3D& low = bounds->min;
  const Vector3D& high = bounds->max;
  const Millimeters height = high.z - low.z;
  if (!(depth < height)) {
    throw cutLeavesNothing();
  }
  // A box overhanging the solid by 1 mm on every side, from the cut plane to `depth` above the top.
  const Solid keep = Solid::box(high.x - low.x + 2, high.y - low.y + 2, height)
                         .translated((low.x + high.x) / 2, (low.y + high.y) / 2, low.z + depth);
  const Solid cut = keep.intersection(solid);
  if (cut.isEmpty()) {
    throw cutLeavesNothing();
  }
  return cut.translated(0, 0, -low.z - depth);
}

}  // namespace zelto
