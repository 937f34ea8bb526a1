// Hollowing a part of constant cross-section: its section, inset by the wall thickness and
// extruded, is removed from it.

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/SolidFeatureChecks.hpp"

namespace zelto {

Solid Solid::shelling(Millimeters thickness, const std::set<SolidFace>& openFaces) const {
  requirePositive(thickness, "thickness");
  const BoundingBox box = requireNonEmptyBounds(*this);
  const bool topOpen = openFaces.contains(SolidFace::top);
  const bool bottomOpen = openFaces.contains(SolidFace::bottom);
  // Every closed face keeps a floor or ceiling of the wall thickness.
  const double closedFaces = (topOpen ? 0.0 : 1.0) + (bottomOpen ? 0.0 : 1.0);
  if (!(thickness.value * closedFaces < (box.max.z - box.min.z).value)) {
    throw GeometryError::invalidParameter("thickness", "dépasse la hauteur de la pièce.");
  }
  const Profile2D inner = uniformSection("thickness", box.min.z, box.max.z).offset(-thickness);
  // An open face is cut 1 mm beyond it.
  const Millimeters z0 = bottomOpen ? box.min.z - 1.0 : box.min.z + thickness;
  const Millimeters z1 = topOpen ? box.max.z + 1.0 : box.max.z - thickness;
  const Solid cavity = Solid::extrude(inner, z1 - z0, Degrees(0.0), {1.0, 1.0}, 0);
  return subtracting(cavity.translated(0.0, 0.0, z0));
}

}  // namespace zelto
