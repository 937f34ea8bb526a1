#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"
#include "ZeltoGeometry/MeshLibrary/TouchingBoxes.hpp"

namespace zelto::meshlib {

namespace {

using CrossingPoint = PerturbedPredicates::Point;
using CrossingTriangle = std::array<CrossingPoint, 3>;

// Products of three coordinate differences stay far from overflow below this.
constexpr double kCrossingLargestCoordinate = 1e100;
constexpr std::int8_t kCrossingAxisUnknown = -2;
constexpr std::int8_t kCrossingFlat = -1;

int crossingOrient(const CrossingTriangle& t, const CrossingPoint& d) {
  return PerturbedPredicates::orient(t[0], t[1], t[2], d);
}

// The orientation of a, b, c seen along `axis`, for points of one plane that this axis does not
// flatten: within that plane, the signs are those of the plane's own orientation (or all reversed).
int crossingOrient2(const CrossingPoint& a, const CrossingPoint& b, const CrossingPoint& c, int axis) {
  return PerturbedPredicates::crossComponent(a, b, a, c, axis);
}

// Whether p, on the line through a and b, lies between them (closed).
bool crossingBetween(const CrossingPoint& a, const CrossingPoint& b, const CrossingPoint& p) {
  for (int i = 0; i < 3; ++i) {
    if (p[i] < std::min(a[i], b[i]) || p[i] > std::max(a[i], b[i])) return false;
  }
  return true;
}

// Closed segments of one plane.
bool crossingSegmentsMeet(const CrossingPoint& a, const CrossingPoint& b, const CrossingPoint& c,
                          const CrossingPoint& d, int axis) {
  const int d1 = crossingOrient2(c, d, a, axis);
  const int d2 = crossingOrient2(c, d, b, axis);
  const int d3 = crossingOrient2(a, b, c, axis);
  const int d4 = crossingOrient2(a, b, d, axis);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && crossingBetween(c, d, a)) || (d2 == 0 && crossingBetween(c, d, b)) ||
         (d3 == 0 && crossingBetween(a, b, c)) || (d4 == 0 && crossingBetween(a, b, d));
}

// Signs that do not disagree: all of one sign, zeros allowed.
bool crossingAgree(int s1, int s2, int s3) {
  const bool positive = s1 > 0 || s2 > 0 || s3 > 0;
  const bool negative = s1 < 0 || s2 < 0 || s3 < 0;
  return !(positive && negative);
}

// A point of the triangle's plane in the closed triangle.
bool crossingInside(const CrossingPoint& p, const CrossingTriangle& t, int axis) {
  return crossingAgree(crossingOrient2(t[0], t[1], p, axis), crossingOrient2(t[1], t[2], p, axis),
                       crossingOrient2(t[2], t[0], p, axis));
}

// A segment in the triangle's plane against the closed triangle.
bool crossingSegmentMeetsInPlane(const CrossingPoint& a, const CrossingPoint& b, const CrossingTriangle& t, int axis) {
  if (crossingInside(a, t, axis) || crossingInside(b, t, axis)) return true;
  for (int i = 0; i < 3; ++i) {
    if (crossingSegmentsMeet(a, b, t[i], t[(i + 1) % 3], axis)) return true;
  }
  return false;
}

// A closed segment against a closed triangle; `sa`, `sb` are the sides of a and b of its plane.
bool crossingSegmentMeets(const CrossingPoint& a, const CrossingPoint& b, int sa, int sb, const CrossingTriangle& t,
                          int axis) {
  if (sa == sb && sa != 0) return false;
  if (sa == 0 && sb == 0) return crossingSegmentMeetsInPlane(a, b, t, axis);
  // The line through a and b meets the plane at one point of the segment; it lies in the
  // triangle when the line passes all three sides the same way.
  return crossingAgree(PerturbedPredicates::orient(a, b, t[0], t[1]), PerturbedPredicates::orient(a, b, t[1], t[2]),
                       PerturbedPredicates::orient(a, b, t[2], t[0]));
}

// Closed triangles without a common corner.
bool crossingTrianglesMeet(const CrossingTriangle& f, int fAxis, const CrossingTriangle& g, int gAxis) {
  const std::array<int, 3> gSides{crossingOrient(f, g[0]), crossingOrient(f, g[1]), crossingOrient(f, g[2])};
  if (gSides[0] == gSides[1] && gSides[1] == gSides[2]) {
    if (gSides[0] != 0) return false;
    // One plane.
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (crossingSegmentsMeet(f[i], f[(i + 1) % 3], g[j], g[(j + 1) % 3], fAxis)) return true;
      }
    }
    return crossingInside(f[0], g, fAxis) || crossingInside(g[0], f, fAxis);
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
  return PerturbedPredicates::orient(a, b, c, d) == 0 &&
         crossingOrient2(a, b, c, axis) * crossingOrient2(a, b, d, axis) > 0;
}

