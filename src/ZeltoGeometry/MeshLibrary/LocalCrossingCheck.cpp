#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

namespace zelto::meshlib {

namespace {

using CrossingPoint = PerturbedPredicates::Point;
using CrossingTriangle = std::array<CrossingPoint, 3>;

// Products of three coordinate differences stay far from overflow below this.
constexpr double kCrossingLargestCoordinate = 1e100;
constexpr std::int8_t kCrossingAxisUnknown = -2;
constexpr std::int8_t kCrossingFlat = -1;
// The double evaluation of a 2 × 2 orientation has the exact sign beyond this share of the sum of its
// terms' magnitudes (Shewchuk's bound, rounded up), unless the terms are so small that they may have
// lost bits to underflow.
constexpr double kCrossingErrorShare = 1e-15;
constexpr double kCrossingTiny = 1e-250;
// Bounds the finest level of the box filing.
constexpr double kCrossingCellsPerBox = 4.0;
// How faces stand to the proven patches of faces in one axis plane: outside them; in one and
// standing on every other one whose box meets theirs (settled); or in one and not (unsettled).
constexpr char kCrossingOutsidePatches = 0;
constexpr char kCrossingSettled = 1;
constexpr char kCrossingUnsettled = 2;
// A face alone is left to the pair tests: there is nothing to prove among its own faces.
constexpr std::size_t kCrossingLeastPatch = 2;
// Bounds on the comparisons that prove patches and settle their faces, per side or face, beyond
// which a patch is left to the pair tests or every face of a patch counts as unsettled: both are
// always sound, and crowded layouts could otherwise make these sweeps quadratic.
constexpr std::size_t kCrossingSweepPerSide = 128;
constexpr std::size_t kCrossingSettlingPerFace = 16;
constexpr std::size_t kCrossingSweepLeast = 4096;

// Whether a, b, c, d, seen along `axis`, stand at no more than two places: then they lie on one
// line seen that way, so in one plane along the axis.
bool crossingOnTwoPlacesSeenAlong(const CrossingPoint& a, const CrossingPoint& b, const CrossingPoint& c,
                                  const CrossingPoint& d, int axis) {
  const int i = axis == 2 ? 0 : axis + 1;
  const int j = axis == 0 ? 2 : axis - 1;
  const auto same = [i, j](const CrossingPoint& p, const CrossingPoint& q) { return p[i] == q[i] && p[j] == q[j]; };
  // With a and the first point elsewhere as the two places, every other point is at one of them.
  const CrossingPoint* other = nullptr;
  for (const CrossingPoint* p : {&b, &c, &d}) {
    if (same(*p, a)) continue;
    if (other == nullptr) {
      other = p;
    } else if (!same(*p, *other)) {
      return false;
    }
  }
  return true;
}

// The orientation of four points. Walls of extruded and revolved parts stand on an axis: two of
// their corners lie straight above the other two, and the exact path would confirm at length that
// a corner of the next wall lies in their plane.
int crossingOrient(const CrossingPoint& a, const CrossingPoint& b, const CrossingPoint& c, const CrossingPoint& d) {
  for (int axis = 0; axis < 3; ++axis) {
    if (crossingOnTwoPlacesSeenAlong(a, b, c, d, axis)) return 0;
  }
  return PerturbedPredicates::orient(a, b, c, d);
}

int crossingOrient(const CrossingTriangle& t, const CrossingPoint& d) { return crossingOrient(t[0], t[1], t[2], d); }

// The orientation of a, b, c seen along `axis`, for points of one plane that this axis does not
// flatten: within that plane, the signs are those of the plane's own orientation (or all reversed).
// The double evaluation decides nearly always (with the predicates' own bound); it is inlined here
// because the check evaluates it millions of times on large meshes.
int crossingOrient2(const CrossingPoint& a, const CrossingPoint& b, const CrossingPoint& c, int axis) {
  const int i = axis == 2 ? 0 : axis + 1;
  const int j = axis == 0 ? 2 : axis - 1;
  const double left = (b[i] - a[i]) * (c[j] - a[j]);
  const double right = (b[j] - a[j]) * (c[i] - a[i]);
  const double bound = kCrossingErrorShare * (std::abs(left) + std::abs(right));
  if (bound > kCrossingTiny) {
    if (left - right > bound) return 1;
    if (right - left > bound) return -1;
  }
  // Two of the points at one place seen along the axis: exactly on one line. Faces in one plane
  // often have a corner right above or below another face's, which the exact path would otherwise
  // confirm at length.
  const auto same = [i, j](const CrossingPoint& p, const CrossingPoint& q) { return p[i] == q[i] && p[j] == q[j]; };
  if (same(b, c) || same(a, b) || same(a, c)) return 0;
  return PerturbedPredicates::crossComponent(a, b, a, c, axis);
}

// Signs that do not disagree: all of one sign, zeros allowed.
bool crossingAgree(int s1, int s2, int s3) {
  const bool positive = s1 > 0 || s2 > 0 || s3 > 0;
  const bool negative = s1 < 0 || s2 < 0 || s3 < 0;
  return !(positive && negative);
}

// The orientation of t seen along `axis`, the same from each of its sides.
int crossingTurn(const CrossingTriangle& t, int axis) { return crossingOrient2(t[0], t[1], t[2], axis); }

// Seen along `axis`, whether the points lie strictly beyond side i of the triangle, away from its
// third corner (`turn` is the triangle's crossingTurn; where the triangle looks flat, turn is 0 and
// either side will do, but the same for all). Two convex figures seen along an axis are apart
// exactly when a side of one has the other strictly beyond it.
template <std::size_t N>
bool crossingBeyondSide(const CrossingTriangle& t, int turn, int i, const std::array<CrossingPoint, N>& points,
                        int axis) {
  const CrossingPoint& a = t[i];
  const CrossingPoint& b = t[(i + 1) % 3];
  int wanted = -turn;
  for (const CrossingPoint& p : points) {
    const int side = crossingOrient2(a, b, p, axis);
    if (side == 0 || (wanted != 0 && side != wanted)) return false;
    wanted = side;
  }
  return true;
}

// Whether the triangles, seen along `axis`, are apart: then they are apart in space too. `fTurn`
// and `gTurn` are their crossingTurn along the axis.
bool crossingApartSeenAlong(const CrossingTriangle& f, int fTurn, const CrossingTriangle& g, int gTurn, int axis) {
  for (int i = 0; i < 3; ++i) {
    if (crossingBeyondSide(f, fTurn, i, g, axis) || crossingBeyondSide(g, gTurn, i, f, axis)) return true;
  }
  return false;
}

bool crossingApartSeenAlong(const CrossingTriangle& f, const CrossingTriangle& g, int axis) {
  return crossingApartSeenAlong(f, crossingTurn(f, axis), g, crossingTurn(g, axis), axis);
}

// Whether triangles with the one corner f[0] = g[0], seen along an axis that does not flatten f,
// meet only there: then they meet only there in space too, since no other point of f looks the
// same as that corner along the axis. Seen that way they do when a side of one at the corner has
// the other's far corners strictly beyond it. `fTurn` and `gTurn` are their crossingTurn along the
// axis.
bool crossingCornerNeighboursApartSeenAlong(const CrossingTriangle& f, int fTurn, const CrossingTriangle& g, int gTurn,
                                            int axis) {
  const std::array<CrossingPoint, 2> fFar{f[1], f[2]};
  const std::array<CrossingPoint, 2> gFar{g[1], g[2]};
  return crossingBeyondSide(f, fTurn, 0, gFar, axis) || crossingBeyondSide(f, fTurn, 2, gFar, axis) ||
         crossingBeyondSide(g, gTurn, 0, fFar, axis) || crossingBeyondSide(g, gTurn, 2, fFar, axis);
}

// A segment in the triangle's plane against the closed triangle.
bool crossingSegmentMeetsInPlane(const CrossingPoint& a, const CrossingPoint& b, const CrossingTriangle& t, int axis) {
  const std::array<CrossingPoint, 2> ends{a, b};
  const int turn = crossingTurn(t, axis);
  for (int i = 0; i < 3; ++i) {
    if (crossingBeyondSide(t, turn, i, ends, axis)) return false;
  }
  const int s0 = crossingOrient2(a, b, t[0], axis);
  if (s0 == 0) return true;
  return crossingOrient2(a, b, t[1], axis) != s0 || crossingOrient2(a, b, t[2], axis) != s0;
}

// A closed segment against a closed triangle; `sa`, `sb` are the sides of a and b of its plane.
bool crossingSegmentMeets(const CrossingPoint& a, const CrossingPoint& b, int sa, int sb, const CrossingTriangle& t,
                          int axis) {
  if (sa == sb && sa != 0) return false;
  if (sa == 0 && sb == 0) return crossingSegmentMeetsInPlane(a, b, t, axis);
  // The line through a and b meets the plane at one point of the segment; it lies in the
  // triangle when the line passes all three sides the same way.
  return crossingAgree(crossingOrient(a, b, t[0], t[1]), crossingOrient(a, b, t[1], t[2]),
                       crossingOrient(a, b, t[2], t[0]));
}

// Closed triangles without a common corner.
bool crossingTrianglesMeet(const CrossingTriangle& f, int fAxis, const CrossingTriangle& g, int gAxis) {
  const std::array<int, 3> gSides{crossingOrient(f, g[0]), crossingOrient(f, g[1]), crossingOrient(f, g[2])};
  if (gSides[0] == gSides[1] && gSides[1] == gSides[2]) {
    if (gSides[0] != 0) return false;
    return !crossingApartSeenAlong(f, g, fAxis);
  }
  const std::array<int, 3> fSides{crossingOrient(g, f[0]), crossingOrient(g, f[1]), crossingOrient(g, f[2])};
  if (fSides[0] == fSides[1] && fSides[1] == fSides[2]) return false;
  // The two meet along the line of their planes, where each covers one interval whose ends lie on
  // its sides: when the intervals overlap, an end of one lies in the other triangle.
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (crossingSegmentMeets(f[i], f[j], fSides[i], fSides[j], g, gAxis)) return true;
    if (crossingSegmentMeets(g[i], g[j], gSides[i], gSides[j], f, fAxis)) return true;
  }
  return false;
}

// Triangles with the one corner f[0] = g[0]: they meet elsewhere when the side of one facing the
// common corner reaches the other.
bool crossingCornerNeighboursMeet(const CrossingTriangle& f, int fAxis, const CrossingTriangle& g, int gAxis) {
  return crossingSegmentMeets(g[1], g[2], crossingOrient(f, g[1]), crossingOrient(f, g[2]), f, fAxis) ||
         crossingSegmentMeets(f[1], f[2], crossingOrient(g, f[1]), crossingOrient(g, f[2]), g, gAxis);
}

// Triangles a, b, c and b, a, d across their common edge fold onto each other when d lies in the
// plane of the first, on c's side of the edge.
bool crossingEdgeNeighboursFold(const CrossingPoint& a, const CrossingPoint& b, const CrossingPoint& c,
                                const CrossingPoint& d, int axis) {
  // The side first: it is cheap, and it clears the common pair (the halves of a quad, nearly but
  // not exactly in one plane) before the orientation would need exact arithmetic.
  return crossingOrient2(a, b, c, axis) * crossingOrient2(a, b, d, axis) > 0 && crossingOrient(a, b, c, d) == 0;
}

// A face asked for across an edge that has no way back: the mesh is not closed after all.
struct CrossingOpenSurface {};

// The mesh's half-edges filed by their start: the faces around a vertex, and the face across an
// edge, without a search over the mesh. A vertex's few half-edges are looked through in a row; only
// those of a vertex with many are sorted by their end, so that a fan of thousands costs no more than
// a search.
class CrossingHalfEdges {
 public:
  // False when `surface` asks for proof and the mesh is not a closed, oriented surface (an edge used
  // twice the same way, or an edge without its way back).
  bool build(const TriangleMesh& mesh, LocalCrossingCheck::Surface surface) {
    const std::size_t vertexCount = mesh.vertices.size();
    start_ = cornerStarts(mesh);
    ends_.resize(start_.back());
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
      const auto& t = mesh.triangles[f];
      for (int i = 0; i < 3; ++i) ends_[fill[t[i]]++] = {t[(i + 1) % 3], f};
    }
    for (std::size_t v = 0; v < vertexCount; ++v) {
      const auto begin = ends_.begin() + start_[v];
      const auto end = ends_.begin() + start_[v + 1];
      if (end - begin > kInARow) std::sort(begin, end);
    }
    if (surface != LocalCrossingCheck::Surface::unproven) return true;
    for (std::size_t v = 0; v < vertexCount; ++v) {
      if (!endsOnce(start_[v], start_[v + 1])) return false;
    }
    // With no half-edge twice, when each one going up in index has its way back and as many go
    // down as up, those ways back are all the half-edges going down: each has its way back too.
    std::size_t up = 0;
    for (std::size_t v = 0; v < vertexCount; ++v) {
      for (std::uint32_t e = start_[v]; e < start_[v + 1]; ++e) {
        if (ends_[e].first < v) continue;
        ++up;
        if (find(ends_[e].first, static_cast<std::uint32_t>(v)) == kNone) return false;
      }
    }
    return 2 * up == ends_.size();
  }

