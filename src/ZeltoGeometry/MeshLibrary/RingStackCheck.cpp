#include "ZeltoGeometry/MeshLibrary/RingStackCheck.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

namespace zelto::meshlib {

namespace {

using RingPoint = std::array<double, 3>;
using RingTriangle = std::array<std::uint32_t, 3>;

// Within these bounds every nonzero difference of two coordinates and every product of two such
// differences stays far from underflow and overflow, where the exact signs would no longer be.
constexpr double kRingSmallest = 1e-80;
constexpr double kRingLargest = 1e80;
constexpr int kRingUp = 2;  // the z axis: the signs are read in the xy plane

bool ringCoordinateFits(double x) {
  const double size = std::abs(x);
  return size == 0.0 || (size >= kRingSmallest && size <= kRingLargest);
}

// A layer holds contours, the outer one first and then its holes, each a run of points; the
// holes are few, for their walls are kept apart from the outer wall pair by pair.
constexpr std::size_t kMostHoles = 16;

struct RingLayout {
  std::uint32_t size = 0;                   // points per ring, over all its contours
  std::uint32_t count = 0;                  // rings
  std::vector<std::uint32_t> contourStarts;  // where each contour starts within a ring, then `size`

  std::size_t contours() const { return contourStarts.size() - 1; }
  std::uint32_t start(std::size_t contour) const { return contourStarts[contour]; }
  std::uint32_t length(std::size_t contour) const { return contourStarts[contour + 1] - contourStarts[contour]; }
};

// The layout the first triangle, (0, 1, size + 1), announces, when every joining triangle and the
// caps' count agree with it: each contour's walls in turn, ring pair by ring pair, a contour
// ending where its joining triangle turns back to the contour's first point.
std::optional<RingLayout> ringLayoutOf(const TriangleMesh& mesh) {
  if (mesh.triangles.empty()) return std::nullopt;
  const RingTriangle& first = mesh.triangles.front();
  if (first[0] != 0 || first[1] != 1 || first[2] < 4) return std::nullopt;
  const std::uint32_t f = first[2] - 1;
  const std::size_t vertexCount = mesh.vertices.size();
  if (vertexCount > UINT32_MAX || vertexCount % f != 0 || vertexCount / f < 2) return std::nullopt;
  RingLayout layout;
  layout.size = f;
  layout.count = static_cast<std::uint32_t>(vertexCount / f);
  layout.contourStarts.push_back(0);
  std::size_t t = 0;  // the first joining triangle of the contour at hand
  for (std::uint32_t o = 0; o < f;) {
    if (layout.contours() > kMostHoles) return std::nullopt;
    std::uint32_t n = 0;
    for (std::uint32_t p = 2; o + p < f && t + 2 * std::size_t{p} < mesh.triangles.size(); ++p) {
      if (mesh.triangles[t + 2 * std::size_t{p}][1] == o) {
        n = p + 1;
        break;
      }
    }
    if (n == 0 || o + n > f) return std::nullopt;
    // As sizes: the vertex count fits 32 bits, so these products fit 64.
    const std::size_t walls = 2 * std::size_t{n} * (layout.count - 1);
    if (mesh.triangles.size() - t < walls) return std::nullopt;
    for (std::uint32_t s = 0; s + 1 < layout.count; ++s) {
      const std::uint32_t a = s * f + o;
      const std::uint32_t b = a + f;
      for (std::uint32_t p = 0; p < n; ++p) {
        const std::uint32_t q = p + 1 == n ? 0 : p + 1;
        const std::size_t k = t + 2 * (std::size_t{s} * n + p);
        if (mesh.triangles[k] != RingTriangle{a + p, a + q, b + q} ||
            mesh.triangles[k + 1] != RingTriangle{a + p, b + q, b + p}) {
          return std::nullopt;
        }
      }
    }
    t += walls;
    o += n;
    layout.contourStarts.push_back(o);
  }
  // A region of f points and h holes is tiled by f - 2 + 2h triangles.
  const std::size_t capTriangles = std::size_t{f} - 2 + 2 * (layout.contours() - 1);
  if (mesh.triangles.size() - t != 2 * capTriangles) return std::nullopt;
  return layout;
}

// Each ring at one height, strictly rising, with coordinates the exact signs handle.
bool ringsRise(const TriangleMesh& mesh, const RingLayout& layout) {
  for (const RingPoint& v : mesh.vertices) {
    if (!ringCoordinateFits(v[0]) || !ringCoordinateFits(v[1])) return false;
  }
  for (std::uint32_t s = 0; s < layout.count; ++s) {
    const double z = mesh.vertices[std::size_t{s} * layout.size][2];
    if (s > 0 && !(mesh.vertices[std::size_t{s - 1} * layout.size][2] < z)) return false;
    for (std::uint32_t p = 1; p < layout.size; ++p) {
      if (mesh.vertices[std::size_t{s} * layout.size + p][2] != z) return false;
    }
  }
  return true;
}

// One contour of every ring: its `length` points from `start` within each ring.
struct RingContour {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
};

const RingPoint& ringPoint(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring,
                           const RingContour& contour, std::uint32_t p) {
  return mesh.vertices[std::size_t{ring} * layout.size + contour.start + p];
}

// The mean of a contour in xy: any point will do that the checks then accept.
RingPoint ringCentre(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring,
                     const RingContour& contour) {
  RingPoint centre{0.0, 0.0, 0.0};
  for (std::uint32_t p = 0; p < contour.length; ++p) {
    const RingPoint& v = ringPoint(mesh, layout, ring, contour, p);
    centre[0] += v[0];
    centre[1] += v[1];
  }
  for (std::size_t axis = 0; axis < 2; ++axis) {
    centre[axis] /= static_cast<double>(contour.length);
    if (std::abs(centre[axis]) < kRingSmallest) centre[axis] = 0.0;
  }
  return centre;
}

// Half-turns of the direction from `centre` to `point`, with y read as `side` × y: 0 for
// directions in [0, π), 1 for [π, 2π). Comparisons only, so exact.
int ringHalf(const RingPoint& centre, const RingPoint& point, int side) {
  const int dy = side * ((point[1] > centre[1]) - (point[1] < centre[1]));
  return dy > 0 || (dy == 0 && point[0] > centre[0]) ? 0 : 1;
}

// Between rings `ring` and `ring + 1`: the contour's centre strictly on the `side` of every edge of
// both rings and of every cross-section in between, and the lower ring winding once about it.
bool ringPairIsStarShaped(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring,
                          const RingContour& contour, int& side) {
  const RingPoint centre = ringCentre(mesh, layout, ring, contour);
  const auto point = [&](std::uint32_t s, std::uint32_t p) -> const RingPoint& {
    return ringPoint(mesh, layout, s, contour, p);
  };
  const auto sees = [&](const RingPoint& from, const RingPoint& to, const RingPoint& at) {
    const int sign = PerturbedPredicates::crossComponent(from, to, at, centre, kRingUp);
    if (side == 0) side = sign;
    return sign != 0 && sign == side;
  };
  int wraps = 0;
  for (std::uint32_t p = 0; p < contour.length; ++p) {
    const std::uint32_t q = p + 1 == contour.length ? 0 : p + 1;
    const RingPoint& a = point(ring, p);
    const RingPoint& aNext = point(ring, q);
    const RingPoint& b = point(ring + 1, p);
    const RingPoint& bNext = point(ring + 1, q);
    // The cross-section's edges run along b → bNext from (a, b), and along a → aNext from
    // (a, bNext); the sign is linear in the height, so both ends decide it.
    if (!sees(a, aNext, a) || !sees(a, aNext, bNext) || !sees(b, bNext, b) || !sees(b, bNext, a)) return false;
    wraps += ringHalf(centre, a, side) == 1 && ringHalf(centre, aNext, side) == 0;
  }
  // Caps that tile their rings wind once too, in every case tried; this keeps the argument whole.
  return wraps == 1;
}

// An axis-aligned rectangle in xy, closed.
struct RingBox {
  double lowX = 0.0;
  double lowY = 0.0;
  double highX = 0.0;
  double highY = 0.0;

