#include "ZeltoGeometry/MeshLibrary/CoplanarRetriangulation.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

namespace zelto::meshlib {

namespace {

using FlipPoint = std::array<double, 3>;
using FlipTriangle = std::array<std::uint32_t, 3>;

constexpr std::uint32_t kFlipNone = std::numeric_limits<std::uint32_t>::max();
// Room for faces a vertex gains by flips, beyond those it had; a flip that needs more is not made.
constexpr std::uint32_t kFlipRoom = 8;
// An in-circle value below this share of the magnitude of its terms counts as on the circle: no
// flip there, so that the points of a hole's rim, all on one circle, cannot make flips go round.
constexpr double kFlipOnCircle = 1e-12;
// Flips per face of the mesh at most; Delaunay flips need far fewer.
constexpr std::size_t kFlipsPerFace = 16;

// The axis the face lies across (its corners share that coordinate exactly), or -1.
int flipAxis(const TriangleMesh& mesh, const FlipTriangle& t) {
  const FlipPoint& p = mesh.vertices[t[0]];
  const FlipPoint& q = mesh.vertices[t[1]];
  const FlipPoint& r = mesh.vertices[t[2]];
  for (int axis = 0; axis < 3; ++axis) {
    if (p[axis] == q[axis] && q[axis] == r[axis]) return axis;
  }
  return -1;
}

// The sign of the turn a → b → c seen along `axis` (its other two coordinates), exactly.
int flipTurn(const FlipPoint& a, const FlipPoint& b, const FlipPoint& c, int axis) {
  return PerturbedPredicates::crossComponent(a, b, a, c, axis);
}

// Whether d lies clearly inside the circle through a, b and c, in the plane across `axis`, where
// a → b → c turns with sign `turn`.
bool flipInsideCircle(const FlipPoint& a, const FlipPoint& b, const FlipPoint& c, const FlipPoint& d, int axis,
                      int turn) {
  const int u = (axis + 1) % 3;
  const int v = (axis + 2) % 3;
  const double adx = a[u] - d[u], ady = a[v] - d[v];
  const double bdx = b[u] - d[u], bdy = b[v] - d[v];
  const double cdx = c[u] - d[u], cdy = c[v] - d[v];
  const double ad = adx * adx + ady * ady;
  const double bd = bdx * bdx + bdy * bdy;
  const double cd = cdx * cdx + cdy * cdy;
  const double value = adx * (bdy * cd - cdy * bd) - ady * (bdx * cd - cdx * bd) + ad * (bdx * cdy - cdx * bdy);
  const double magnitude = std::abs(adx) * (std::abs(bdy * cd) + std::abs(cdy * bd)) +
                           std::abs(ady) * (std::abs(bdx * cd) + std::abs(cdx * bd)) +
                           ad * (std::abs(bdx * cdy) + std::abs(cdx * bdy));
  return turn * value > kFlipOnCircle * magnitude;
}

// The corner of t that is neither a nor b.
std::uint32_t flipThird(const FlipTriangle& t, std::uint32_t a, std::uint32_t b) {
  for (const std::uint32_t v : t) {
    if (v != a && v != b) return v;
  }
  return a;
}

// The faces around each vertex, with room for a few more, kept exact through the flips.
class FlipNeighbourhood {
 public:
  explicit FlipNeighbourhood(TriangleMesh& mesh) : mesh_(mesh), start_(mesh.vertices.size() + 1, 0) {
    for (const FlipTriangle& t : mesh_.triangles) {
      for (const std::uint32_t v : t) ++start_[v + 1];
    }
    for (std::size_t v = 1; v < start_.size(); ++v) start_[v] += start_[v - 1] + kFlipRoom;
    count_.assign(mesh_.vertices.size(), 0);
    faces_.resize(start_.back());
    for (std::uint32_t t = 0; t < mesh_.triangles.size(); ++t) {
      for (const std::uint32_t v : mesh_.triangles[t]) faces_[start_[v] + count_[v]++] = t;
    }
  }

  // Flips from the sides of the flat faces around `vertices` on, as long as flips go on nearby.
  std::size_t flipAround(const std::vector<std::uint32_t>& vertices) {
    std::vector<std::array<std::uint32_t, 2>> pending;
    for (const std::uint32_t v : vertices) {
      if (v >= count_.size()) continue;
      for (std::uint32_t k = 0; k < count_[v]; ++k) {
        const FlipTriangle& corners = mesh_.triangles[faces_[start_[v] + k]];
        if (flipAxis(mesh_, corners) < 0) continue;
        for (int side = 0; side < 3; ++side) pending.push_back({corners[side], corners[(side + 1) % 3]});
      }
    }
    std::size_t flips = 0;
    const std::size_t limit = kFlipsPerFace * mesh_.triangles.size();
    while (!pending.empty() && flips < limit) {
      const auto [a, b] = pending.back();
      pending.pop_back();
      if (flip(a, b, pending)) ++flips;
    }
    return flips;
  }

