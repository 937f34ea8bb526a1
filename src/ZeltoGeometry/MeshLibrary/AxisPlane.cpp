#include "ZeltoGeometry/MeshLibrary/AxisPlane.hpp"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Triangulation.hpp"

namespace zelto::meshlib {

namespace {

using Index = std::uint32_t;
using EdgeKey = std::uint64_t;

EdgeKey keyOf(Index a, Index b) {
  if (a > b) std::swap(a, b);
  return (static_cast<EdgeKey>(a) << 32U) | b;
}

// One part of the cut under construction: its vertices taken from the source on first use.
struct Part {
  TriangleMesh mesh;
  std::vector<Index> fromSource;
  std::vector<Index> fromCrossing;

  Index source(Index v, const TriangleMesh& sourceMesh) {
    if (fromSource[v] == unset) {
      fromSource[v] = static_cast<Index>(mesh.vertices.size());
      mesh.vertices.push_back(sourceMesh.vertices[v]);
    }
    return fromSource[v];
  }

  Index crossing(Index c, const std::vector<std::array<double, 3>>& points) {
    if (c >= fromCrossing.size()) fromCrossing.resize(points.size(), unset);
    if (fromCrossing[c] == unset) {
      fromCrossing[c] = static_cast<Index>(mesh.vertices.size());
      mesh.vertices.push_back(points[c]);
    }
    return fromCrossing[c];
  }

  static constexpr Index unset = ~Index{0};
};

class Cutter {
 public:
  // With `whole`, both sides go into the first part, which then is the mesh split along the plane.
  Cutter(const TriangleMesh& mesh, AxisPlane plane, bool whole) : mesh_(mesh), plane_(plane), whole_(whole) {
    for (Part& part : parts_) part.fromSource.assign(mesh.vertices.size(), Part::unset);
  }

  // Splits every triangle; records, for the lower part, each segment of the section as it runs
  // along the lower part's cap (the reverse of the lower part's open edge).
  void split() {
    const std::vector<Quad> quads = planarQuads();
    std::vector<char> inQuad(mesh_.triangles.size(), 0);
    for (const Quad& quad : quads) {
      inQuad[quad.triangles[0]] = 1;
      inQuad[quad.triangles[1]] = 1;
      splitQuad(quad.corners);
    }
    for (std::size_t i = 0; i < mesh_.triangles.size(); ++i) {
      if (inQuad[i] != 0) continue;
      const auto& t = mesh_.triangles[i];
      const std::array<bool, 3> above{isAbove(t[0]), isAbove(t[1]), isAbove(t[2])};
      if (above[0] == above[1] && above[1] == above[2]) {
        Part& part = side(above[0]);
        part.mesh.triangles.push_back({part.source(t[0], mesh_), part.source(t[1], mesh_), part.source(t[2], mesh_)});
        continue;
      }
      // Rotate so that the corner alone on its side comes first; the orientation is kept.
      int lone = 0;
      if (above[1] != above[0] && above[1] != above[2]) lone = 1;
      if (above[2] != above[0] && above[2] != above[1]) lone = 2;
      const Index a = t[lone];
      const Index b = t[(lone + 1) % 3];
      const Index c = t[(lone + 2) % 3];
      const Index p = crossingOn(a, b);
      const Index q = crossingOn(a, c);
      Part& loneSide = side(above[lone]);
      Part& pairSide = side(!above[lone]);
      loneSide.mesh.triangles.push_back(
          {loneSide.source(a, mesh_), loneSide.crossing(p, crossings_), loneSide.crossing(q, crossings_)});
      const Index pp = pairSide.crossing(p, crossings_);
      const Index qq = pairSide.crossing(q, crossings_);
      const Index bb = pairSide.source(b, mesh_);
      const Index cc = pairSide.source(c, mesh_);
      // The shorter diagonal of the quadrilateral p b c q; both stay on that side.
      if (distance(crossings_[p], mesh_.vertices[c]) <= distance(mesh_.vertices[b], crossings_[q])) {
        pairSide.mesh.triangles.push_back({pp, bb, cc});
        pairSide.mesh.triangles.push_back({pp, cc, qq});
      } else {
        pairSide.mesh.triangles.push_back({pp, bb, qq});
        pairSide.mesh.triangles.push_back({bb, cc, qq});
      }
      // The lower part's open edge runs p→q when the lone corner is below, q→p otherwise; its
      // cap runs the other way.
      if (above[lone]) {
        capEdges_.emplace_back(p, q);
      } else {
        capEdges_.emplace_back(q, p);
      }
    }
  }

