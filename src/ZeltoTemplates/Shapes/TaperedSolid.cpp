#include "ZeltoTemplates/Shapes/TaperedSolid.hpp"

#include <algorithm>

namespace zelto {

namespace {

Solid taperedBody(Millimeters bottomRadius, Millimeters topRadius, Millimeters height) {
  if (topRadius == Millimeters::zero) {
    return Solid::cone(bottomRadius, height, Tessellation::standard);
  }
  return Solid::frustum(bottomRadius, topRadius, height, Tessellation::standard);
}

}  // namespace

Solid taperedSolid(Millimeters bottomRadius, Millimeters topRadius, Millimeters height, const PrintProfile& profile) {
  const Millimeters band = 2 * profile.layerHeight;
  if (!(height > 4 * band)) {
    return taperedBody(bottomRadius, topRadius, height);
  }
  const Solid straight = Solid::cylinder(std::max(bottomRadius, topRadius), band, Tessellation::standard);
  const Solid body = taperedBody(bottomRadius, topRadius, height - band);
  // The band and the body share a whole face and their union is convex, so it is their hull: the
  // same solid, made without a Boolean over coincident faces, which costs orders of magnitude more.
  if (bottomRadius < topRadius) {
    return Solid::hull({body, straight.translated(0, 0, height - band)});
  }
  return Solid::hull({straight, body.translated(0, 0, band)});
}

}  // namespace zelto
