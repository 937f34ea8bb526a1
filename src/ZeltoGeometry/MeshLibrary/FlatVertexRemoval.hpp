#pragma once

// Removal of the vertices that carry no shape: those inside a flat patch of faces, and those on a
// straight edge between two flat patches. Corefinement leaves many of them where it split faces
// that stay on one plane; every later operation pays for their triangles.
//
// A vertex goes by collapsing one of its edges onto the neighbour at the other end: inside a
// patch any neighbour, on an edge one of its two neighbours along that edge. The collapse is made
// only when every face that moves keeps its side of the edge it keeps, decided by exact
// predicates: the new faces then cover exactly what the old ones covered, so the surface does
// not move by any amount, and it cannot cross itself where it did not.
//
// Included only by the translation units that run corefinement; the kernel's predicates must be
// exact.

#include <CGAL/boost/graph/Euler_operations.h>
#include <CGAL/boost/graph/iterator.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

namespace zelto::meshlib {

template <class Mesh>
class FlatVertexRemoval {
 public:
  using Point = typename Mesh::Point;
  using Vertex = typename Mesh::Vertex_index;
  using Halfedge = typename Mesh::Halfedge_index;

  // Removes such vertices until none is left; returns how many went. The mesh must be closed.
  static std::size_t run(Mesh& mesh) {
    // Vertices go in the order of their positions, and onto the first neighbour by position: the
    // same surface comes out whatever the order of its vertices, as results reached by different
    // batches of the same operations must.
    const auto byPosition = [&mesh](Vertex a, Vertex b) { return before(mesh, a, b); };
    std::set<Vertex, decltype(byPosition)> pending(byPosition);
    for (Vertex v : mesh.vertices()) pending.insert(v);
    std::size_t removed = 0;
    while (!pending.empty()) {
      const Vertex v = *pending.begin();
      pending.erase(pending.begin());
      if (mesh.is_removed(v) || mesh.halfedge(v) == Mesh::null_halfedge()) continue;
      const Vertex kept = removeIfFlat(mesh, v);
      if (kept == Mesh::null_vertex()) continue;
      ++removed;
      // The neighbours of the vertex that stayed may have become removable.
      for (Vertex u : CGAL::vertices_around_target(mesh.halfedge(kept), mesh)) pending.insert(u);
      pending.insert(kept);
    }
    if (removed > 0) mesh.collect_garbage();
    return removed;
  }

 private:
  static bool before(const Mesh& mesh, Vertex a, Vertex b) {
    const CGAL::Comparison_result order = CGAL::compare_xyz(mesh.point(a), mesh.point(b));
    return order == CGAL::SMALLER || (order == CGAL::EQUAL && a < b);
  }

  // The halfedges pointing into v, in order around it.
  static std::vector<Halfedge> spokes(const Mesh& mesh, Vertex v) {
    std::vector<Halfedge> into;
    for (Halfedge h : CGAL::halfedges_around_target(mesh.halfedge(v), mesh)) into.push_back(h);
    return into;
  }

  // The neighbours v may be collapsed onto: all of them inside a flat patch, the two along a
  // straight edge between two patches, none otherwise.
  static std::vector<Halfedge> candidates(const Mesh& mesh, Vertex v, const std::vector<Halfedge>& into) {
    const Point& p = mesh.point(v);
    const auto pointOf = [&mesh](Vertex u) -> const Point& { return mesh.point(u); };
    // The plane of the first face around v that is not degenerate.
    std::size_t first = into.size();
    for (std::size_t i = 0; i < into.size(); ++i) {
      if (mesh.is_border(into[i])) return {};
      const Point& a = pointOf(mesh.source(into[i]));
      const Point& b = pointOf(mesh.target(mesh.next(into[i])));
      if (!CGAL::collinear(a, p, b)) {
        first = i;
        break;
      }
    }
    if (first == into.size()) return {};
    const Point& a = pointOf(mesh.source(into[first]));
    const Point& b = pointOf(mesh.target(mesh.next(into[first])));
    std::vector<char> onPlane(into.size());
    bool allOn = true;
    for (std::size_t i = 0; i < into.size(); ++i) {
      onPlane[i] = CGAL::coplanar(a, p, b, pointOf(mesh.source(into[i]))) ? 1 : 0;
      allOn = allOn && onPlane[i] != 0;
    }
    if (allOn) return unfolded(mesh, p, into, 0, into.size() + 1) ? into : std::vector<Halfedge>{};
    // Two patches: the faces around v form two runs, each flat, meeting along two spokes whose
    // far ends lie on one straight line through v, on either side of it.
    std::vector<std::size_t> creases;
    const std::size_t n = into.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Face i lies between spokes i and i + 1 (in the order around v).
      if (!flatAcross(mesh, into[i], into[(i + 1) % n], into[(i + n - 1) % n])) creases.push_back(i);
    }
    if (creases.size() != 2) return {};
    const Vertex u = mesh.source(into[creases[0]]);
    const Vertex w = mesh.source(into[creases[1]]);
    if (!CGAL::collinear(pointOf(u), p, pointOf(w)) ||
        !CGAL::collinear_are_strictly_ordered_along_line(pointOf(u), p, pointOf(w))) {
      return {};
    }
    // Each run of faces must be flat, not only each pair of neighbours.
    for (std::size_t run = 0; run < 2; ++run) {
      const std::size_t begin = creases[run];
      const std::size_t end = creases[1 - run];
      const Point& q = pointOf(mesh.source(into[(begin + 1) % n]));
      for (std::size_t i = (begin + 1) % n; i != end; i = (i + 1) % n) {
        if (!CGAL::coplanar(pointOf(u), p, q, pointOf(mesh.source(into[i]))) ||
            !CGAL::coplanar(pointOf(u), p, q, pointOf(mesh.source(into[(i + 1) % n])))) {
          return {};
        }
      }
      if (CGAL::collinear(pointOf(u), p, q)) return {};
      const std::size_t faces = (end + n - begin) % n;
      if (!unfolded(mesh, p, into, begin, faces)) return {};
    }
    return {into[creases[0]], into[creases[1]]};
  }