  std::array<RingPoint, 4> corners() const {
    return {RingPoint{lowX, lowY, 0.0}, RingPoint{highX, lowY, 0.0}, RingPoint{highX, highY, 0.0},
            RingPoint{lowX, highY, 0.0}};
  }
  bool isApartFrom(const RingBox& other) const {
    return highX < other.lowX || other.highX < lowX || highY < other.lowY || other.highY < lowY;
  }
};

// The rectangle around a contour's points on rings `ring` and `ring + 1`: every cross-section of
// the contour's wall in between is made of convex combinations of them, so lies within it.
RingBox contourBox(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring,
                   const RingContour& contour) {
  const RingPoint& first = ringPoint(mesh, layout, ring, contour, 0);
  RingBox box{first[0], first[1], first[0], first[1]};
  for (std::uint32_t s = ring; s <= ring + 1; ++s) {
    for (std::uint32_t p = 0; p < contour.length; ++p) {
      const RingPoint& v = ringPoint(mesh, layout, s, contour, p);
      box.lowX = std::min(box.lowX, v[0]);
      box.lowY = std::min(box.lowY, v[1]);
      box.highX = std::max(box.highX, v[0]);
      box.highY = std::max(box.highY, v[1]);
    }
  }
  return box;
}

// Whether the triangle seen from above and the rectangle lie strictly apart: along x or y, or
// across the line of one of the triangle's edges (the triangle may be seen edge on).
bool triangleMissesBox(const RingPoint& a, const RingPoint& b, const RingPoint& c, const RingBox& box) {
  if (std::max({a[0], b[0], c[0]}) < box.lowX || std::min({a[0], b[0], c[0]}) > box.highX ||
      std::max({a[1], b[1], c[1]}) < box.lowY || std::min({a[1], b[1], c[1]}) > box.highY) {
    return true;
  }
  const std::array<RingPoint, 4> corners = box.corners();
  const std::array<const RingPoint*, 3> points{&a, &b, &c};
  for (std::size_t e = 0; e < 3; ++e) {
    const RingPoint& u = *points[e];
    const RingPoint& v = *points[(e + 1) % 3];
    const RingPoint& w = *points[(e + 2) % 3];
    if (u[0] == v[0] && u[1] == v[1]) continue;
    const int third = PerturbedPredicates::crossComponent(u, v, u, w, kRingUp);
    // The rectangle beyond the line, away from the triangle (or on either side when the
    // triangle lies on the line).
    int beyond = -third;
    bool apart = true;
    for (const RingPoint& corner : corners) {
      const int sign = PerturbedPredicates::crossComponent(u, v, u, corner, kRingUp);
      if (beyond == 0) beyond = sign;
      apart = apart && sign != 0 && sign == beyond;
    }
    if (apart) return true;
  }
  return false;
}

// Whether `point`, off the contour's ring, lies inside it: the ring's edges crossing the ray to
// the right of it, counted with exact signs.
bool ringEncloses(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring, const RingContour& contour,
                  const RingPoint& point) {
  bool inside = false;
  for (std::uint32_t p = 0; p < contour.length; ++p) {
    const RingPoint& u = ringPoint(mesh, layout, ring, contour, p);
    const RingPoint& v = ringPoint(mesh, layout, ring, contour, p + 1 == contour.length ? 0 : p + 1);
    const bool vAbove = v[1] > point[1];
    if ((u[1] > point[1]) == vAbove) continue;
    const int sign = PerturbedPredicates::crossComponent(u, v, u, point, kRingUp);
    if (sign == 0) return false;
    inside ^= vAbove ? sign > 0 : sign < 0;
  }
  return inside;
}

// Between rings `ring` and `ring + 1`, the holes' walls apart from each other and from the outer
// wall: each hole's within its rectangle, the rectangles apart, no outer wall triangle meeting one
// seen from above, and a point of each inside the outer ring. The outer wall's cross-sections
// then never meet a rectangle at any height, so each rectangle stays inside them all.
bool holesStayApart(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring) {
  const RingContour outer{layout.start(0), layout.length(0)};
  std::vector<RingBox> boxes;
  for (std::size_t c = 1; c < layout.contours(); ++c) {
    const RingContour hole{layout.start(c), layout.length(c)};
    const RingBox box = contourBox(mesh, layout, ring, hole);
    for (const RingBox& other : boxes) {
      if (!box.isApartFrom(other)) return false;
    }
    for (std::uint32_t p = 0; p < outer.length; ++p) {
      const std::uint32_t q = p + 1 == outer.length ? 0 : p + 1;
      const RingPoint& a = ringPoint(mesh, layout, ring, outer, p);
      const RingPoint& aNext = ringPoint(mesh, layout, ring, outer, q);
      const RingPoint& b = ringPoint(mesh, layout, ring + 1, outer, p);
      const RingPoint& bNext = ringPoint(mesh, layout, ring + 1, outer, q);
      if (!triangleMissesBox(a, aNext, bNext, box) || !triangleMissesBox(a, bNext, b, box)) return false;
    }
    if (!ringEncloses(mesh, layout, ring, outer, ringPoint(mesh, layout, ring, hole, 0))) return false;
    boxes.push_back(box);
  }
  return true;
}

// Whether rings `ring` and `ring + 1` are the same seen from above: their wall stands upright over
// the lower ring's edges.
bool ringPairIsUpright(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring) {
  for (std::uint32_t p = 0; p < layout.size; ++p) {
    const RingPoint& a = mesh.vertices[std::size_t{ring} * layout.size + p];
    const RingPoint& b = mesh.vertices[std::size_t{ring + 1} * layout.size + p];
    if (a[0] != b[0] || a[1] != b[1]) return false;
  }
  return true;
}

int ringTurn(const RingPoint& u, const RingPoint& v, const RingPoint& w) {
  return PerturbedPredicates::crossComponent(u, v, u, w, kRingUp);
}

// `w`, on the line of u v, lies on the closed segment u v.
bool ringSegmentHolds(const RingPoint& u, const RingPoint& v, const RingPoint& w) {
  return std::min(u[0], v[0]) <= w[0] && w[0] <= std::max(u[0], v[0]) && std::min(u[1], v[1]) <= w[1] &&
         w[1] <= std::max(u[1], v[1]);
}

// Whether the closed segments a b and c d have a point in common, seen from above.
bool ringSegmentsMeet(const RingPoint& a, const RingPoint& b, const RingPoint& c, const RingPoint& d) {
  const int d1 = ringTurn(c, d, a);
  const int d2 = ringTurn(c, d, b);
  const int d3 = ringTurn(a, b, c);
  const int d4 = ringTurn(a, b, d);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && ringSegmentHolds(c, d, a)) || (d2 == 0 && ringSegmentHolds(c, d, b)) ||
         (d3 == 0 && ringSegmentHolds(a, b, c)) || (d4 == 0 && ringSegmentHolds(a, b, d));
}

// The edges of a ring's contours meet only where neighbours share their point: the contours are
// simple polygons, apart from each other. Edges are sorted into a grid of cells over the ring (a
// cell per edge or so): edges that meet share a cell, as the cells follow the coordinates in
// order. Gives up (false) on a ring whose edges crowd into a few cells.
bool ringContoursAreApart(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring) {
  const std::uint32_t n = layout.size;
  const auto point = [&](std::uint32_t k) -> const RingPoint& { return mesh.vertices[std::size_t{ring} * n + k]; };
  std::vector<std::uint32_t> next(n);
  for (std::size_t c = 0; c < layout.contours(); ++c) {
    for (std::uint32_t p = 0; p < layout.length(c); ++p) {
      next[layout.start(c) + p] = layout.start(c) + (p + 1 == layout.length(c) ? 0 : p + 1);
    }
  }
  // Neighbouring edges: not folded back onto each other, and no edge of length zero.
  std::vector<std::uint32_t> previous(n);
  for (std::uint32_t k = 0; k < n; ++k) previous[next[k]] = k;
  for (std::uint32_t k = 0; k < n; ++k) {
    const RingPoint& u = point(previous[k]);
    const RingPoint& v = point(k);
    const RingPoint& w = point(next[k]);
    if (u[0] == v[0] && u[1] == v[1]) return false;
    const auto sign = [](double x) { return (x > 0.0) - (x < 0.0); };
    const bool sameWay = sign(u[0] - v[0]) == sign(w[0] - v[0]) && sign(u[1] - v[1]) == sign(w[1] - v[1]);
    if (ringTurn(u, v, w) == 0 && sameWay) return false;
  }
  double lowX = point(0)[0], lowY = point(0)[1], highX = lowX, highY = lowY;
  for (std::uint32_t k = 1; k < n; ++k) {
    lowX = std::min(lowX, point(k)[0]);
    lowY = std::min(lowY, point(k)[1]);
    highX = std::max(highX, point(k)[0]);
    highY = std::max(highY, point(k)[1]);
  }
  const auto side = static_cast<std::uint32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
  const auto cellOf = [side](double x, double low, double high) -> std::uint32_t {
    if (!(high > low)) return 0;
    const double at = std::floor((x - low) * (static_cast<double>(side) / (high - low)));
    if (!(at > 0.0)) return 0;
    return at >= static_cast<double>(side - 1) ? side - 1 : static_cast<std::uint32_t>(at);
  };
  std::vector<std::vector<std::uint32_t>> cells(std::size_t{side} * side);
  std::size_t filed = 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    const RingPoint& u = point(k);
    const RingPoint& v = point(next[k]);
    const std::uint32_t x0 = cellOf(std::min(u[0], v[0]), lowX, highX);
    const std::uint32_t x1 = cellOf(std::max(u[0], v[0]), lowX, highX);
    const std::uint32_t y0 = cellOf(std::min(u[1], v[1]), lowY, highY);
    const std::uint32_t y1 = cellOf(std::max(u[1], v[1]), lowY, highY);
    filed += std::size_t{x1 - x0 + 1} * (y1 - y0 + 1);
    if (filed > 16 * std::size_t{n}) return false;
    for (std::uint32_t y = y0; y <= y1; ++y) {
      for (std::uint32_t x = x0; x <= x1; ++x) cells[std::size_t{y} * side + x].push_back(k);
    }
  }
  std::size_t tried = 0;
  for (const std::vector<std::uint32_t>& cell : cells) {
    tried += cell.size() * cell.size();
    if (tried > 64 * std::size_t{n}) return false;
    for (std::size_t i = 0; i < cell.size(); ++i) {
      for (std::size_t j = i + 1; j < cell.size(); ++j) {
        const std::uint32_t e = cell[i];
        const std::uint32_t f = cell[j];
        if (next[e] == f || next[f] == e) continue;  // neighbours, checked above
        if (ringSegmentsMeet(point(e), point(next[e]), point(f), point(next[f]))) return false;
      }
    }
  }
  return true;
}

