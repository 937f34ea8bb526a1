#include "ZeltoGeometry/MeshLibrary/FlatCaps.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

namespace zelto::meshlib {

namespace {

using CapPoint = std::array<double, 3>;

constexpr std::uint32_t kCapNone = std::numeric_limits<std::uint32_t>::max();

bool capIsFlat(const TriangleMesh& mesh, const std::array<std::uint32_t, 3>& t) {
  return PerturbedPredicates::onOneLine(mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]);
}

// For c on the line through a and b: whether it lies strictly between them. Along each axis where
// they differ, its coordinate lies strictly between theirs; where none does, they are one point.
bool capStrictlyBetween(const CapPoint& a, const CapPoint& b, const CapPoint& c) {
  bool apart = false;
  for (int axis = 0; axis < 3; ++axis) {
    if (a[axis] == b[axis]) continue;
    apart = true;
    if (!(std::min(a[axis], b[axis]) < c[axis] && c[axis] < std::max(a[axis], b[axis]))) return false;
  }
  return apart;
}

// The face with the side running from `from` to `to`, and that side's index in it.
std::pair<std::uint32_t, int> capFaceWithSide(const TriangleMesh& mesh, std::uint32_t from, std::uint32_t to) {
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    const auto& t = mesh.triangles[f];
    for (int k = 0; k < 3; ++k) {
      if (t[k] == from && t[(k + 1) % 3] == to) return {f, k};
    }
  }
  return {kCapNone, 0};
}

bool capHasEdge(const TriangleMesh& mesh, std::uint32_t u, std::uint32_t v) {
  return std::any_of(mesh.triangles.begin(), mesh.triangles.end(), [u, v](const auto& t) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = t[k];
      const std::uint32_t b = t[(k + 1) % 3];
      if ((a == u && b == v) || (a == v && b == u)) return true;
    }
    return false;
  });
}

// Flips the long side of cap f with the face beyond it; false where that cannot be done soundly.
bool capFlip(TriangleMesh& mesh, std::uint32_t f, std::vector<std::uint32_t>& corners) {
  const auto t = mesh.triangles[f];
  int k = 0;
  while (k < 3 &&
         !capStrictlyBetween(mesh.vertices[t[k]], mesh.vertices[t[(k + 1) % 3]], mesh.vertices[t[(k + 2) % 3]])) {
    ++k;
  }
  if (k == 3) return false;
  const std::uint32_t a = t[k];
  const std::uint32_t b = t[(k + 1) % 3];
  const std::uint32_t c = t[(k + 2) % 3];
  const auto [g, side] = capFaceWithSide(mesh, b, a);
  if (g == kCapNone) return false;
  const std::uint32_t d = mesh.triangles[g][(side + 2) % 3];
  if (d == c || capIsFlat(mesh, mesh.triangles[g]) || capHasEdge(mesh, c, d)) return false;
  // b, a, d split at c on its side from b to a.
  mesh.triangles[f] = {c, a, d};
  mesh.triangles[g] = {c, d, b};
  if (std::find(corners.begin(), corners.end(), c) == corners.end()) corners.push_back(c);
  return true;
}

}  // namespace

bool FlatCaps::flipAway(TriangleMesh& mesh, std::vector<std::uint32_t>& corners) {
  std::vector<std::uint32_t> flat;
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    const auto& t = mesh.triangles[f];
    if (std::any_of(t.begin(), t.end(), [&mesh](std::uint32_t v) { return v >= mesh.vertices.size(); })) return false;
    if (!capIsFlat(mesh, t)) continue;
    if (flat.size() == mostFlipped) return false;
    flat.push_back(f);
  }
  // A flip leaves no flat face (the face beyond is not flat), and the faces it changes are that
  // cap and a face that was not flat: the others are still caps to flip.
  return std::all_of(flat.begin(), flat.end(), [&](std::uint32_t f) { return capFlip(mesh, f, corners); });
}

}  // namespace zelto::meshlib