  // The face with the half-edge from `from` to `to`, an edge of the mesh taken the other way: on a
  // closed surface there is one. Throws CrossingOpenSurface where there is none.
  std::uint32_t faceOf(std::uint32_t from, std::uint32_t to) const {
    const std::uint32_t face = find(from, to);
    if (face == kNone) throw CrossingOpenSurface{};
    return face;
  }

  template <class Visit>
  void forEachFaceAround(std::uint32_t v, Visit visit) const {
    for (std::uint32_t e = start_[v]; e < start_[v + 1]; ++e) visit(ends_[e].second);
  }

  template <class Test>
  bool anyFaceAround(std::uint32_t v, Test test) const {
    for (std::uint32_t e = start_[v]; e < start_[v + 1]; ++e) {
      if (test(ends_[e].second)) return true;
    }
    return false;
  }

  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

 private:
  // Half-edges of one vertex looked through in a row; beyond, sorted and searched.
  static constexpr std::ptrdiff_t kInARow = 16;

  std::uint32_t find(std::uint32_t from, std::uint32_t to) const {
    const auto begin = ends_.begin() + start_[from];
    const auto end = ends_.begin() + start_[from + 1];
    if (end - begin <= kInARow) {
      for (auto it = begin; it != end; ++it) {
        if (it->first == to) return it->second;
      }
      return kNone;
    }
    const auto it = std::lower_bound(begin, end, std::pair<std::uint32_t, std::uint32_t>{to, 0});
    return it != end && it->first == to ? it->second : kNone;
  }

  // Whether no two of the half-edges from `first` to `last` share their end.
  bool endsOnce(std::uint32_t first, std::uint32_t last) const {
    const auto begin = ends_.begin() + first;
    const auto end = ends_.begin() + last;
    const auto sameEnd = [](const auto& x, const auto& y) { return x.first == y.first; };
    if (end - begin > kInARow) return std::adjacent_find(begin, end, sameEnd) == end;
    for (auto it = begin; it != end; ++it) {
      if (std::any_of(begin, it, [&](const auto& other) { return sameEnd(other, *it); })) return false;
    }
    return true;
  }

  std::vector<std::uint32_t> start_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ends_;
};

