#include "ZeltoGeometry/MeshLibrary/AxisPlaneSet.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace zelto::meshlib {

bool AxisPlaneSet::overlapsAcross(const MeshBox& box, const FacePlane& face) {
  for (int i = 0; i < 3; ++i) {
    if (i != face.plane.axis && !(box.min[i] < face.faces.max[i] && face.faces.min[i] < box.max[i])) return false;
  }
  return true;
}

AxisPlaneSet AxisPlaneSet::facesOf(const TriangleMesh& mesh) {
  std::map<std::pair<int, double>, MeshBox> faces;
  // Faces on one plane mostly come in runs: the last plane met along each axis is at hand.
  std::array<MeshBox*, 3> last{};
  std::array<double, 3> lastOffset{};
  for (const auto& t : mesh.triangles) {
    if (t[0] >= mesh.vertices.size() || t[1] >= mesh.vertices.size() || t[2] >= mesh.vertices.size()) continue;
    const auto& a = mesh.vertices[t[0]];
    const auto& b = mesh.vertices[t[1]];
    const auto& c = mesh.vertices[t[2]];
    for (int axis = 0; axis < 3; ++axis) {
      if (a[axis] == b[axis] && b[axis] == c[axis]) {
        if (last[axis] == nullptr || lastOffset[axis] != a[axis]) {
          last[axis] = &faces[{axis, a[axis]}];
          lastOffset[axis] = a[axis];
        }
        MeshBox& box = *last[axis];
        box.add(a);
        box.add(b);
        box.add(c);
      }
    }
  }
  AxisPlaneSet set;
  for (const auto& [key, box] : faces) set.planes_.push_back({{key.first, key.second}, box});
  return set;
}

TriangleMesh AxisPlaneSet::snapped(const TriangleMesh& mesh, const MeshBox& box) const {
  TriangleMesh result = mesh;
  const auto before = [](const FacePlane& face, const std::pair<int, double>& key) {
    return std::make_pair(face.plane.axis, face.plane.offset) < key;
  };
  for (auto& v : result.vertices) {
    for (int axis = 0; axis < 3; ++axis) {
      if (!std::isfinite(v[axis])) continue;
      const double reach = snapUlps * (std::nextafter(std::abs(v[axis]), INFINITY) - std::abs(v[axis]));
      for (auto face = std::lower_bound(planes_.begin(), planes_.end(), std::make_pair(axis, v[axis] - reach), before);
           face != planes_.end() && face->plane.axis == axis && face->plane.offset <= v[axis] + reach; ++face) {
        if (overlapsAcross(box, *face)) {
          v[axis] = face->plane.offset;
          break;
        }
      }
    }
  }
  return result;
}

TriangleMesh AxisPlaneSet::split(const TriangleMesh& mesh, const MeshBox& box) const {
  std::optional<TriangleMesh> result;
  for (const FacePlane& face : planes_) {
    const int axis = face.plane.axis;
    if (!(box.min[axis] < face.plane.offset && face.plane.offset < box.max[axis]) || !overlapsAcross(box, face))
      continue;
    if (std::optional<TriangleMesh> next = face.plane.split(result ? *result : mesh)) result = std::move(next);
  }
  return result ? std::move(*result) : mesh;
}

}  // namespace zelto::meshlib