// The way a simple contour turns: the turn at its lowest point (leftmost of the lowest), a corner
// of its hull.
int contourTurn(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring, const RingContour& contour) {
  std::uint32_t lowest = 0;
  for (std::uint32_t p = 1; p < contour.length; ++p) {
    const RingPoint& v = ringPoint(mesh, layout, ring, contour, p);
    const RingPoint& best = ringPoint(mesh, layout, ring, contour, lowest);
    if (v[1] < best[1] || (v[1] == best[1] && v[0] < best[0])) lowest = p;
  }
  return ringTurn(ringPoint(mesh, layout, ring, contour, lowest == 0 ? contour.length - 1 : lowest - 1),
                  ringPoint(mesh, layout, ring, contour, lowest),
                  ringPoint(mesh, layout, ring, contour, lowest + 1 == contour.length ? 0 : lowest + 1));
}

// Between two rings that are the same seen from above: the ring's contours simple and apart, the
// outer one turning the `side` way and the holes the other, each hole inside the outer contour
// and outside the other holes.
bool uprightPairIsApart(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring, int& side) {
  if (!ringContoursAreApart(mesh, layout, ring)) return false;
  const RingContour outer{layout.start(0), layout.length(0)};
  const int turn = contourTurn(mesh, layout, ring, outer);
  if (side == 0) side = turn;
  if (turn == 0 || turn != side) return false;
  for (std::size_t c = 1; c < layout.contours(); ++c) {
    const RingContour hole{layout.start(c), layout.length(c)};
    if (contourTurn(mesh, layout, ring, hole) != -side) return false;
    const RingPoint& inHole = ringPoint(mesh, layout, ring, hole, 0);
    if (!ringEncloses(mesh, layout, ring, outer, inHole)) return false;
    for (std::size_t other = 1; other < layout.contours(); ++other) {
      if (other != c && ringEncloses(mesh, layout, ring, {layout.start(other), layout.length(other)}, inHole)) {
        return false;
      }
    }
  }
  return true;
}

