// The members of Solid that read a profile back from a solid: the cross-section at a height and
// the outline of the shadow on the XY plane.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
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

std::vector<std::optional<Profile2D>> Solid::sections(const std::vector<Millimeters>& heights) const {
  checkStatus();
  std::vector<double> values;
  values.reserve(heights.size());
  for (const Millimeters height : heights) values.push_back(height.value);
  if (values.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw GeometryError::engineException();
  }
  std::vector<zb_polygons*> cuts(values.size(), nullptr);
  if (!zb_slice_many(handle()->pointer(), values.data(), static_cast<std::int32_t>(values.size()), cuts.data())) {
    throw GeometryError::engineException();
  }
  // Every cut is owned from here on, so that none is left behind when one throws.
  std::vector<std::unique_ptr<zb_polygons, void (*)(zb_polygons*)>> owners;
  owners.reserve(cuts.size());
  for (zb_polygons* cut : cuts) owners.emplace_back(cut, &zb_polygons_release);
  std::vector<std::optional<Profile2D>> profiles(cuts.size());
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    try {
      profiles[i] = Profile2D(takeContours(owners[i].release())).normalizedWinding();
    } catch (const GeometryError&) {
      profiles[i].reset();
    }
  }
  return profiles;
}

std::vector<std::vector<Point2D>> Solid::projectedContours() const {
  checkStatus();
  return takeContours(zb_project(handle()->pointer()));
}

}  // namespace zelto