  bool crossingsAreDistinct() const {
    std::vector<std::array<double, 3>> sorted = crossings_;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
  }

  // The section's loops as the lower cap runs them: counter-clockwise around material when seen
  // from above the plane. Empty when the edges do not close into loops.
  std::optional<Polygons> capLoops(std::vector<Index>& order) const {
    std::vector<Index> next(crossings_.size(), Part::unset);
    for (const auto& [from, to] : capEdges_) {
      if (next[from] != Part::unset) return std::nullopt;
      next[from] = to;
    }
    std::vector<char> used(crossings_.size(), 0);
    Polygons loops;
    const int u = (plane_.axis + 1) % 3;
    const int v = (plane_.axis + 2) % 3;
    for (Index start = 0; start < crossings_.size(); ++start) {
      if (used[start] != 0) continue;
      Contour loop;
      for (Index at = start; used[at] == 0; at = next[at]) {
        if (next[at] == Part::unset) return std::nullopt;
        used[at] = 1;
        order.push_back(at);
        loop.push_back({crossings_[at][u], crossings_[at][v]});
      }
      loops.push_back(std::move(loop));
    }
    return loops;
  }

  std::array<Part, 2>& parts() { return parts_; }
  const std::vector<std::array<double, 3>>& crossings() const { return crossings_; }

 private:
  bool isAbove(Index v) const { return mesh_.vertices[v][plane_.axis] > plane_.offset; }

  // Two triangles that make one flat convex quadrilateral whose shared diagonal crosses the plane,
  // two corners on each side: the walls of prisms and cylinders through a plate. Split as
  // triangles, their diagonal would meet the plane at a rounded point a hair off the straight
  // edge where the wall meets the plate, a vertex that can never be removed; split as a
  // quadrilateral, only its sides are cut, at the points the neighbouring faces share.
  struct Quad {
    std::array<Index, 4> corners;  // in the winding order of the two triangles
    std::array<std::size_t, 2> triangles;
  };

  std::vector<Quad> planarQuads() const {
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    const auto point = [this](Index v) {
      const auto& p = mesh_.vertices[v];
      return Kernel::Point_3(p[0], p[1], p[2]);
    };
    std::unordered_map<EdgeKey, std::size_t> owner;  // directed edge → triangle
    owner.reserve(mesh_.triangles.size() * 3);
    for (std::size_t i = 0; i < mesh_.triangles.size(); ++i) {
      const auto& t = mesh_.triangles[i];
      for (int k = 0; k < 3; ++k) owner.emplace((static_cast<EdgeKey>(t[k]) << 32U) | t[(k + 1) % 3], i);
    }
    std::vector<char> taken(mesh_.triangles.size(), 0);
    std::vector<Quad> quads;
    for (std::size_t i = 0; i < mesh_.triangles.size(); ++i) {
      if (taken[i] != 0) continue;
      const auto& t = mesh_.triangles[i];
      for (int k = 0; k < 3 && taken[i] == 0; ++k) {
        // The triangle runs a → b → c; its neighbour across ab runs b → a → d.
        const Index a = t[k];
        const Index b = t[(k + 1) % 3];
        const Index c = t[(k + 2) % 3];
        if (isAbove(a) == isAbove(b)) continue;
        const auto found = owner.find((static_cast<EdgeKey>(b) << 32U) | a);
        if (found == owner.end() || found->second == i || taken[found->second] != 0) continue;
        const auto& u = mesh_.triangles[found->second];
        Index d = u[0];
        for (Index corner : u) {
          if (corner != a && corner != b) d = corner;
        }
        // Two corners on each side, adjacent along the boundary a → d → b → c.
        if (isAbove(d) != isAbove(a) || isAbove(c) != isAbove(b) || d == c) continue;
        const Kernel::Point_3 pa = point(a), pb = point(b), pc = point(c), pd = point(d);
        if (!CGAL::coplanar(pa, pb, pc, pd) || CGAL::collinear(pa, pb, pc) || CGAL::collinear(pa, pb, pd)) continue;
        if (CGAL::coplanar_orientation(pa, pb, pc, pd) != CGAL::NEGATIVE ||
            CGAL::coplanar_orientation(pc, pd, pa, pb) != CGAL::NEGATIVE) {
          continue;
        }
        taken[i] = 1;
        taken[found->second] = 1;
        quads.push_back({{a, d, b, c}, {i, found->second}});
      }
    }
    return quads;
  }

