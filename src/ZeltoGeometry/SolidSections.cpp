// The members of Solid that read a profile back from a solid: the cross-section at a height and
// the outline of the shadow on the XY plane.

#include <memory>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {

namespace {

// Reads a polygon set just made by the adapter and releases it on every path.
std::vector<Profile2D::Contour> takeContours(zb_polygons* polygons) {
  if (polygons == nullptr) {
    throw GeometryError::engineException();
  }
  const std::unique_ptr<zb_polygons, void (*)(zb_polygons*)> owner(polygons, &zb_polygons_release);
  return Profile2D::polygonSetContours(polygons);
}

}  // namespace

Profile2D Solid::section(Millimeters height) const {
  checkStatus();
  return Profile2D(takeContours(zb_slice(handle()->pointer(), height.value))).normalizedWinding();
}

std::vector<std::vector<Point2D>> Solid::projectedContours() const {
  checkStatus();
  return takeContours(zb_project(handle()->pointer()));
}

}  // namespace zelto