bool crossingInputIsReadable(const TriangleMesh& mesh, LocalCrossingCheck::Surface surface) {
  // Half-edges are counted in 32 bits.
  if (mesh.triangles.size() > std::numeric_limits<std::uint32_t>::max() / 3 ||
      mesh.vertices.size() >= std::numeric_limits<std::uint32_t>::max()) {
    return false;
  }
  if (surface == LocalCrossingCheck::Surface::closedReadable) return true;
  for (const auto& p : mesh.vertices) {
    for (const double x : p) {
      if (!(std::abs(x) <= kCrossingLargestCoordinate)) return false;
    }
  }
  const std::size_t count = mesh.vertices.size();
  return std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                     [count](const auto& t) { return isProperTriangle(t, count); });
}

// The faces around the vertices, then the faces next to those across an edge, each once: `around`
// counts the first.
struct CrossingNearFaces {
  std::vector<std::uint32_t> faces;
  std::size_t around = 0;
};

CrossingNearFaces crossingFacesNear(const TriangleMesh& mesh, const CrossingHalfEdges& halfEdges,
                                    const std::vector<std::uint32_t>& vertices) {
  CrossingNearFaces near;
  std::vector<char> taken(mesh.triangles.size(), 0);
  const auto take = [&](std::uint32_t f) {
    if (taken[f] != 0) return;
    taken[f] = 1;
    near.faces.push_back(f);
  };
  for (const std::uint32_t v : vertices) {
    if (v < mesh.vertices.size()) halfEdges.forEachFaceAround(v, take);
  }
  near.around = near.faces.size();
  for (std::size_t i = 0; i < near.around; ++i) {
    const auto& t = mesh.triangles[near.faces[i]];
    for (int k = 0; k < 3; ++k) take(halfEdges.faceOf(t[(k + 1) % 3], t[k]));
  }
  return near;
}

class CrossingFaces {
 public:
  // The corners of faces side by side: a face is compared with many others that lie near it in
  // space but anywhere in the mesh, and one read then replaces four. Only the faces the check reads
  // are loaded, and the rest of the table is left unwritten.
  explicit CrossingFaces(const TriangleMesh& mesh)
      : mesh_(mesh),
        axes_(mesh.triangles.size(), kCrossingAxisUnknown),
        turns_(mesh.triangles.size(), 0),
        corners_(std::make_unique_for_overwrite<CrossingTriangle[]>(mesh.triangles.size())) {}

  // Face f's corners must be loaded before any other use of f.
  void load(std::uint32_t f) {
    const auto& t = mesh_.triangles[f];
    corners_[f] = {mesh_.vertices[t[0]], mesh_.vertices[t[1]], mesh_.vertices[t[2]]};
  }

  const CrossingTriangle& corners(std::uint32_t f) const { return corners_[f]; }

  // What a face brings to each of its comparisons, read once.
  struct Face {
    std::uint32_t index;
    int axis;
    std::array<std::uint32_t, 3> vertices;
  };

  Face face(std::uint32_t f) { return {f, axisOf(f), mesh_.triangles[f]}; }

  // An axis along which the face does not look flat (its normal's largest component where exact
  // signs allow), or kCrossingFlat for corners on one line.
  int axisOf(std::uint32_t f) {
    if (axes_[f] != kCrossingAxisUnknown) return axes_[f];
    const CrossingTriangle& t = corners(f);
    std::array<std::pair<double, int>, 3> order;
    for (int axis = 0; axis < 3; ++axis) {
      const int i = (axis + 1) % 3;
      const int j = (axis + 2) % 3;
      const double component = (t[1][i] - t[0][i]) * (t[2][j] - t[0][j]) - (t[1][j] - t[0][j]) * (t[2][i] - t[0][i]);
      order[axis] = {-std::abs(component), axis};
    }
    std::sort(order.begin(), order.end());
    axes_[f] = kCrossingFlat;
    for (const auto& [size, axis] : order) {
      const int turn = crossingOrient2(t[0], t[1], t[2], axis);
      if (turn != 0) {
        axes_[f] = static_cast<std::int8_t>(axis);
        turns_[f] = static_cast<std::int8_t>(turn);
        break;
      }
    }
    return axes_[f];
  }

  // The crossingTurn of face f, or of its corners in another cyclic order (the same exact sign),
  // along `axis`. Along its own axis it is known from axisOf: a face is compared with many others
  // there, and long thin faces often need the exact path for it.
  int turnAlong(std::uint32_t f, const CrossingTriangle& t, int axis) {
    return axisOf(f) == axis ? turns_[f] : crossingTurn(t, axis);
  }

  // The crossingTurn of face f along its own axis (0 for a flat face).
  int ownTurn(std::uint32_t f) { return axisOf(f) == kCrossingFlat ? 0 : turns_[f]; }

  // Whether faces f and g meet other than along what they share; also true when g is flat.
  bool meetWrongly(const Face& f, std::uint32_t g) {
    const int fAxis = f.axis;
    const int gAxis = axisOf(g);
    if (fAxis == kCrossingFlat || gAxis == kCrossingFlat) return true;
    const auto& tf = f.vertices;
    const auto& tg = mesh_.triangles[g];
    int shared = 0;
    int fCorner = 0;
    int gCorner = 0;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (tf[i] == tg[j]) {
          ++shared;
          fCorner = i;
          gCorner = j;
        }
      }
    }
    const CrossingTriangle& cf = corners(f.index);
    const CrossingTriangle& cg = corners(g);
    switch (shared) {
      // Most pairs are told apart seen along an axis, with signs of two dimensions only.
      case 0:
        return !crossingApartSeenAlong(cf, turnAlong(f.index, cf, fAxis), cg, turnAlong(g, cg, fAxis), fAxis) &&
               crossingTrianglesMeet(cf, fAxis, cg, gAxis);
      case 1: {
        const CrossingTriangle f0 = rotated(cf, fCorner);
        const CrossingTriangle g0 = rotated(cg, gCorner);
        return !crossingCornerNeighboursApartSeenAlong(f0, turnAlong(f.index, f0, fAxis), g0, turnAlong(g, g0, fAxis),
                                                       fAxis) &&
               crossingCornerNeighboursMeet(f0, fAxis, g0, gAxis);
      }
      case 2: {
        // The corner of each face off the common edge.
        const int c = oddOneOut(tf, tg);
        const int d = oddOneOut(tg, tf);
        return crossingEdgeNeighboursFold(cf[(c + 1) % 3], cf[(c + 2) % 3], cf[c], cg[d], fAxis);
      }
      default:
        return true;
    }
  }

 private:
  static CrossingTriangle rotated(const CrossingTriangle& t, int first) {
    return {t[first], t[(first + 1) % 3], t[(first + 2) % 3]};
  }

  static int oddOneOut(const std::array<std::uint32_t, 3>& t, const std::array<std::uint32_t, 3>& other) {
    for (int i = 0; i < 3; ++i) {
      if (t[i] != other[0] && t[i] != other[1] && t[i] != other[2]) return i;
    }
    return 0;
  }

  const TriangleMesh& mesh_;
  std::vector<std::int8_t> axes_;
  std::vector<std::int8_t> turns_;
  std::unique_ptr<CrossingTriangle[]> corners_;
};

// The two coordinates of a point of an axis plane, in the order crossingOrient2 reads them.
std::array<double, 2> crossingInPlane(const CrossingPoint& p, int axis) {
  const int i = axis == 2 ? 0 : axis + 1;
  const int j = axis == 0 ? 2 : axis - 1;
  return {p[i], p[j]};
}

// Whether p, on the line through a and b, lies on the closed segment ab.
bool crossingWithinSegment(const CrossingPoint& a, const CrossingPoint& b, const CrossingPoint& p, int axis) {
  const auto pa = crossingInPlane(a, axis);
  const auto pb = crossingInPlane(b, axis);
  const auto pp = crossingInPlane(p, axis);
  for (int k = 0; k < 2; ++k) {
    if (pp[k] < std::min(pa[k], pb[k]) || pp[k] > std::max(pa[k], pb[k])) return false;
  }
  return true;
}

