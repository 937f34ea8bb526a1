#include "ZeltoGeometry/MeshLibrary/CoplanarRetriangulation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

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
// How far off the line through its neighbours along a crease a point may lie, and how far the
// normals of the faces on one side may turn, relative to the lengths involved, and still count as
// straight and as one plane: rounding leaves 1e-13 where a cut's rim crossed earlier faces' sides.
constexpr double kCreaseStraight = 1e-10;
// Flips per listed vertex at most. The flat faces a cut leaves take one to three per vertex it made
// to come near the Delaunay triangulation; beyond that, flips run on through faces the cut did not
// make, such as a hull's cap fanned from one corner, and in a batch each flipped fan makes the next
// cut through it cross more faces (a union of 16 rounded feet took a fifth longer).
constexpr std::size_t kFlipsPerListedVertex = 4;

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

FlipPoint flipNormal(const TriangleMesh& mesh, const FlipTriangle& t) {
  const FlipPoint& a = mesh.vertices[t[0]];
  const FlipPoint& b = mesh.vertices[t[1]];
  const FlipPoint& c = mesh.vertices[t[2]];
  const FlipPoint u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const FlipPoint v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// Whether two directions point the same way to within kCreaseStraight.
bool flipAlike(const FlipPoint& n, const FlipPoint& m) {
  const double dot = n[0] * m[0] + n[1] * m[1] + n[2] * m[2];
  const FlipPoint cross{n[1] * m[2] - n[2] * m[1], n[2] * m[0] - n[0] * m[2], n[0] * m[1] - n[1] * m[0]};
  const double across = cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2];
  const double lengths = (n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) * (m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  return dot > 0 && lengths > 0 && across <= kCreaseStraight * kCreaseStraight * lengths;
}

// The faces around each vertex, with room for a few more, kept exact through the flips.
class FlipNeighbourhood {
 public:
  // A face with a corner out of range leaves the neighbourhood incomplete, with nothing filed.
  explicit FlipNeighbourhood(TriangleMesh& mesh) : mesh_(mesh), start_(mesh.vertices.size() + 1, 0) {
    const std::size_t vertexCount = mesh_.vertices.size();
    for (const FlipTriangle& t : mesh_.triangles) {
      for (const std::uint32_t v : t) {
        if (v >= vertexCount) return;
        ++start_[v + 1];
      }
    }
    for (std::size_t v = 1; v < start_.size(); ++v) start_[v] += start_[v - 1] + kFlipRoom;
    count_.assign(vertexCount, 0);
    flippedMark_.assign(mesh_.triangles.size(), 0);
    // Only the first count_[v] entries of a vertex are ever read: the room stays unset.
    faces_.reset(new std::uint32_t[start_.back()]);
    for (std::uint32_t t = 0; t < mesh_.triangles.size(); ++t) {
      for (const std::uint32_t v : mesh_.triangles[t]) faces_[start_[v] + count_[v]++] = t;
    }
  }

  bool isComplete() const { return faces_ != nullptr; }

  // Removes v where it lies on the straight crease between faces in one axis plane and faces of
  // one other plane, a rounding error off the line through its two neighbours along the crease:
  // a point where an earlier face's side crossed the rim of a cut, which carries no shape. v goes
  // onto one of those neighbours. Every face that stays keeps its turn (exactly in the axis plane)
  // and its plane, so the surface moves by that rounding error and folds nowhere.
  bool collapse(std::uint32_t v, const std::vector<std::uint8_t>& listed) {
    if (v >= count_.size() || count_[v] == 0) return false;
    const auto& at = mesh_.vertices;
    around_.assign(faces_.get() + start_[v], faces_.get() + start_[v] + count_[v]);
    const std::vector<std::uint32_t>& around = around_;
    int axis = -1;
    FlipPoint normal{};
    bool sloped = false;
    for (const std::uint32_t t : around) {
      const int across = flipAxis(mesh_, mesh_.triangles[t]);
      if (across >= 0) {
        if (axis >= 0 && across != axis) return false;
        axis = across;
      } else if (!sloped) {
        normal = flipNormal(mesh_, mesh_.triangles[t]);
        sloped = true;
      } else if (!flipAlike(flipNormal(mesh_, mesh_.triangles[t]), normal)) {
        return false;
      }
    }
    if (axis < 0 || !sloped) return false;
    const auto flat = [&](std::uint32_t t) { return flipAxis(mesh_, mesh_.triangles[t]) >= 0; };
    // The neighbours along the crease: across the side from v to them, flat meets sloped.
    std::vector<std::uint32_t>& crease = crease_;
    crease.clear();
    for (const std::uint32_t t : around) {
      const FlipTriangle& corners = mesh_.triangles[t];
      const int k = corners[0] == v ? 0 : (corners[1] == v ? 1 : 2);
      const std::uint32_t onward = corners[(k + 1) % 3];
      const std::uint32_t back = faceOf(onward, v);
      if (back == kFlipNone) return false;
      if (flat(back) != flat(t)) crease.push_back(onward);
    }
    if (crease.size() != 2) return false;
    const FlipPoint d1{at[crease[0]][0] - at[v][0], at[crease[0]][1] - at[v][1], at[crease[0]][2] - at[v][2]};
    const FlipPoint d2{at[crease[1]][0] - at[v][0], at[crease[1]][1] - at[v][1], at[crease[1]][2] - at[v][2]};
    if (!flipAlike(d1, FlipPoint{-d2[0], -d2[1], -d2[2]})) return false;
    // Onto a listed neighbour only: the faces that change then all have a listed corner, where
    // the caller checks the surface.
    const std::uint32_t u = listed[crease[0]] ? crease[0] : crease[1];
    if (!listed[u]) return false;
    // The faces on the side v u go; no other neighbour of v may be one of u, or two faces would
    // meet along more than one side.
    std::vector<std::uint32_t>& going = going_;
    std::vector<std::uint32_t>& ofV = ofV_;
    going.clear();
    ofV.clear();
    for (const std::uint32_t t : around) {
      const FlipTriangle& corners = mesh_.triangles[t];
      if (std::find(corners.begin(), corners.end(), u) != corners.end()) {
        going.push_back(t);
        continue;
      }
      for (const std::uint32_t x : corners) {
        if (x != v) ofV.push_back(x);
      }
    }
    if (going.size() != 2 || !hasRoom(u, around.size() - 2)) return false;
    std::vector<std::uint32_t>& common = common_;
    common.clear();
    for (const std::uint32_t t : going) common.push_back(flipThird(mesh_.triangles[t], u, v));
    for (std::uint32_t k = 0; k < count_[u]; ++k) {
      for (const std::uint32_t x : mesh_.triangles[faces_[start_[u] + k]]) {
        if (x != u && x != v && std::find(common.begin(), common.end(), x) == common.end() &&
            std::find(ofV.begin(), ofV.end(), x) != ofV.end()) {
          return false;
        }
      }
    }
    for (const std::uint32_t t : around) {
      if (std::find(going.begin(), going.end(), t) != going.end()) continue;
      FlipTriangle moved = mesh_.triangles[t];
      std::replace(moved.begin(), moved.end(), v, u);
      if (flat(t)) {
        const FlipTriangle& old = mesh_.triangles[t];
        const int turn = flipTurn(at[old[0]], at[old[1]], at[old[2]], axis);
        if (turn == 0 || flipTurn(at[moved[0]], at[moved[1]], at[moved[2]], axis) != turn ||
            flatInDoubles(at[moved[0]], at[moved[1]], at[moved[2]], axis)) {
          return false;
        }
      } else if (!flipAlike(flipNormal(mesh_, moved), normal)) {
        return false;
      }
    }
    for (const std::uint32_t t : going) {
      for (const std::uint32_t x : mesh_.triangles[t]) remove(x, t);
      dead_.push_back(t);
    }
    for (std::uint32_t k = 0; k < count_[v]; ++k) {
      const std::uint32_t t = faces_[start_[v] + k];
      std::replace(mesh_.triangles[t].begin(), mesh_.triangles[t].end(), v, u);
      add(u, t);
    }
    count_[v] = 0;
    return true;
  }

  // The faces that collapses removed, to be dropped from the mesh.
  const std::vector<std::uint32_t>& dead() const { return dead_; }

  // The faces that flips changed, each once.
  const std::vector<std::uint32_t>& flipped() const { return flipped_; }

  // Flips from the sides of the flat faces around `vertices` on, as long as flips go on nearby.
  std::size_t flipAround(const std::vector<std::uint32_t>& vertices) {
    std::vector<std::array<std::uint32_t, 2>> pending;
    // Each side once: from the face where it runs from the lower vertex to the higher, and that
    // face only once however many of its corners are listed.
    std::vector<bool> seeded(mesh_.triangles.size(), false);
    for (const std::uint32_t v : vertices) {
      if (v >= count_.size()) continue;
      for (std::uint32_t k = 0; k < count_[v]; ++k) {
        const std::uint32_t t = faces_[start_[v] + k];
        const FlipTriangle& corners = mesh_.triangles[t];
        if (seeded[t] || flipAxis(mesh_, corners) < 0) continue;
        seeded[t] = true;
        for (int side = 0; side < 3; ++side) {
          if (corners[side] < corners[(side + 1) % 3])
            pending.push_back({corners[side], corners[(side + 1) % 3]});
          else
            pending.push_back({corners[(side + 1) % 3], corners[side]});
        }
      }
    }
    std::sort(pending.begin(), pending.end());
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    std::size_t flips = 0;
    const std::size_t limit = kFlipsPerListedVertex * vertices.size();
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
      if (hasSide(mesh_.triangles[t], from, to)) return t;
    }
    return kFlipNone;
  }

  // The faces with the sides a → b and b → a: both are among the faces of either end, and one pass
  // over those of the end with fewer finds both.
  std::array<std::uint32_t, 2> facesAcross(std::uint32_t a, std::uint32_t b) const {
    const std::uint32_t end = count_[b] < count_[a] ? b : a;
    std::array<std::uint32_t, 2> found{kFlipNone, kFlipNone};
    for (std::uint32_t k = 0; k < count_[end]; ++k) {
      const std::uint32_t t = faces_[start_[end] + k];
      const FlipTriangle& corners = mesh_.triangles[t];
      if (found[0] == kFlipNone && hasSide(corners, a, b)) found[0] = t;
      if (found[1] == kFlipNone && hasSide(corners, b, a)) found[1] = t;
      if (found[0] != kFlipNone && found[1] != kFlipNone) break;
    }
    return found;
  }

  // Whether the face runs from `from` to `to` along one of its sides. All three sides are compared
  // at once: the scans above ask this of every face around a vertex, and which side matches, if
  // any, is hard to predict.
  static bool hasSide(const FlipTriangle& corners, std::uint32_t from, std::uint32_t to) {
    const auto bit = [](bool b) { return static_cast<unsigned>(b); };
    const unsigned first = bit(corners[0] == from) & bit(corners[1] == to);
    const unsigned second = bit(corners[1] == from) & bit(corners[2] == to);
    const unsigned third = bit(corners[2] == from) & bit(corners[0] == to);
    return (first | second | third) != 0;
  }

  bool hasRoom(std::uint32_t v, std::size_t more = 1) const { return start_[v] + count_[v] + more <= start_[v + 1]; }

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
    const auto [first, second] = facesAcross(a, b);
    if (first == kFlipNone || second == kFlipNone) return false;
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
    const std::array<std::uint32_t, 2> elsewhere = facesAcross(c, d);
    if (elsewhere[0] != kFlipNone || elsewhere[1] != kFlipNone) return false;
    mesh_.triangles[first] = {a, d, c};
    mesh_.triangles[second] = {d, b, c};
    for (const std::uint32_t t : {first, second}) {
      if (flippedMark_[t] == 0) flipped_.push_back(t);
      flippedMark_[t] = 1;
    }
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
  std::unique_ptr<std::uint32_t[]> faces_;
  std::vector<std::uint32_t> dead_;
  std::vector<std::uint32_t> flipped_;
  std::vector<char> flippedMark_;
  // Working lists of `collapse`, kept from one vertex to the next.
  std::vector<std::uint32_t> around_, crease_, going_, ofV_, common_;
};