// The mesh's half-edges filed by their start, each vertex's sorted by their end: the faces around a
// vertex, and the face across an edge, without a search over the mesh.
class CrossingHalfEdges {
 public:
  // False when the mesh is not a closed, oriented surface (an edge used twice the same way, or an
  // edge without its way back).
  bool build(const TriangleMesh& mesh) {
    const std::size_t vertexCount = mesh.vertices.size();
    start_.assign(vertexCount + 1, 0);
    for (const auto& t : mesh.triangles) {
      for (const std::uint32_t v : t) ++start_[v + 1];
    }
    for (std::size_t v = 0; v < vertexCount; ++v) start_[v + 1] += start_[v];
    ends_.resize(start_.back());
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
      const auto& t = mesh.triangles[f];
      for (int i = 0; i < 3; ++i) ends_[fill[t[i]]++] = {t[(i + 1) % 3], f};
    }
    for (std::size_t v = 0; v < vertexCount; ++v) {
      const auto begin = ends_.begin() + start_[v];
      const auto end = ends_.begin() + start_[v + 1];
      std::sort(begin, end);
      if (std::adjacent_find(begin, end, [](const auto& x, const auto& y) { return x.first == y.first; }) != end) {
        return false;
      }
    }
    for (std::size_t v = 0; v < vertexCount; ++v) {
      for (std::uint32_t e = start_[v]; e < start_[v + 1]; ++e) {
        if (faceOf(ends_[e].first, static_cast<std::uint32_t>(v)) == kNone) return false;
      }
    }
    return true;
  }

  // The face with the half-edge from `from` to `to`, or kNone.
  std::uint32_t faceOf(std::uint32_t from, std::uint32_t to) const {
    const auto begin = ends_.begin() + start_[from];
    const auto end = ends_.begin() + start_[from + 1];
    const auto it = std::lower_bound(begin, end, std::pair<std::uint32_t, std::uint32_t>{to, 0});
    return it != end && it->first == to ? it->second : kNone;
  }

  template <class Visit>
  void forEachFaceAround(std::uint32_t v, Visit visit) const {
    for (std::uint32_t e = start_[v]; e < start_[v + 1]; ++e) visit(ends_[e].second);
  }

  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

 private:
  std::vector<std::uint32_t> start_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ends_;
};

bool crossingInputIsReadable(const TriangleMesh& mesh) {
  // Half-edges are counted in 32 bits.
  if (mesh.triangles.size() > std::numeric_limits<std::uint32_t>::max() / 3 ||
      mesh.vertices.size() >= std::numeric_limits<std::uint32_t>::max()) {
    return false;
  }
  for (const auto& p : mesh.vertices) {
    for (const double x : p) {
      if (!(std::abs(x) <= kCrossingLargestCoordinate)) return false;
    }
  }
  for (const auto& t : mesh.triangles) {
    for (const std::uint32_t v : t) {
      if (v >= mesh.vertices.size()) return false;
    }
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) return false;
  }
  return true;
}