// Whether closed segments ab and cd of one axis plane share a point.
bool crossingSegmentsMeetInPlane(const CrossingPoint& a, const CrossingPoint& b, const CrossingPoint& c,
                                 const CrossingPoint& d, int axis) {
  const int abc = crossingOrient2(a, b, c, axis);
  const int abd = crossingOrient2(a, b, d, axis);
  const int cda = crossingOrient2(c, d, a, axis);
  const int cdb = crossingOrient2(c, d, b, axis);
  if (abc * abd < 0 && cda * cdb < 0) return true;
  return (abc == 0 && crossingWithinSegment(a, b, c, axis)) || (abd == 0 && crossingWithinSegment(a, b, d, axis)) ||
         (cda == 0 && crossingWithinSegment(c, d, a, axis)) || (cdb == 0 && crossingWithinSegment(c, d, b, axis));
}

// Whether segments uv and vw of one axis plane, joined at v, go back over each other.
bool crossingTurnsBack(const CrossingPoint& u, const CrossingPoint& v, const CrossingPoint& w, int axis) {
  if (crossingOrient2(u, v, w, axis) != 0) return false;
  const auto pu = crossingInPlane(u, axis);
  const auto pv = crossingInPlane(v, axis);
  const auto pw = crossingInPlane(w, axis);
  const auto sign = [](double x, double y) { return (x > y) - (x < y); };
  return sign(pu[0], pv[0]) == sign(pw[0], pv[0]) && sign(pu[1], pv[1]) == sign(pw[1], pv[1]);
}

// Patches of faces lying exactly in one axis plane and joined across edges, proven at once free of
// wrong meetings among themselves. Re-triangulation leaves large flat faces of a result as fans of
// long slivers whose boxes meet most of the patch: testing them pair by pair costs as much as the
// rest of the check.
//
// The proof, with exact signs of the plane's two coordinates. When every face of a patch turns the
// same way, the number of its faces covering a point off their sides is the winding number of the
// patch's boundary around the point (the sides between two faces of the patch cancel). When that
// boundary is made of loops that are simple and apart from each other, each winds once or not at
// all around a point, positively or negatively; with exactly one loop turning the faces' way, no
// point is covered twice. And where two faces of the patch would meet other than along what they
// share without overlapping (a corner on another face's side, two corners at one place), the faces
// around that corner or side overlap them, or the boundary touches itself.
//
// A face standing on a proven patch meets it only where it shares its corners: one whose corners
// off the plane lie on one side of it, and whose corners in the plane are one vertex of the patch
// or the two ends of a side of its boundary. No face of the patch reaches such a vertex or side
// beyond the faces that have it as corner or side.
class CrossingPlanarPatches {
 public:
  // Only patches with one of the given faces are proven (the near faces and those next to them): a
  // pair is tested only when one of its faces is near. They are gathered from those faces, whole,
  // however far they reach: the proof needs the whole boundary, and the rest of the mesh is never
  // walked.
  CrossingPlanarPatches(const TriangleMesh& mesh, const CrossingHalfEdges& halfEdges, CrossingFaces& faces,
                        const std::vector<std::uint32_t>& nearFaces)
      : mesh_(mesh),
        halfEdges_(halfEdges),
        faces_(faces),
        patchOf_(mesh.triangles.size(), kNotFiled),
        walked_(mesh.vertices.size(), 0) {
    std::vector<std::uint32_t> members;
    std::vector<std::uint32_t> next(mesh.vertices.size(), CrossingHalfEdges::kNone);
    for (const std::uint32_t f : nearFaces) {
      if (patchOf_[f] != kNotFiled) continue;
      faces_.load(f);
      const int axis = planeAxisOf(f);
      if (axis < 0) {
        patchOf_[f] = kUnproven;
        continue;
      }
      const auto id = static_cast<std::int32_t>(patches_.size());
      patches_.push_back({axis, faces_.corners(f)[0][axis], 0, 0, MeshBox{}});
      gather(f, id, members);
      if (members.size() < kCrossingLeastPatch || !isProven(patches_.back(), members, next)) {
        for (const std::uint32_t g : members) patchOf_[g] = kUnproven;
        continue;
      }
      patches_.back().first = members_.size();
      members_.insert(members_.end(), members.begin(), members.end());
      patches_.back().last = members_.size();
    }
  }

  // Each face's kind (kCrossingOutsidePatches, kCrossingSettled or kCrossingUnsettled).
  std::vector<char> kinds() {
    std::vector<char> kinds(patchOf_.size(), kCrossingOutsidePatches);
    std::vector<std::int32_t> proven;
    // The members' boxes, by their place among the members: a patch is compared with each patch
    // near it.
    std::vector<MeshBox> boxes(members_.size());
    for (std::size_t p = 0; p < patches_.size(); ++p) {
      Patch& patch = patches_[p];
      if (patch.first == patch.last) continue;
      proven.push_back(static_cast<std::int32_t>(p));
      for (std::size_t k = patch.first; k < patch.last; ++k) {
        kinds[members_[k]] = kCrossingSettled;
        boxes[k] = MeshBox::ofTriangle(mesh_, mesh_.triangles[members_[k]]);
        patch.box.add(boxes[k]);
      }
    }
    // Pairs of patches whose boxes meet, by a sweep along the first axis.
    std::sort(proven.begin(), proven.end(), [&](std::int32_t a, std::int32_t b) {
      return patches_[static_cast<std::size_t>(a)].box.min[0] < patches_[static_cast<std::size_t>(b)].box.min[0];
    });
    std::size_t budget = kCrossingSettlingPerFace * mesh_.triangles.size() + kCrossingSweepLeast;
    for (std::size_t i = 0; i < proven.size(); ++i) {
      const Patch& first = patches_[static_cast<std::size_t>(proven[i])];
      for (std::size_t j = i + 1; j < proven.size(); ++j) {
        const Patch& second = patches_[static_cast<std::size_t>(proven[j])];
        if (second.box.min[0] > first.box.max[0]) break;
        const std::size_t cost = 1 + (first.last - first.first) + (second.last - second.first);
        if (cost > budget) {
          for (const std::uint32_t f : members_) kinds[f] = kCrossingUnsettled;
          return kinds;
        }
        budget -= cost;
        if (!first.box.meets(second.box)) continue;
        unsettle(first, proven[j], boxes, kinds);
        unsettle(second, proven[i], boxes, kinds);
      }
    }
    return kinds;
  }

  // Whether faces f and g are proven not to meet wrongly: both in one proven patch, or one standing
  // on the other's proven patch.
  bool provenApart(std::uint32_t f, std::uint32_t g) {
    const std::int32_t pf = patchOf_[f];
    const std::int32_t pg = patchOf_[g];
    if (pf < 0 && pg < 0) return false;
    if (pf == pg) return true;
    return (pf >= 0 && standsOn(g, pf)) || (pg >= 0 && standsOn(f, pg));
  }

 private:
  static constexpr std::int32_t kNotFiled = -1;
  static constexpr std::int32_t kUnproven = -2;

  struct Patch {
    int axis;
    double level;
    // Its faces, members_[first] to members_[last - 1], once proven.
    std::size_t first = 0;
    std::size_t last = 0;
    MeshBox box;
  };

  // Marks the faces of `patch` that meet the box of patch `other` without standing on it; `boxes`
  // holds the members' boxes as `kinds` makes them.
  void unsettle(const Patch& patch, std::int32_t other, const std::vector<MeshBox>& boxes, std::vector<char>& kinds) {
    const MeshBox& otherBox = patches_[static_cast<std::size_t>(other)].box;
    for (std::size_t k = patch.first; k < patch.last; ++k) {
      const std::uint32_t f = members_[k];
      if (kinds[f] != kCrossingUnsettled && boxes[k].meets(otherBox) && !standsOn(f, other)) {
        kinds[f] = kCrossingUnsettled;
      }
    }
  }