// The mesh without the dropped faces and the vertices no face uses any more, and the listed
// vertices that remain, renumbered.
void flipCompact(TriangleMesh& mesh, std::vector<std::uint32_t> dead, std::vector<std::uint32_t>& vertices) {
  std::sort(dead.begin(), dead.end());
  // In place, passing the dropped faces in order: the faces before the first stay where they are.
  std::size_t kept = dead.empty() ? mesh.triangles.size() : std::min<std::size_t>(dead.front(), mesh.triangles.size());
  auto next = dead.begin();
  for (auto t = static_cast<std::uint32_t>(kept); t < mesh.triangles.size(); ++t) {
    while (next != dead.end() && *next < t) ++next;
    if (next == dead.end() || *next != t) mesh.triangles[kept++] = mesh.triangles[t];
  }
  mesh.triangles.resize(kept);
  const std::vector<std::uint32_t> renumbered = dropUnusedVertices(mesh);
  std::vector<std::uint32_t> remaining;
  for (const std::uint32_t v : vertices) {
    if (v < renumbered.size() && renumbered[v] != kDroppedVertex) remaining.push_back(renumbered[v]);
  }
  vertices = std::move(remaining);
}

}  // namespace

std::size_t CoplanarRetriangulation::around(TriangleMesh& mesh, std::vector<std::uint32_t>& vertices) {
  if (vertices.empty() || mesh.triangles.empty()) return 0;
  // The lists of faces around the vertices are numbered in 32 bits.
  const double entries = 3.0 * static_cast<double>(mesh.triangles.size()) +
                         static_cast<double>(kFlipRoom) * static_cast<double>(mesh.vertices.size() + 1);
  if (entries >= static_cast<double>(kFlipNone)) return 0;
  FlipNeighbourhood neighbourhood(mesh);
  if (!neighbourhood.isComplete()) return 0;
  std::size_t changes = 0;
  std::vector<std::uint8_t> listed(mesh.vertices.size(), 0);
  for (const std::uint32_t v : vertices) {
    if (v < listed.size()) listed[v] = 1;
  }
  for (const std::uint32_t v : vertices) changes += neighbourhood.collapse(v, listed) ? 1 : 0;
  changes += neighbourhood.flipAround(vertices);
  // Flips go on from the listed vertices' faces to their neighbours': the caller, which checks the
  // surface around the listed vertices only, must look at every face that changed.
  for (const std::uint32_t t : neighbourhood.flipped()) {
    const auto& corners = mesh.triangles[t];
    if (listed[corners[0]] != 0 || listed[corners[1]] != 0 || listed[corners[2]] != 0) continue;
    listed[corners[0]] = 1;
    vertices.push_back(corners[0]);
  }
  if (!neighbourhood.dead().empty()) flipCompact(mesh, neighbourhood.dead(), vertices);
  return changes;
}

}  // namespace zelto::meshlib