// Sorts a cap's edges (from << 32 | to, both below n) in order: by their start into runs first,
// then each run; the edges leaving v are keys[first[v]] up to keys[first[v + 1]].
void sortCapEdges(std::vector<std::uint64_t>& keys, std::uint32_t n, std::vector<std::size_t>& first) {
  first.assign(std::size_t{n} + 1, 0);
  for (const std::uint64_t key : keys) ++first[(key >> 32) + 1];
  for (std::uint32_t v = 0; v < n; ++v) first[v + 1] += first[v];
  std::vector<std::uint64_t> sorted(keys.size());
  std::vector<std::size_t> place(first.begin(), first.end() - 1);
  for (const std::uint64_t key : keys) sorted[place[key >> 32]++] = key;
  for (std::uint32_t v = 0; v < n; ++v) {
    const auto begin = sorted.begin() + static_cast<std::ptrdiff_t>(first[v]);
    std::sort(begin, sorted.begin() + static_cast<std::ptrdiff_t>(first[v + 1]));
  }
  keys = std::move(sorted);
}

// The caps after the joining triangles: each within the bottom or the top ring, facing down or up
// (against or with `side`), and edges paired within the cap except the rings' own, each run once
// against the joining triangles. The caps' edges then add up to the contours, which wind once
// about the region between them and not elsewhere, so the caps cover that region once.
bool capsTileTheirRings(const TriangleMesh& mesh, const RingLayout& layout, int side) {
  const std::uint32_t n = layout.size;
  std::vector<std::uint32_t> next(n);  // the following point of its contour
  for (std::size_t c = 0; c < layout.contours(); ++c) {
    for (std::uint32_t p = 0; p < layout.length(c); ++p) {
      next[layout.start(c) + p] = layout.start(c) + (p + 1 == layout.length(c) ? 0 : p + 1);
    }
  }
  const std::uint32_t topStart = (layout.count - 1) * n;
  std::array<std::vector<std::uint64_t>, 2> edges;  // bottom, top
  const std::size_t wallTriangles = 2 * std::size_t{n} * (layout.count - 1);
  for (std::size_t t = wallTriangles; t < mesh.triangles.size(); ++t) {
    const RingTriangle& triangle = mesh.triangles[t];
    const bool top = triangle[0] >= topStart;
    const std::uint32_t start = top ? topStart : 0;
    for (const std::uint32_t v : triangle) {
      if (v < start || v - start >= n) return false;
    }
    const RingPoint& x = mesh.vertices[triangle[0]];
    const int facing =
        PerturbedPredicates::crossComponent(x, mesh.vertices[triangle[1]], x, mesh.vertices[triangle[2]], kRingUp);
    if (facing != (top ? side : -side)) return false;
    for (std::size_t corner = 0; corner < 3; ++corner) {
      const std::uint64_t from = triangle[corner] - start;
      const std::uint64_t to = triangle[(corner + 1) % 3] - start;
      edges[top ? 1 : 0].push_back(from << 32 | to);
    }
  }
  const std::size_t capTriangles = std::size_t{n} - 2 + 2 * (layout.contours() - 1);
  std::vector<std::size_t> first;
  for (std::size_t cap = 0; cap < 2; ++cap) {
    std::vector<std::uint64_t>& keys = edges[cap];
    if (keys.size() != 3 * capTriangles) return false;
    sortCapEdges(keys, n, first);
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return false;
    std::size_t ringEdges = 0;
    for (const std::uint64_t key : keys) {
      const auto from = static_cast<std::uint32_t>(key >> 32);
      const auto to = static_cast<std::uint32_t>(key);
      // The joining triangles run the bottom ring forward and the top ring backward.
      const bool onRing = cap == 0 ? next[to] == from : next[from] == to;
      const bool paired =
          std::binary_search(keys.begin() + static_cast<std::ptrdiff_t>(first[to]),
                             keys.begin() + static_cast<std::ptrdiff_t>(first[to + 1]), std::uint64_t{to} << 32 | from);
      if (onRing == paired) return false;
      ringEdges += onRing;
    }
    if (ringEdges != n) return false;
  }
  return true;
}

}  // namespace

bool RingStackCheck::provesFreeOfCrossings(const TriangleMesh& mesh) {
  const std::optional<RingLayout> layout = ringLayoutOf(mesh);
  if (!layout || !ringsRise(mesh, *layout)) return false;
  int side = 0;
  for (std::uint32_t ring = 0; ring + 1 < layout->count; ++ring) {
    if (ringPairIsUpright(mesh, *layout, ring)) {
      if (!uprightPairIsApart(mesh, *layout, ring, side)) return false;
      continue;
    }
    if (!ringPairIsStarShaped(mesh, *layout, ring, {layout->start(0), layout->length(0)}, side)) return false;
    // A hole's wall faces its own centre line the other way round.
    for (std::size_t c = 1; c < layout->contours(); ++c) {
      int holeSide = -side;
      if (!ringPairIsStarShaped(mesh, *layout, ring, {layout->start(c), layout->length(c)}, holeSide)) return false;
    }
    if (!holesStayApart(mesh, *layout, ring)) return false;
  }
  return capsTileTheirRings(mesh, *layout, side);
}

}  // namespace zelto::meshlib