  // A corner of a piece: a vertex of the source or a crossing point.
  struct Corner {
    bool crossing;
    Index index;
  };

  Index indexIn(Part& part, Corner corner) {
    return corner.crossing ? part.crossing(corner.index, crossings_) : part.source(corner.index, mesh_);
  }

  const std::array<double, 3>& positionOf(Corner corner) const {
    return corner.crossing ? crossings_[corner.index] : mesh_.vertices[corner.index];
  }

  // A convex quadrilateral of the part, by its shorter diagonal.
  void addQuad(Part& part, const std::array<Corner, 4>& q) {
    std::array<Index, 4> i{};
    for (int k = 0; k < 4; ++k) i[k] = indexIn(part, q[k]);
    if (distance(positionOf(q[0]), positionOf(q[2])) <= distance(positionOf(q[1]), positionOf(q[3]))) {
      part.mesh.triangles.push_back({i[0], i[1], i[2]});
      part.mesh.triangles.push_back({i[0], i[2], i[3]});
    } else {
      part.mesh.triangles.push_back({i[0], i[1], i[3]});
      part.mesh.triangles.push_back({i[1], i[2], i[3]});
    }
  }

  // q runs around the quadrilateral with two corners on each side, adjacent.
  void splitQuad(const std::array<Index, 4>& q) {
    int k = 0;
    while (isAbove(q[k]) != isAbove(q[(k + 1) % 4]) || isAbove(q[k]) == isAbove(q[(k + 3) % 4])) ++k;
    const Index s1 = q[k];
    const Index s2 = q[(k + 1) % 4];
    const Index o1 = q[(k + 2) % 4];
    const Index o2 = q[(k + 3) % 4];
    const Index x = crossingOn(s2, o1);
    const Index y = crossingOn(o2, s1);
    const bool firstAbove = isAbove(s1);
    addQuad(side(firstAbove), {Corner{false, s1}, Corner{false, s2}, Corner{true, x}, Corner{true, y}});
    addQuad(side(!firstAbove), {Corner{true, x}, Corner{false, o1}, Corner{false, o2}, Corner{true, y}});
    // The lower piece's open edge runs x → y when the first pair is below, y → x otherwise.
    if (firstAbove) {
      capEdges_.emplace_back(x, y);
    } else {
      capEdges_.emplace_back(y, x);
    }
  }

  Part& side(bool above) { return parts_[above && !whole_ ? 1 : 0]; }

  static double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  }

  // The point where edge ab meets the plane, computed from the lexicographically lower end, so
  // that the same edge gives the same point in every mesh that has it.
  Index crossingOn(Index a, Index b) {
    const auto [found, added] = crossingOfEdge_.try_emplace(keyOf(a, b), static_cast<Index>(crossings_.size()));
    if (!added) return found->second;
    const bool aFirst = mesh_.vertices[a] < mesh_.vertices[b];
    const auto& from = mesh_.vertices[aFirst ? a : b];
    const auto& to = mesh_.vertices[aFirst ? b : a];
    const int axis = plane_.axis;
    // Through the slope, which is exact for the edges of usual parts (square, diagonal): the
    // point then lies exactly on the edge, and nothing that met the edge exactly misses it.
    const double run = plane_.offset - from[axis];
    std::array<double, 3> point{};
    for (int i = 0; i < 3; ++i) {
      const double slope = (to[i] - from[i]) / (to[axis] - from[axis]);
      point[i] = std::clamp(from[i] + run * slope, std::min(from[i], to[i]), std::max(from[i], to[i]));
    }
    point[axis] = plane_.offset;
    crossings_.push_back(point);
    return found->second;
  }

  const TriangleMesh& mesh_;
  AxisPlane plane_;
  bool whole_;
  std::array<Part, 2> parts_;
  std::vector<std::array<double, 3>> crossings_;
  std::unordered_map<EdgeKey, Index> crossingOfEdge_;
  std::vector<std::pair<Index, Index>> capEdges_;
};

bool liesInPlane(const TriangleMesh& mesh, const std::array<Index, 3>& t, AxisPlane plane) {
  return mesh.vertices[t[0]][plane.axis] == plane.offset && mesh.vertices[t[1]][plane.axis] == plane.offset &&
         mesh.vertices[t[2]][plane.axis] == plane.offset;
}

}  // namespace