  // The axis along which the face's corners all lie at one place, or -1.
  int planeAxisOf(std::uint32_t f) const {
    const CrossingTriangle& t = faces_.corners(f);
    for (int axis = 0; axis < 3; ++axis) {
      if (t[0][axis] == t[1][axis] && t[1][axis] == t[2][axis]) return axis;
    }
    return -1;
  }

  bool inPlaneOf(std::uint32_t f, const Patch& patch) const {
    const CrossingTriangle& t = faces_.corners(f);
    return t[0][patch.axis] == patch.level && t[1][patch.axis] == patch.level && t[2][patch.axis] == patch.level;
  }

  // Files the faces of f's plane joined to it across edges as patch `id`.
  void gather(std::uint32_t f, std::int32_t id, std::vector<std::uint32_t>& members) {
    const Patch patch = patches_[static_cast<std::size_t>(id)];
    members.assign(1, f);
    patchOf_[f] = id;
    for (std::size_t k = 0; k < members.size(); ++k) {
      const auto& t = mesh_.triangles[members[k]];
      for (int i = 0; i < 3; ++i) {
        const std::uint32_t g = halfEdges_.faceOf(t[(i + 1) % 3], t[i]);
        if (patchOf_[g] != kNotFiled) continue;
        faces_.load(g);
        if (inPlaneOf(g, patch)) {
          patchOf_[g] = id;
          members.push_back(g);
        }
      }
    }
  }

  // `next` is kNone for every vertex on entry and on return.
  bool isProven(const Patch& patch, const std::vector<std::uint32_t>& members, std::vector<std::uint32_t>& next) {
    const int turn = faces_.ownTurn(members.front());
    std::vector<std::array<std::uint32_t, 2>> sides;
    bool sound = turn != 0;
    for (std::size_t k = 0; sound && k < members.size(); ++k) {
      const std::uint32_t f = members[k];
      sound = faces_.axisOf(f) == patch.axis && faces_.ownTurn(f) == turn;
      const auto& t = mesh_.triangles[f];
      for (int i = 0; sound && i < 3; ++i) {
        const std::uint32_t from = t[i];
        const std::uint32_t to = t[(i + 1) % 3];
        if (patchOf_[halfEdges_.faceOf(to, from)] == patchOf_[f]) continue;
        // Two sides of the boundary leaving one vertex: the patch touches itself there.
        sound = next[from] == CrossingHalfEdges::kNone;
        next[from] = to;
        sides.push_back({from, to});
      }
    }
    sound = sound && boundaryIsSimple(patch, sides, next) && turningLoops(patch, sides, next, turn) == 1;
    for (const auto& side : sides) {
      next[side[0]] = CrossingHalfEdges::kNone;
      walked_[side[0]] = 0;
    }
    return sound;
  }

  const CrossingPoint& at(std::uint32_t v) const { return mesh_.vertices[v]; }

  // Whether the boundary's sides meet only where one ends and the next begins, and never go back
  // over each other there.
  // A side of a boundary with its extent in the plane's coordinates.
  struct Extent {
    std::array<double, 2> low;
    std::array<double, 2> high;
    std::uint32_t from;
    std::uint32_t to;
  };

  bool boundaryIsSimple(const Patch& patch, const std::vector<std::array<std::uint32_t, 2>>& sides,
                        const std::vector<std::uint32_t>& next) {
    const int axis = patch.axis;
    for (const auto& [from, to] : sides) {
      if (next[to] == CrossingHalfEdges::kNone || crossingTurnsBack(at(from), at(to), at(next[to]), axis)) return false;
    }
    // Sides by their least first coordinate: a side meets only those that start before it ends.
    std::vector<Extent>& extents = extents_;
    extents.clear();
    for (const auto& [from, to] : sides) {
      const auto p = crossingInPlane(at(from), axis);
      const auto q = crossingInPlane(at(to), axis);
      extents.push_back(
          {{std::min(p[0], q[0]), std::min(p[1], q[1])}, {std::max(p[0], q[0]), std::max(p[1], q[1])}, from, to});
    }
    std::sort(extents.begin(), extents.end(), [](const Extent& x, const Extent& y) { return x.low[0] < y.low[0]; });
    std::size_t budget = kCrossingSweepPerSide * sides.size() + kCrossingSweepLeast;
    for (std::size_t k = 0; k < extents.size(); ++k) {
      const Extent& side = extents[k];
      for (std::size_t m = k + 1; m < extents.size() && extents[m].low[0] <= side.high[0]; ++m) {
        if (--budget == 0) return false;
        const Extent& other = extents[m];
        if (other.low[1] > side.high[1] || side.low[1] > other.high[1]) continue;
        if (other.from == side.to || other.to == side.from) continue;
        if (crossingSegmentsMeetInPlane(at(side.from), at(side.to), at(other.from), at(other.to), axis)) return false;
      }
    }
    return true;
  }

  // How many boundary loops turn the faces' way, or -1 when a loop cannot be followed. Each loop is
  // simple: its least corner in the plane's coordinates is convex, and the loop turns there as it
  // turns overall.
  int turningLoops(const Patch& patch, const std::vector<std::array<std::uint32_t, 2>>& sides,
                   const std::vector<std::uint32_t>& next, int turn) {
    int count = 0;
    for (const auto& side : sides) {
      if (walked_[side[0]] != 0) continue;
      loop_.clear();
      // Every vertex has as many sides of the boundary arriving as leaving, so the walk comes back.
      for (std::uint32_t v = side[0]; walked_[v] == 0 && loop_.size() < sides.size(); v = next[v]) {
        walked_[v] = 1;
        loop_.push_back(v);
      }
      if (next[loop_.back()] != side[0]) return -1;
      std::size_t least = 0;
      for (std::size_t k = 1; k < loop_.size(); ++k) {
        if (crossingInPlane(at(loop_[k]), patch.axis) < crossingInPlane(at(loop_[least]), patch.axis)) least = k;
      }
      const std::uint32_t before = loop_[least == 0 ? loop_.size() - 1 : least - 1];
      const std::uint32_t after = loop_[least + 1 == loop_.size() ? 0 : least + 1];
      const int loopTurn = crossingOrient2(at(before), at(loop_[least]), at(after), patch.axis);
      if (loopTurn == 0) return -1;
      count += loopTurn == turn ? 1 : 0;
    }
    return count;
  }

  // Whether face g, not in patch p, stands on it: it meets it only at what they share.
  bool standsOn(std::uint32_t g, std::int32_t p) {
    if (faces_.axisOf(g) == kCrossingFlat) return false;
    const Patch& patch = patches_[static_cast<std::size_t>(p)];
    const CrossingTriangle& t = faces_.corners(g);
    std::array<std::uint32_t, 3> onPlane{};
    int on = 0;
    int above = 0;
    int below = 0;
    for (int k = 0; k < 3; ++k) {
      const double x = t[k][patch.axis];
      if (x == patch.level) {
        onPlane[on++] = mesh_.triangles[g][k];
      } else {
        (x > patch.level ? above : below) += 1;
      }
    }
    if (above > 0 && below > 0) return false;
    switch (on) {
      case 0:
        return true;
      case 1:
        return halfEdges_.anyFaceAround(onPlane[0], [&](std::uint32_t h) { return patchOf_[h] == p; });
      case 2: {
        const std::uint32_t h = halfEdges_.faceOf(onPlane[0], onPlane[1]);
        return patchOf_[h == g ? halfEdges_.faceOf(onPlane[1], onPlane[0]) : h] == p;
      }
      default:
        return false;
    }
  }