 private:
  // The face with the side from → to, or none, found among the faces of whichever end has fewer:
  // fans give some vertices hundreds.
  std::uint32_t faceOf(std::uint32_t from, std::uint32_t to) const {
    const std::uint32_t end = count_[to] < count_[from] ? to : from;
    for (std::uint32_t k = 0; k < count_[end]; ++k) {
      const std::uint32_t t = faces_[start_[end] + k];
      const FlipTriangle& corners = mesh_.triangles[t];
      for (int side = 0; side < 3; ++side) {
        if (corners[side] == from && corners[(side + 1) % 3] == to) return t;
      }
    }
    return kFlipNone;
  }

  bool hasRoom(std::uint32_t v) const { return start_[v] + count_[v] < start_[v + 1]; }

  void add(std::uint32_t v, std::uint32_t t) { faces_[start_[v] + count_[v]++] = t; }

  void remove(std::uint32_t v, std::uint32_t t) {
    for (std::uint32_t k = 0; k < count_[v]; ++k) {
      if (faces_[start_[v] + k] != t) continue;
      faces_[start_[v] + k] = faces_[start_[v] + --count_[v]];
      return;
    }
  }

  // Flips the edge a → b of face a b c (and b → a of face b a d) to c d where the two faces lie in
  // one plane, together form a convex quadrilateral, and d lies inside the circle through a, b, c.
  bool flip(std::uint32_t a, std::uint32_t b, std::vector<std::array<std::uint32_t, 2>>& pending) {
    const std::uint32_t first = faceOf(a, b);
    const std::uint32_t second = first == kFlipNone ? kFlipNone : faceOf(b, a);
    if (second == kFlipNone) return false;
    const std::uint32_t c = flipThird(mesh_.triangles[first], a, b);
    const std::uint32_t d = flipThird(mesh_.triangles[second], a, b);
    if (c == d || c == a || d == a || !hasRoom(c) || !hasRoom(d)) return false;
    const int axis = flipAxis(mesh_, mesh_.triangles[first]);
    const auto& at = mesh_.vertices;
    if (axis < 0 || at[d][axis] != at[a][axis]) return false;
    // Most edges looked at are Delaunay already: the circle test, in doubles, goes first.
    const int turn = flipTurn(at[a], at[b], at[c], axis);
    if (turn == 0 || !flipInsideCircle(at[a], at[b], at[c], at[d], axis, turn)) return false;
    if (flipTurn(at[b], at[a], at[d], axis) != turn) return false;
    // The new faces a d c and d b c turn the same way, so the quadrilateral is convex; their sides
    // computed in doubles do not vanish either, so they are not flat where the mesh is checked.
    if (flipTurn(at[a], at[d], at[c], axis) != turn || flipTurn(at[d], at[b], at[c], axis) != turn) return false;
    if (flatInDoubles(at[a], at[d], at[c], axis) || flatInDoubles(at[d], at[b], at[c], axis)) return false;
    // An edge c d elsewhere would then be used four times.
    if (faceOf(c, d) != kFlipNone || faceOf(d, c) != kFlipNone) return false;
    mesh_.triangles[first] = {a, d, c};
    mesh_.triangles[second] = {d, b, c};
    remove(a, second);
    remove(b, first);
    add(c, second);
    add(d, first);
    pending.push_back({a, d});
    pending.push_back({d, b});
    pending.push_back({b, c});
    pending.push_back({c, a});
    return true;
  }

  static bool flatInDoubles(const FlipPoint& a, const FlipPoint& b, const FlipPoint& c, int axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    return (b[u] - a[u]) * (c[v] - a[v]) - (b[v] - a[v]) * (c[u] - a[u]) == 0.0;
  }

  TriangleMesh& mesh_;
  std::vector<std::uint32_t> start_;
  std::vector<std::uint32_t> count_;
  std::vector<std::uint32_t> faces_;
};

}  // namespace

std::size_t CoplanarRetriangulation::around(TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices) {
  if (vertices.empty() || mesh.triangles.empty()) return 0;
  for (const auto& t : mesh.triangles) {
    for (const std::uint32_t v : t) {
      if (v >= mesh.vertices.size()) return 0;
    }
  }
  FlipNeighbourhood neighbourhood(mesh);
  return neighbourhood.flipAround(vertices);
}

}  // namespace zelto::meshlib