bool AxisPlane::canSplit(const TriangleMesh& mesh) const {
  if (axis < 0 || axis > 2 || !std::isfinite(offset)) return false;
  for (const auto& v : mesh.vertices) {
    if (!(std::abs(v[axis] - offset) >= clearance)) return false;
  }
  for (const auto& t : mesh.triangles) {
    if (t[0] >= mesh.vertices.size() || t[1] >= mesh.vertices.size() || t[2] >= mesh.vertices.size()) return false;
  }
  return true;
}

std::optional<TriangleMesh> AxisPlane::split(const TriangleMesh& mesh) const {
  if (!canSplit(mesh)) return std::nullopt;
  Cutter cutter(mesh, *this, true);
  cutter.split();
  if (!cutter.crossingsAreDistinct()) return std::nullopt;
  return std::move(cutter.parts()[0].mesh);
}

std::optional<std::array<TriangleMesh, 2>> AxisPlane::cut(const TriangleMesh& mesh) const {
  if (!canSplit(mesh)) return std::nullopt;
  Cutter cutter(mesh, *this, false);
  cutter.split();
  if (!cutter.crossingsAreDistinct()) return std::nullopt;
  std::array<Part, 2>& parts = cutter.parts();
  std::vector<Index> order;
  const std::optional<Polygons> loops = cutter.capLoops(order);
  if (!loops) return std::nullopt;
  std::vector<IndexTriangle> cap;
  try {
    cap = triangulate(*loops);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  for (const IndexTriangle& t : cap) {
    const std::array<Index, 3> corners{order[t[0]], order[t[1]], order[t[2]]};
    parts[0].mesh.triangles.push_back({parts[0].crossing(corners[0], cutter.crossings()),
                                       parts[0].crossing(corners[1], cutter.crossings()),
                                       parts[0].crossing(corners[2], cutter.crossings())});
    parts[1].mesh.triangles.push_back({parts[1].crossing(corners[0], cutter.crossings()),
                                       parts[1].crossing(corners[2], cutter.crossings()),
                                       parts[1].crossing(corners[1], cutter.crossings())});
  }
  return std::array<TriangleMesh, 2>{std::move(parts[0].mesh), std::move(parts[1].mesh)};
}

std::optional<TriangleMesh> AxisPlane::join(const TriangleMesh& below, const TriangleMesh& above) const {
  TriangleMesh joined;
  joined.vertices.reserve(below.vertices.size() + above.vertices.size());
  std::map<std::array<double, 3>, Index> inPlane;
  std::vector<EdgeKey> planeEdges;
  for (const TriangleMesh* part : {&below, &above}) {
    std::vector<Index> index(part->vertices.size());
    for (std::size_t i = 0; i < part->vertices.size(); ++i) {
      const auto& v = part->vertices[i];
      if (v[axis] == offset) {
        const auto [found, added] = inPlane.try_emplace(v, static_cast<Index>(joined.vertices.size()));
        if (added) joined.vertices.push_back(v);
        index[i] = found->second;
      } else {
        index[i] = static_cast<Index>(joined.vertices.size());
        joined.vertices.push_back(v);
      }
    }
    for (const auto& t : part->triangles) {
      if (t[0] >= index.size() || t[1] >= index.size() || t[2] >= index.size()) return std::nullopt;
      if (liesInPlane(*part, t, *this)) continue;
      const std::array<Index, 3> mapped{index[t[0]], index[t[1]], index[t[2]]};
      joined.triangles.push_back(mapped);
      // Directed edges between two points of the plane: each must be met once each way.
      for (int k = 0; k < 3; ++k) {
        const Index a = mapped[k];
        const Index b = mapped[(k + 1) % 3];
        if (joined.vertices[a][axis] == offset && joined.vertices[b][axis] == offset) {
          planeEdges.push_back((static_cast<EdgeKey>(a) << 32U) | b);
        }
      }
    }
  }
  std::sort(planeEdges.begin(), planeEdges.end());
  if (std::adjacent_find(planeEdges.begin(), planeEdges.end()) != planeEdges.end()) return std::nullopt;
  for (const EdgeKey edge : planeEdges) {
    const EdgeKey reverse = (edge << 32U) | (edge >> 32U);
    if (!std::binary_search(planeEdges.begin(), planeEdges.end(), reverse)) return std::nullopt;
  }
  return joined;
}

}  // namespace zelto::meshlib