  const TriangleMesh& mesh_;
  const CrossingHalfEdges& halfEdges_;
  CrossingFaces& faces_;
  // The proven patch of each face, or kUnproven.
  std::vector<std::int32_t> patchOf_;
  std::vector<Patch> patches_;
  std::vector<std::uint32_t> members_;
  // Working space of the boundary's sweep and of the loops' walk: `walked_` is 0 for every vertex
  // between proofs.
  std::vector<Extent> extents_;
  std::vector<char> walked_;
  std::vector<std::uint32_t> loop_;
};

// Boxes filed by size. A box goes into the first level whose cells are at least as large as the box,
// in the one cell that holds its low corner; it can then touch a given box only if that corner lies
// in the cells from the given box's low corner less one cell to its high corner. A look-up visits a
// few cells per level whatever the mix of sizes: one grid for all would be coarsened by the long
// slivers that ear cutting leaves across large flat faces, and every look-up would then be long.
class CrossingBoxLevels {
 public:
  // Which boxes a look-up visits: those of all faces, or of all but the faces of proven patches
  // that stand on every other proven patch near them (settled); each of all such faces or of the
  // near ones alone. One filing per look-up: each level's rows are read once.
  enum Filed { kAll, kAllNear, kUnsettled, kUnsettledNear, kFiledCount };

  // `near`: the near faces; `kinds`: each face's CrossingPlanarPatches::Kind.
  CrossingBoxLevels(const std::vector<MeshBox>& boxes, const std::vector<char>& near, const std::vector<char>& kinds)
      : boxes_(boxes) {
    for (const MeshBox& box : boxes) region_.add(box);
    if (boxes.empty()) return;
    std::vector<double> sizes(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) sizes[i] = sizeOf(boxes[i]);
    const double regionSize = sizeOf(region_);
    // The finest cells are as large as the lower quartile of the boxes, but never more than a few cells
    // per box. Not the median: where ear cutting leaves slivers across large flat faces, these are more
    // than half the boxes, and the small faces of walls would share their crowded cells.
    const auto quartile = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 4);
    std::nth_element(sizes.begin(), quartile, sizes.end());
    double cell = std::max(*quartile, regionSize * 1e-6);
    if (!(cell > 0)) cell = 1;
    const double budget = kCrossingCellsPerBox * static_cast<double>(boxes.size()) + 8;
    while (cellCount(cell) > budget) cell *= 2;
    do {
      levels_.push_back({cell, 1.0 / cell, {}, {0, 0, 0}, {}});
      cell *= 2;
    } while (levels_.back().cell < regionSize);
    for (Level& level : levels_) {
      for (int axis = 0; axis < 3; ++axis) {
        level.cells[axis] =
            static_cast<std::size_t>(std::max(1.0, std::ceil((region_.max[axis] - region_.min[axis]) / level.cell)));
      }
    }
    std::vector<std::size_t> cells(boxes.size());
    levelOf_.resize(boxes.size());
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
      std::uint32_t l = 0;
      while (l + 1 < levels_.size() && sizeOf(boxes[i]) > levels_[l].cell) ++l;
      const Level& level = levels_[l];
      levelOf_[i] = l;
      for (int axis = 0; axis < 3; ++axis) {
        levels_[l].reach[axis] = std::max(levels_[l].reach[axis], boxes[i].max[axis] - boxes[i].min[axis]);
      }
      cells[i] =
          cellOf(level, {index(level, boxes[i].min, 0), index(level, boxes[i].min, 1), index(level, boxes[i].min, 2)});
    }
    const auto filed = [&](std::uint32_t i, int which) {
      const bool kindFits = which < kUnsettled || kinds[i] != kCrossingSettled;
      return kindFits && (which % 2 == 0 || near[i] != 0);
    };
    for (int which = 0; which < kFiledCount; ++which) {
      file(
          cells, [&](std::uint32_t i) { return filed(i, which); }, which);
    }
  }

  // The level of box i: boxes of finer levels are smaller.
  std::uint32_t levelOf(std::uint32_t i) const { return levelOf_[i]; }

  // Calls visit(i) for each box i filed as `which` up to level `top` that touches `box`,
  // until visit returns false; false then. Looking up only the finer levels from each box visits
  // each touching pair once (twice within one level), with about as many looks as pairs: a large box
  // looks at the many small cells it covers, rather than each small box at a few crowded large cells.
  template <class Visit>
  bool forEachTouching(const MeshBox& box, std::uint32_t top, Filed which, Visit visit) const {
    for (std::uint32_t l = 0; l <= top && l < levels_.size(); ++l) {
      const Level& level = levels_[l];
      const Filing& filing = level.filings[which];
      if (filing.entries.empty()) continue;
      std::array<std::size_t, 3> low{};
      std::array<std::size_t, 3> high{};
      for (int axis = 0; axis < 3; ++axis) {
        // A little more than the reach, for the rounding of extents and of this difference.
        std::array<double, 3> below = box.min;
        below[axis] -= level.reach[axis] * (1 + 1e-12) + std::abs(box.min[axis]) * 1e-15;
        low[axis] = index(level, below, axis);
        high[axis] = index(level, box.max, axis);
      }
      for (std::size_t x = low[0]; x <= high[0]; ++x) {
        for (std::size_t y = low[1]; y <= high[1]; ++y) {
          const std::size_t column = x * level.cells[1] + y;
          if ((filing.columns[column / 64] >> (column % 64) & 1U) == 0) continue;
          // The cells of one row along z hold consecutive entries.
          const std::uint32_t first = filing.start[cellOf(level, {x, y, low[2]})];
          const std::uint32_t last = filing.start[cellOf(level, {x, y, high[2]}) + 1];
          if (!visitMeeting(filing, first, last, box, visit)) return false;
        }
      }
    }
    return true;
  }

 private:
  // Boxes by cell: those of cell c are entries[start[c]] to entries[start[c + 1]]. The boxes are
  // copied in the same order, so that a look-up reads them in a row rather than across the mesh.
  struct Filing {
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> entries;
    std::vector<MeshBox> boxes;
    // A bit per row along z that holds an entry: most rows a look-up visits are empty, and this
    // tells so without reading `start` across the grid.
    std::vector<std::uint64_t> columns;
  };

  // Calls visit(i) for each box i among entries `first` to `last` of the filing that touches
  // `box`, in order, until visit returns false; false then. About one box in four that a look-up
  // reads touches, and which is hard to predict: a run of boxes is compared first, noting those
  // that touch without a branch on each, and then visited.
  template <class Visit>
  static bool visitMeeting(const Filing& filing, std::uint32_t first, std::uint32_t last, const MeshBox& box,
                           Visit& visit) {
    constexpr std::uint32_t kRun = 32;
    std::array<std::uint32_t, kRun> meeting;
    for (std::uint32_t begin = first; begin < last; begin += kRun) {
      const std::uint32_t end = std::min(last, begin + kRun);
      std::uint32_t count = 0;
      // Boxes of faces are never empty.
      for (std::uint32_t e = begin; e < end; ++e) {
        meeting[count] = e;
        count += filing.boxes[e].meets(box) ? 1 : 0;
      }
      for (std::uint32_t k = 0; k < count; ++k) {
        if (!visit(filing.entries[meeting[k]])) return false;
      }
    }
    return true;
  }
  struct Level {
    double cell;
    double perUnit;  // 1 / cell: look-ups find cells by a product, a fraction of a division's time
    std::array<std::size_t, 3> cells;
    // The largest extent of the level's boxes along each axis: a box reaches no further from its
    // low corner.
    std::array<double, 3> reach;
    std::array<Filing, kFiledCount> filings;
  };

  template <class Take>
  void file(const std::vector<std::size_t>& cells, Take take, int which) {
    bool any = false;
    for (std::uint32_t i = 0; i < cells.size() && !any; ++i) any = take(i);
    // An empty filing is never looked at.
    if (!any) return;
    for (Level& level : levels_)
      level.filings[which].start.assign(level.cells[0] * level.cells[1] * level.cells[2] + 1, 0);
    for (std::uint32_t i = 0; i < cells.size(); ++i) {
      if (take(i)) ++levels_[levelOf_[i]].filings[which].start[cells[i] + 1];
    }
    std::vector<std::vector<std::uint32_t>> fill(levels_.size());
    for (std::size_t l = 0; l < levels_.size(); ++l) {
      Filing& f = levels_[l].filings[which];
      for (std::size_t c = 1; c < f.start.size(); ++c) f.start[c] += f.start[c - 1];
      f.entries.resize(f.start.back());
      f.boxes.resize(f.start.back());
      fill[l].assign(f.start.begin(), f.start.end() - 1);
    }
    for (Level& level : levels_) level.filings[which].columns.assign((level.cells[0] * level.cells[1] + 63) / 64, 0);
    for (std::uint32_t i = 0; i < cells.size(); ++i) {
      if (!take(i)) continue;
      Level& level = levels_[levelOf_[i]];
      Filing& f = level.filings[which];
      const std::uint32_t e = fill[levelOf_[i]][cells[i]]++;
      f.entries[e] = i;
      f.boxes[e] = boxes_[i];
      const std::size_t column = cells[i] / level.cells[2];
      f.columns[column / 64] |= std::uint64_t{1} << (column % 64);
    }
  }

  static double sizeOf(const MeshBox& box) {
    return std::max({box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2]});
  }

  double cellCount(double cell) const {
    double count = 1;
    for (int axis = 0; axis < 3; ++axis)
      count *= std::max(1.0, std::ceil((region_.max[axis] - region_.min[axis]) / cell));
    return count;
  }

  std::size_t index(const Level& level, const std::array<double, 3>& point, int axis) const {
    // Any index that never falls as the coordinate grows serves, if filing and look-ups share it.
    return gridCellOf((point[axis] - region_.min[axis]) * level.perUnit, level.cells[axis]);
  }

  static std::size_t cellOf(const Level& level, const std::array<std::size_t, 3>& at) {
    return (at[0] * level.cells[1] + at[1]) * level.cells[2] + at[2];
  }

  const std::vector<MeshBox>& boxes_;
  MeshBox region_;
  std::vector<Level> levels_;
  std::vector<std::uint32_t> levelOf_;
};