// The faces around the vertices, then the faces next to those across an edge.
std::vector<std::uint32_t> crossingFacesNear(const TriangleMesh& mesh, const CrossingHalfEdges& halfEdges,
                                             const std::vector<std::uint32_t>& vertices, std::vector<char>& taken) {
  std::vector<std::uint32_t> faces;
  const auto take = [&](std::uint32_t f) {
    if (taken[f] != 0) return;
    taken[f] = 1;
    faces.push_back(f);
  };
  for (const std::uint32_t v : vertices) {
    if (v < mesh.vertices.size()) halfEdges.forEachFaceAround(v, take);
  }
  const std::size_t fans = faces.size();
  for (std::size_t i = 0; i < fans; ++i) {
    const auto& t = mesh.triangles[faces[i]];
    for (int k = 0; k < 3; ++k) take(halfEdges.faceOf(t[(k + 1) % 3], t[k]));
  }
  return faces;
}

class CrossingFaces {
 public:
  explicit CrossingFaces(const TriangleMesh& mesh) : mesh_(mesh), axes_(mesh.triangles.size(), kCrossingAxisUnknown) {}

  CrossingTriangle corners(std::uint32_t f) const {
    const auto& t = mesh_.triangles[f];
    return {mesh_.vertices[t[0]], mesh_.vertices[t[1]], mesh_.vertices[t[2]]};
  }

  // An axis along which the face does not look flat (its normal's largest component where exact
  // signs allow), or kCrossingFlat for corners on one line.
  int axisOf(std::uint32_t f) {
    if (axes_[f] != kCrossingAxisUnknown) return axes_[f];
    const CrossingTriangle t = corners(f);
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
      if (crossingOrient2(t[0], t[1], t[2], axis) != 0) {
        axes_[f] = static_cast<std::int8_t>(axis);
        break;
      }
    }
    return axes_[f];
  }

  // Whether faces f and g meet other than along what they share; also true when g is flat.
  bool meetWrongly(std::uint32_t f, std::uint32_t g) {
    const int fAxis = axisOf(f);
    const int gAxis = axisOf(g);
    if (fAxis == kCrossingFlat || gAxis == kCrossingFlat) return true;
    const auto& tf = mesh_.triangles[f];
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
    const CrossingTriangle cf = corners(f);
    const CrossingTriangle cg = corners(g);
    switch (shared) {
      case 0:
        return crossingTrianglesMeet(cf, fAxis, cg, gAxis);
      case 1:
        return crossingCornerNeighboursMeet(rotated(cf, fCorner), fAxis, rotated(cg, gCorner), gAxis);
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
};

}  // namespace

bool LocalCrossingCheck::isSoundAround(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices) {
  if (vertices.empty()) return true;
  if (!crossingInputIsReadable(mesh)) return false;
  CrossingHalfEdges halfEdges;
  if (!halfEdges.build(mesh)) return false;
  std::vector<char> near(mesh.triangles.size(), 0);
  const std::vector<std::uint32_t> faces = crossingFacesNear(mesh, halfEdges, vertices, near);
  if (faces.empty()) return true;
  CrossingFaces check(mesh);
  std::vector<MeshBox> all(mesh.triangles.size());
  for (std::size_t f = 0; f < mesh.triangles.size(); ++f) {
    for (const std::uint32_t v : mesh.triangles[f]) all[f].add(mesh.vertices[v]);
  }
  std::vector<MeshBox> nearBoxes;
  nearBoxes.reserve(faces.size());
  for (const std::uint32_t f : faces) {
    if (check.axisOf(f) == kCrossingFlat) return false;
    nearBoxes.push_back(all[f]);
  }
  for (const auto& [i, g] : TouchingBoxes::pairs(nearBoxes, all)) {
    const std::uint32_t f = faces[i];
    // A pair of two near faces comes up twice; one look is enough.
    if (g == f || (near[g] != 0 && g < f)) continue;
    if (check.meetWrongly(f, g)) return false;
  }
  return true;
}

}  // namespace zelto::meshlib
