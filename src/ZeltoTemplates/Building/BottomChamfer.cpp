#include "ZeltoTemplates/Building/BottomChamfer.hpp"

#include "ZeltoGeometry/SolidFeatureKinds.hpp"

namespace zelto {

Solid chamferingBottom(const Solid& part, Millimeters distance) {
  if (!(distance > Millimeters::zero)) {
    return part;
  }
  return part.chamfering(SolidFace::bottom, distance);
}

}  // namespace zelto