// The cells of a coarse grid over the near faces' region that their boxes cover, counted so that
// whether a box covers any in a range of cells takes eight look-ups. A box that meets a near face's
// box covers a cell that box covers too (the cell of a point they share: a cell's index only grows
// with the coordinate), so a box whose cells hold none meets no near face. About half the faces
// whose box meets the region as a whole are ruled out that way.
class CrossingNearCover {
 public:
  explicit CrossingNearCover(const std::vector<MeshBox>& nearBoxes) {
    for (const MeshBox& box : nearBoxes) region_.add(box);
    // About as many cells as near faces, shared out by the region's extent along each axis.
    double extents[3];
    double volume = 1;
    for (int axis = 0; axis < 3; ++axis) {
      extents[axis] = region_.max[axis] - region_.min[axis];
      volume *= std::max(extents[axis], 1e-300);
    }
    const double side = std::cbrt(volume / static_cast<double>(nearBoxes.size()));
    for (int axis = 0; axis < 3; ++axis) {
      const double count = side > 0 ? std::ceil(extents[axis] / side) : 1;
      cells_[axis] = static_cast<std::size_t>(std::clamp(count, 1.0, static_cast<double>(kCellsPerAxis)));
      perUnit_[axis] = extents[axis] > 0 ? static_cast<double>(cells_[axis]) / extents[axis] : 0;
    }
    // Each box adds one at its range's low corner and takes or adds one at the corners past it, so
    // that sums along the three axes give each cell's cover count; one more cell each way holds
    // those past the last.
    const std::array<std::size_t, 3> n{cells_[0] + 1, cells_[1] + 1, cells_[2] + 1};
    sums_.assign(n[0] * n[1] * n[2], 0);
    const auto at = [&n](std::size_t x, std::size_t y, std::size_t z) { return (x * n[1] + y) * n[2] + z; };
    for (const MeshBox& box : nearBoxes) {
      const std::array<std::size_t, 3> low = cellOf(box.min);
      const std::array<std::size_t, 3> high = cellOf(box.max);
      for (int corner = 0; corner < 8; ++corner) {
        const std::size_t x = corner & 1 ? high[0] + 1 : low[0];
        const std::size_t y = corner & 2 ? high[1] + 1 : low[1];
        const std::size_t z = corner & 4 ? high[2] + 1 : low[2];
        sums_[at(x, y, z)] += (std::popcount(static_cast<unsigned>(corner)) % 2 == 0) ? 1 : -1;
      }
    }
    prefixSums(n, at);
    // Then whether each cell is covered, one cell further along each axis, summed again: the count
    // of covered cells below (x, y, z) stands at (x, y, z).
    std::vector<std::int64_t> covered(sums_.size(), 0);
    for (std::size_t x = 0; x < cells_[0]; ++x) {
      for (std::size_t y = 0; y < cells_[1]; ++y) {
        for (std::size_t z = 0; z < cells_[2]; ++z) covered[at(x + 1, y + 1, z + 1)] = sums_[at(x, y, z)] > 0 ? 1 : 0;
      }
    }
    sums_ = std::move(covered);
    prefixSums(n, at);
  }

  // The sides of the near faces' region that a point lies beyond (see MeshBox::sidesBeyond).
  unsigned sidesBeyond(const std::array<double, 3>& point) const { return region_.sidesBeyond(point); }

  // Whether `box` may meet a near face's box.
  bool mayMeetNear(const MeshBox& box) const {
    if (!box.meets(region_)) return false;
    const std::array<std::size_t, 3> low = cellOf(box.min);
    const std::array<std::size_t, 3> high = cellOf(box.max);
    const std::array<std::size_t, 3> n{cells_[0] + 1, cells_[1] + 1, cells_[2] + 1};
    const auto sum = [&](std::size_t x, std::size_t y, std::size_t z) { return sums_[(x * n[1] + y) * n[2] + z]; };
    const std::size_t x0 = low[0], y0 = low[1], z0 = low[2];
    const std::size_t x1 = high[0] + 1, y1 = high[1] + 1, z1 = high[2] + 1;
    const std::int64_t count = sum(x1, y1, z1) - sum(x0, y1, z1) - sum(x1, y0, z1) - sum(x1, y1, z0) + sum(x0, y0, z1) +
                               sum(x0, y1, z0) + sum(x1, y0, z0) - sum(x0, y0, z0);
    return count > 0;
  }

 private:
  static constexpr std::size_t kCellsPerAxis = 64;

  std::array<std::size_t, 3> cellOf(const std::array<double, 3>& point) const {
    std::array<std::size_t, 3> cell{};
    for (int axis = 0; axis < 3; ++axis) {
      cell[axis] = gridCellOf((point[axis] - region_.min[axis]) * perUnit_[axis], cells_[axis]);
    }
    return cell;
  }

  template <class At>
  void prefixSums(const std::array<std::size_t, 3>& n, At at) {
    for (std::size_t x = 0; x < n[0]; ++x) {
      for (std::size_t y = 0; y < n[1]; ++y) {
        for (std::size_t z = 1; z < n[2]; ++z) sums_[at(x, y, z)] += sums_[at(x, y, z - 1)];
      }
    }
    for (std::size_t x = 0; x < n[0]; ++x) {
      for (std::size_t y = 1; y < n[1]; ++y) {
        for (std::size_t z = 0; z < n[2]; ++z) sums_[at(x, y, z)] += sums_[at(x, y - 1, z)];
      }
    }
    for (std::size_t x = 1; x < n[0]; ++x) {
      for (std::size_t y = 0; y < n[1]; ++y) {
        for (std::size_t z = 0; z < n[2]; ++z) sums_[at(x, y, z)] += sums_[at(x - 1, y, z)];
      }
    }
  }