  // Whether the `count` faces around v from face `begin` on turn one way in their common plane:
  // each pair of neighbours lies on opposite sides of the spoke between them. A fan folded onto
  // itself has no flat interior to remove a vertex from.
  static bool unfolded(const Mesh& mesh, const Point& p, const std::vector<Halfedge>& into, std::size_t begin,
                       std::size_t count) {
    const std::size_t n = into.size();
    for (std::size_t k = 0; k + 1 < count; ++k) {
      const Point& before = mesh.point(mesh.source(into[(begin + k) % n]));
      const Point& middle = mesh.point(mesh.source(into[(begin + k + 1) % n]));
      const Point& after = mesh.point(mesh.source(into[(begin + k + 2) % n]));
      if (CGAL::collinear(p, middle, before) || CGAL::collinear(p, middle, after)) return false;
      if (CGAL::coplanar_orientation(p, middle, before, after) != CGAL::NEGATIVE) return false;
    }
    return true;
  }

  // Whether the faces on both sides of spoke `h` (pointing into v) lie on one plane. `next` and
  // `previous` are the neighbouring spokes, whose far ends are the third corners of those faces.
  static bool flatAcross(const Mesh& mesh, Halfedge h, Halfedge next, Halfedge previous) {
    const Point& p = mesh.point(mesh.target(h));
    const Point& s = mesh.point(mesh.source(h));
    const Point& a = mesh.point(mesh.source(next));
    const Point& b = mesh.point(mesh.source(previous));
    return CGAL::coplanar(p, s, a, b);
  }

  // Collapses v onto a neighbour where the surface stays exactly where it is; the vertex kept, or
  // null when none fits.
  static Vertex removeIfFlat(Mesh& mesh, Vertex v) {
    const std::vector<Halfedge> into = spokes(mesh, v);
    if (into.size() < 3) return Mesh::null_vertex();
    std::vector<Halfedge> choices = candidates(mesh, v, into);
    std::sort(choices.begin(), choices.end(),
              [&mesh](Halfedge a, Halfedge b) { return before(mesh, mesh.source(a), mesh.source(b)); });
    for (Halfedge toV : choices) {
      const Vertex u = mesh.source(toV);
      if (!keepsEveryFace(mesh, v, u, into)) continue;
      const auto edge = mesh.edge(toV);
      if (!CGAL::Euler::does_satisfy_link_condition(edge, mesh)) continue;
      const Point target = mesh.point(u);
      const Vertex kept = CGAL::Euler::collapse_edge(edge, mesh);
      mesh.point(kept) = target;
      return kept;
    }
    return Mesh::null_vertex();
  }

  // Every face (v, a, b) around v that does not contain u becomes (u, a, b): it must stay on the
  // same side of ab, in the same plane, and not flatten.
  static bool keepsEveryFace(const Mesh& mesh, Vertex v, Vertex u, const std::vector<Halfedge>& into) {
    const Point& p = mesh.point(v);
    const Point& q = mesh.point(u);
    for (Halfedge h : into) {
      // The face of h runs source(h) → v → target(next(h)).
      const Vertex a = mesh.source(h);
      const Vertex b = mesh.target(mesh.next(h));
      if (a == u || b == u) continue;
      const Point& pa = mesh.point(a);
      const Point& pb = mesh.point(b);
      if (CGAL::collinear(pa, pb, p) || !CGAL::coplanar(pa, pb, p, q)) return false;
      if (CGAL::coplanar_orientation(pb, pa, p, q) != CGAL::POSITIVE) return false;
    }
    return true;
  }
};

}  // namespace zelto::meshlib
