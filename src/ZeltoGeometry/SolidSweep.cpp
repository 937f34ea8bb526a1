#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/SweepRings.hpp"

namespace zelto {

Solid Solid::sweep(const Profile2D& profile, const std::vector<Vector3D>& path) {
  const Profile2D normalized = profile.normalizedWinding();
  normalized.validateShape();
  // One ring per path point, joined directly: no Boolean is involved.
  return stitched(zelto::sweep::rings(normalized, path), normalized);
}

}  // namespace zelto
