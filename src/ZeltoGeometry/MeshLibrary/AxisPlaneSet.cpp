#include "ZeltoGeometry/MeshLibrary/AxisPlaneSet.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace zelto::meshlib {

namespace {

// How many faces of the base per point of the cutters make sorting out the planes that matter worth
// it: a face is filed in a few steps, a point's three coordinates are sorted and reached in some
// tens.
constexpr std::size_t kFacesPerPoint = 8;

}  // namespace

bool AxisPlaneSet::overlapsAcross(const MeshBox& box, const FacePlane& face) {
  for (int i = 0; i < 3; ++i) {
    if (i != face.plane.axis && !(box.min[i] < face.faces.max[i] && face.faces.min[i] < box.max[i])) return false;
  }
  return true;
}

std::array<double, 2> AxisPlaneSet::snapRange(double x) {
  const double reach = snapReach(x);
  return {x - reach, x + reach};
}

template <class Wanted>
AxisPlaneSet AxisPlaneSet::facesWhere(const TriangleMesh& mesh, Wanted wanted) {
  std::map<std::pair<int, double>, MeshBox> faces;
  // Faces on one plane mostly come in runs: the last plane met along each axis is at hand, or
  // known not to be wanted.
  std::array<MeshBox*, 3> last{};
  std::array<double, 3> lastOffset{};
  std::array<bool, 3> known{};
  for (const auto& t : mesh.triangles) {
    if (t[0] >= mesh.vertices.size() || t[1] >= mesh.vertices.size() || t[2] >= mesh.vertices.size()) continue;
    const auto& a = mesh.vertices[t[0]];
    const auto& b = mesh.vertices[t[1]];
    const auto& c = mesh.vertices[t[2]];
    for (int axis = 0; axis < 3; ++axis) {
      if (a[axis] == b[axis] && b[axis] == c[axis]) {
        if (!known[axis] || lastOffset[axis] != a[axis]) {
          last[axis] = wanted(axis, a[axis]) ? &faces[{axis, a[axis]}] : nullptr;
          lastOffset[axis] = a[axis];
          known[axis] = true;
        }
        if (last[axis] == nullptr) continue;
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

AxisPlaneSet AxisPlaneSet::facesOf(const TriangleMesh& mesh) {
  return facesWhere(mesh, [](int, double) { return true; });
}

AxisPlaneSet AxisPlaneSet::facesFor(const TriangleMesh& mesh, const std::vector<Cutter>& cutters, bool across) {
  // Filing every plane of a small base costs less than sorting out which ones matter.
  std::size_t points = 0;
  for (const Cutter& cutter : cutters) points += cutter.mesh->vertices.size();
  if (mesh.triangles.size() < kFacesPerPoint * points) return facesOf(mesh);
  // The cutters' coordinates along each axis, each once: the offsets that matter lie within
  // snapping reach of one of them (or, `across`, within a cutter's box).
  std::array<std::vector<double>, 3> coordinates;
  for (const Cutter& cutter : cutters) {
    for (const auto& v : cutter.mesh->vertices) {
      for (int axis = 0; axis < 3; ++axis) {
        if (std::isfinite(v[axis])) coordinates[axis].push_back(v[axis]);
      }
    }
  }
  for (auto& list : coordinates) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  // Those offsets as ranges sorted by their start, joined where they overlap.
  std::array<std::vector<std::array<double, 2>>, 3> ranges;
  for (int axis = 0; axis < 3; ++axis) {
    auto& list = ranges[static_cast<std::size_t>(axis)];
    for (const double x : coordinates[static_cast<std::size_t>(axis)]) list.push_back(snapRange(x));
    for (const Cutter& cutter : cutters) {
      if (across && !cutter.box.isEmpty()) list.push_back({cutter.box.min[axis], cutter.box.max[axis]});
    }
    std::sort(list.begin(), list.end());
    std::size_t kept = 0;
    for (const auto& range : list) {
      if (kept > 0 && range[0] <= list[kept - 1][1]) {
        list[kept - 1][1] = std::max(list[kept - 1][1], range[1]);
      } else {
        list[kept++] = range;
      }
    }
    list.resize(kept);
  }
  return facesWhere(mesh, [&ranges](int axis, double offset) {
    const auto& list = ranges[static_cast<std::size_t>(axis)];
    const auto after = std::upper_bound(list.begin(), list.end(), offset,
                                        [](double x, const std::array<double, 2>& range) { return x < range[0]; });
    return after != list.begin() && offset <= (*(after - 1))[1];
  });
}

TriangleMesh AxisPlaneSet::snapped(const TriangleMesh& mesh, const MeshBox& box) const {
  TriangleMesh result = mesh;
  const auto before = [](const FacePlane& face, const std::pair<int, double>& key) {
    return std::make_pair(face.plane.axis, face.plane.offset) < key;
  };
  for (auto& v : result.vertices) {
    for (int axis = 0; axis < 3; ++axis) {
      if (!std::isfinite(v[axis])) continue;
      const auto [low, high] = snapRange(v[axis]);
      for (auto face = std::lower_bound(planes_.begin(), planes_.end(), std::make_pair(axis, low), before);
           face != planes_.end() && face->plane.axis == axis && face->plane.offset <= high; ++face) {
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