  MeshBox region_;
  std::array<std::size_t, 3> cells_{1, 1, 1};
  std::array<double, 3> perUnit_{0, 0, 0};
  std::vector<std::int64_t> sums_;
};

}  // namespace

bool LocalCrossingCheck::isSoundAround(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices,
                                       std::vector<std::uint32_t>* wrong, Surface surface, Near near) {
  try {
    return soundAround(mesh, vertices, wrong, surface, near);
  } catch (const CrossingOpenSurface&) {
    if (wrong != nullptr) wrong->clear();
    return false;
  }
}

bool LocalCrossingCheck::soundAround(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices,
                                     std::vector<std::uint32_t>* wrong, Surface surface, Near near) {
  if (wrong != nullptr) wrong->clear();
  // A wrong face ends the check, unless they are all asked for.
  const auto found = [wrong](std::uint32_t f, std::uint32_t g) {
    if (wrong == nullptr) return false;
    wrong->push_back(f);
    if (g != f) wrong->push_back(g);
    return true;
  };
  if (vertices.empty()) return true;
  if (!crossingInputIsReadable(mesh, surface)) return false;
  CrossingHalfEdges halfEdges;
  if (!halfEdges.build(mesh, surface)) return false;
  // Patches are gathered from the faces next to the near ones too: a face around a vertex standing
  // on a flat patch is then spared the pair tests with its faces, which it may not reach.
  const CrossingNearFaces gathered = crossingFacesNear(mesh, halfEdges, vertices);
  const std::span<const std::uint32_t> faces(gathered.faces.data(),
                                             near == Near::aroundOnly ? gathered.around : gathered.faces.size());
  if (faces.empty()) return true;
  std::vector<char> isNear(mesh.triangles.size(), 0);
  std::vector<MeshBox> nearBoxes;
  nearBoxes.reserve(faces.size());
  for (const std::uint32_t f : faces) {
    isNear[f] = 1;
    nearBoxes.push_back(MeshBox::ofTriangle(mesh, mesh.triangles[f]));
  }
  // Only faces whose box may meet a near face's box can meet a near face: the box filing holds
  // those alone, by their rank among them.
  const CrossingNearCover cover(nearBoxes);
  std::vector<unsigned char> beyond(mesh.vertices.size());
  for (std::size_t v = 0; v < beyond.size(); ++v) {
    beyond[v] = static_cast<unsigned char>(cover.sidesBeyond(mesh.vertices[v]));
  }
  std::vector<std::uint32_t> kept;
  std::vector<MeshBox> keptBoxes;
  std::vector<char> keptNear;
  CrossingFaces check(mesh);
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    const auto& t = mesh.triangles[f];
    if (isNear[f] == 0 && (beyond[t[0]] & beyond[t[1]] & beyond[t[2]]) != 0) continue;
    const MeshBox box = MeshBox::ofTriangle(mesh, t);
    if (isNear[f] == 0 && !cover.mayMeetNear(box)) continue;
    kept.push_back(f);
    keptBoxes.push_back(box);
    keptNear.push_back(isNear[f]);
    check.load(f);
  }
  for (const std::uint32_t f : faces) {
    if (check.axisOf(f) == kCrossingFlat && !found(f, f)) return false;
  }
  // Patches reach beyond the kept faces: their faces are loaded as they are gathered.
  CrossingPlanarPatches patches(mesh, halfEdges, check, gathered.faces);
  const std::vector<char> allKinds = patches.kinds();
  std::vector<char> kinds(kept.size());
  for (std::size_t r = 0; r < kept.size(); ++r) kinds[r] = allKinds[kept[r]];
  using Levels = CrossingBoxLevels;
  const Levels levels(keptBoxes, keptNear, kinds);
  // Each pair with a near face once, leaving out pairs of settled faces: a near face looks up the
  // faces of its level and the finer ones (a pair of two near faces of one level then comes up
  // twice), a far face the near faces of the finer levels. Faces outside patches and unsettled
  // faces look up every face of a patch; settled faces the unsettled ones only, since a settled face
  // stands on every other patch it could meet, and every face of its own patch is proven apart.
  for (std::uint32_t r = 0; r < kept.size(); ++r) {
    const std::uint32_t f = kept[r];
    const std::uint32_t level = levels.levelOf(r);
    const bool isNear = keptNear[r] != 0;
    if (!isNear && level == 0) continue;
    const CrossingFaces::Face face = check.face(f);
    const auto visit = [&](std::uint32_t s) {
      const std::uint32_t g = kept[s];
      if (s == r || (isNear && keptNear[s] != 0 && levels.levelOf(s) == level && s < r)) return true;
      return patches.provenApart(f, g) || !check.meetWrongly(face, g) || found(f, g);
    };
    const std::uint32_t top = isNear ? level : level - 1;
    const Levels::Filed filed = kinds[r] == kCrossingSettled ? (isNear ? Levels::kUnsettled : Levels::kUnsettledNear)
                                                             : (isNear ? Levels::kAll : Levels::kAllNear);
    if (!levels.forEachTouching(keptBoxes[r], top, filed, visit)) return false;
  }
  if (wrong == nullptr || wrong->empty()) return true;
  std::sort(wrong->begin(), wrong->end());
  wrong->erase(std::unique(wrong->begin(), wrong->end()), wrong->end());
  return false;
}

bool LocalCrossingCheck::isSoundAmong(const TriangleMesh& mesh, const std::vector<std::uint32_t>& faces,
                                      const std::vector<std::uint32_t>& others) {
  // The faces read, copied with their corners numbered among themselves: the check's tables then
  // grow with them, not with the mesh. `others` come first, then `faces`.
  std::vector<std::uint32_t> corners;
  for (const auto* list : {&others, &faces}) {
    for (const std::uint32_t f : *list) {
      if (f >= mesh.triangles.size()) return false;
      corners.insert(corners.end(), mesh.triangles[f].begin(), mesh.triangles[f].end());
    }
  }
  std::sort(corners.begin(), corners.end());
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  TriangleMesh local;
  local.vertices.reserve(corners.size());
  for (const std::uint32_t v : corners) {
    if (v >= mesh.vertices.size()) return false;
    local.vertices.push_back(mesh.vertices[v]);
  }
  const auto localIndex = [&corners](std::uint32_t v) {
    return static_cast<std::uint32_t>(std::lower_bound(corners.begin(), corners.end(), v) - corners.begin());
  };
  for (const auto* list : {&others, &faces}) {
    for (const std::uint32_t f : *list) {
      const auto& t = mesh.triangles[f];
      local.triangles.push_back({localIndex(t[0]), localIndex(t[1]), localIndex(t[2])});
    }
  }
  if (!crossingInputIsReadable(local, Surface::unproven)) return false;
  CrossingFaces check(local);
  const std::vector<MeshBox> boxes = MeshBox::ofFaces(local);
  for (std::uint32_t f = 0; f < local.triangles.size(); ++f) check.load(f);
  const auto first = static_cast<std::uint32_t>(others.size());
  for (std::uint32_t f = first; f < local.triangles.size(); ++f) {
    if (check.axisOf(f) == kCrossingFlat) return false;
    const CrossingFaces::Face face = check.face(f);
    for (std::uint32_t g = 0; g < first; ++g) {
      if (others[g] != faces[f - first] && boxes[f].meets(boxes[g]) && check.meetWrongly(face, g)) return false;
    }
  }
  return true;
}

}  // namespace zelto::meshlib
