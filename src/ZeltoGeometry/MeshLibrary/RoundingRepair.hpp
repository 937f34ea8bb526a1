#pragma once

// Repair of a Boolean result whose constructed points were rounded to doubles. Rounding moves each
// vertex by less than a unit in the last place, which breaks the surface only where features are
// smaller than that: the ends of an edge shorter than a rounding step land on one point or close to
// it, and a vertex that lay within a rounding step of the opposite edge may pass to its other
// side, folding its triangle over its neighbour. Such triangles are mended where they are: a
// triangle with an edge shorter than the step loses that edge (collapsed onto one of its ends; where
// the ends also share a corner beyond the edge's two faces, the edges to it are flipped away first),
// a triangle lower than the step over its longest edge has that edge flipped, which splits the
// triangle beyond it at the low vertex (or, where that would leave low triangles, the low vertex
// moves to an end of that edge or the shortest edge goes, whichever sweeps least; where the corner
// beyond that edge lies within the step of the low one, the flip joins the two, and the short edge
// between them goes). No collapse may turn a face over: in a plane that sweeps no volume, yet folds
// the face onto its neighbours. Moving a low vertex along its long side can take it far beyond the
// step, across a sheet that lies nearer than that; mending may be asked to keep every move within
// the step instead, leaving such a face as thin as it is. A neck narrower than the step, which
// mending leaves as a loop of three edges shorter than the step with no face on it and two corners
// at one place, is cut there (see cutNecks). Where rounding kept the corners of such a neck apart
// but left a face around it with its corners on one line, or left a face on one line folded
// against the face across its long side, a corner of that face's shortest side moves a unit in the
// last place off the line (see liftOffLine). The volume the moved faces sweep must stay under 1e-9
// of the solid's, and the caller then checks that nothing crosses around every vertex that moved.
//
// Included only by the translation units that run corefinement; the kernel's predicates must be
// exact.

#include <CGAL/Polygon_mesh_processing/repair_degeneracies.h>
#include <CGAL/boost/graph/Euler_operations.h>
#include <CGAL/boost/graph/iterator.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <limits>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/SurfaceMeshes.hpp"

namespace zelto::meshlib {

template <class Mesh>
class RoundingRepair {
 public:
  using Vertex = typename Mesh::Vertex_index;
  using Halfedge = typename Mesh::Halfedge_index;
  using Face = typename Mesh::Face_index;
  using Meshes = SurfaceMeshes<Mesh>;

  // A rounding step for the mesh: 64 units in the last place of its largest coordinate.
  static double stepOf(const Mesh& mesh) {
    double largest = 1.0;
    for (Vertex v : mesh.vertices()) {
      for (double c : Meshes::approximate(mesh.point(v))) largest = std::max(largest, std::abs(c));
    }
    return std::ldexp(largest, -46);
  }

  // How far a mended vertex may move: along the long side of a low face to its end, or no farther
  // than the step.
  enum class Reach { alongSide, step };

  // Mends the triangles around the moved vertices that are smaller than `step` across. The vertices of the mended
  // triangles join `moved` (removed ones leave it). False when a triangle cannot be mended, when vertices at one place
  // remain that no edge joins (the surface touches itself there), or when the mended faces swept more than 1e-9 of the
  // volume. Where such vertices remain and `part` (which moves copies at one place apart, adding them to `moved`) parts
  // them, what it moved is mended once more within the same volume. `movedFar` tells whether a vertex moved farther
  // than the step.
  template <class Part>
  static bool run(Mesh& mesh, std::vector<Vertex>& moved, double step, Part part, Reach reach, bool& movedFar) {
    Sweep sweep{0.0, 1e-9 * std::abs(Meshes::volumeOf(mesh)), reach};
    const bool sound = mendAll(mesh, moved, step, part, sweep);
    movedFar = sweep.movedFar;
    return sound;
  }

  static bool run(Mesh& mesh, std::vector<Vertex>& moved, double step) {
    const auto partNothing = [](Mesh&, std::vector<Vertex>&) { return false; };
    bool movedFar = false;
    return run(mesh, moved, step, partNothing, Reach::alongSide, movedFar);
  }

 private:
  // Flips that may clear the way for one collapse.
  static constexpr std::size_t kMostFlips = 4;

  // The volume the mended faces swept, and how much they may; how far a vertex may move, and
  // whether one moved farther than the step.
  struct Sweep {
    double swept;
    double allowed;
    Reach reach = Reach::alongSide;
    bool movedFar = false;
  };

  // The mending of run, within the sweep and reach given.
  template <class Part>
  static bool mendAll(Mesh& mesh, std::vector<Vertex>& moved, double step, Part part, Sweep& sweep) {
    bool changed = false;
    if (!mendAround(mesh, moved, step, sweep, changed)) return false;
    // Copies at one place that an edge of no length joins to another copy there count as joined
    // until mending collapses that edge; a vertex of another sheet at the same place then stands
    // apart from what is left, no edge joining them, and is parted from it as any copies are.
    bool coincident = !Meshes::coincidentVertices(mesh).empty();
    if (coincident && cutNecks(mesh, moved, step)) {
      if (!mendAround(mesh, moved, step, sweep, changed)) return false;
      coincident = !Meshes::coincidentVertices(mesh).empty();
    }
    if (coincident && part(mesh, moved)) {
      if (!mendAround(mesh, moved, step, sweep, changed)) return false;
      coincident = !Meshes::coincidentVertices(mesh).empty();
    }
    if (coincident || !CGAL::is_closed(mesh) || Meshes::hasPinchedVertex(mesh)) return false;
    for (Face f : facesWithoutAreaAround(mesh, moved)) {
      if (!mesh.is_removed(f) && isWithoutArea(mesh, f)) changed = liftOffLine(mesh, f, moved, sweep) || changed;
    }
    if (changed && !(sweep.swept <= 1e-9 * std::abs(Meshes::volumeOf(mesh)))) return false;
    return facesWithoutAreaAround(mesh, moved).empty();
  }

  static bool isWithoutArea(const Mesh& mesh, Face f) {
    return CGAL::Polygon_mesh_processing::is_degenerate_triangle_face(f, mesh);
  }

  // The faces around the moved vertices whose corners lie on one line.
  static std::vector<Face> facesWithoutAreaAround(const Mesh& mesh, const std::vector<Vertex>& moved) {
    std::vector<Face> faces;
    for (Vertex v : moved) {
      if (mesh.is_removed(v) || mesh.halfedge(v) == Mesh::null_halfedge()) continue;
      for (Face f : CGAL::faces_around_target(mesh.halfedge(v), mesh)) {
        if (f != Mesh::null_face() && isWithoutArea(mesh, f)) faces.push_back(f);
      }
    }
    return faces;
  }

  // The normals of the faces around v, in the order the faces come around it.
  static std::vector<std::array<double, 3>> normalsAround(const Mesh& mesh, Vertex v) {
    std::vector<std::array<double, 3>> normals;
    const auto place = Meshes::approximate(mesh.point(v));
    for (Halfedge g : CGAL::halfedges_around_target(mesh.halfedge(v), mesh)) {
      if (mesh.is_border(g)) continue;
      normals.push_back(normalOf(Meshes::approximate(mesh.point(mesh.source(g))), place,
                                 Meshes::approximate(mesh.point(mesh.target(mesh.next(g))))));
    }
    return normals;
  }

  // Whether every face around v that had an orientation (`before`) keeps it, and none lies on a line.
  static bool keepsItsFaces(const Mesh& mesh, Vertex v, const std::vector<std::array<double, 3>>& before) {
    const auto after = normalsAround(mesh, v);
    for (std::size_t i = 0; i < before.size(); ++i) {
      const auto& n = before[i];
      const bool oriented = n[0] != 0.0 || n[1] != 0.0 || n[2] != 0.0;
      if (oriented && !(n[0] * after[i][0] + n[1] * after[i][1] + n[2] * after[i][2] > 0.0)) return false;
    }
    for (Face g : CGAL::faces_around_target(mesh.halfedge(v), mesh)) {
      if (g != Mesh::null_face() && isWithoutArea(mesh, g)) return false;
    }
    return true;
  }

  // A face with its corners on one line that mending left. With a side shorter than the step, mending
  // could not collapse that side, as where its ends share a corner beyond the side's two faces: a
  // neck narrower than the step whose corners rounding kept apart, differing only along the line to
  // the face's far corner. Without one, it could not flip the long side, as where the corner across
  // it is already joined to the corner on it: a fold of the surface onto the face across, which the
  // exact surface kept a hair away. Doubles hold either while its faces have some area (see
  // cutNecks): an end of the shortest side moves a unit in the last place across the line, along
  // the axis nearest square to it, to the side that turns no face around it over, and joins
  // `moved`, around which the caller then checks that nothing crosses. False where no such move is
  // found, with nothing changed.
  static bool liftOffLine(Mesh& mesh, Face f, std::vector<Vertex>& moved, Sweep& sweep) {
    std::array<Halfedge, 3> sides{};
    std::size_t count = 0;
    for (Halfedge h : CGAL::halfedges_around_face(mesh.halfedge(f), mesh)) {
      if (count == 3) return false;
      sides[count++] = h;
    }
    if (count != 3) return false;
    const auto byLength = [&mesh](Halfedge a, Halfedge b) { return distance(mesh, a) < distance(mesh, b); };
    const Halfedge shortest = *std::min_element(sides.begin(), sides.end(), byLength);
    const Halfedge longest = *std::max_element(sides.begin(), sides.end(), byLength);
    const auto from = Meshes::approximate(mesh.point(mesh.source(longest)));
    const auto to = Meshes::approximate(mesh.point(mesh.target(longest)));
    std::array<int, 3> axes{0, 1, 2};
    std::sort(axes.begin(), axes.end(),
              [&](int a, int b) { return std::abs(to[a] - from[a]) < std::abs(to[b] - from[b]); });
    for (const Vertex v : {mesh.source(shortest), mesh.target(shortest)}) {
      const auto original = mesh.point(v);
      const auto place = Meshes::approximate(original);
      const auto before = normalsAround(mesh, v);
      for (int axis : axes) {
        for (double towards : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
          auto lifted = place;
          lifted[axis] = std::nextafter(place[axis], towards);
          mesh.point(v) = typename Mesh::Point(lifted[0], lifted[1], lifted[2]);
          if (keepsItsFaces(mesh, v, before)) {
            sweep.swept += sweptByMoving(mesh, v, place);
            moved.push_back(v);
            return true;
          }
        }
      }
      mesh.point(v) = original;
    }
    return false;
  }

  // The volume the faces around v swept as it moved from `was` to where it is.
  static double sweptByMoving(const Mesh& mesh, Vertex v, const std::array<double, 3>& was) {
    const auto now = Meshes::approximate(mesh.point(v));
    const std::array<double, 3> move{now[0] - was[0], now[1] - was[1], now[2] - was[2]};
    double volume = 0.0;
    for (Halfedge g : CGAL::halfedges_around_target(mesh.halfedge(v), mesh)) {
      if (mesh.is_border(g)) continue;
      const auto n = normalOf(Meshes::approximate(mesh.point(mesh.source(g))), was,
                              Meshes::approximate(mesh.point(mesh.target(mesh.next(g)))));
      volume += std::abs(n[0] * move[0] + n[1] * move[1] + n[2] * move[2]) / 6.0;
    }
    return volume;
  }

  // Mends the faces around the moved vertices, and those around what mending changed; false when
  // the mending runs out of steps.
  static bool mendAround(Mesh& mesh, std::vector<Vertex>& moved, double step, Sweep& sweep, bool& changed) {
    // Faces none of whose corners moved are as sound as they were.
    std::deque<Face> pending;
    for (Vertex v : moved) {
      if (mesh.is_removed(v) || mesh.halfedge(v) == Mesh::null_halfedge()) continue;
      for (Face f : CGAL::faces_around_target(mesh.halfedge(v), mesh)) {
        if (f != Mesh::null_face()) pending.push_back(f);
      }
    }
    // Each collapse removes a vertex; flips are bounded by the faces they can reach.
    std::size_t budget = 4 * static_cast<std::size_t>(mesh.number_of_faces()) + 16;
    bool mended = false;
    while (!pending.empty()) {
      const Face f = pending.front();
      pending.pop_front();
      if (mesh.is_removed(f)) continue;
      if (budget-- == 0) return false;
      const Halfedge h = mend(mesh, f, step, sweep);
      if (h == Mesh::null_halfedge()) continue;
      mended = true;
      // The faces around the mended place may now be mendable, or need mending.
      for (Vertex v : {mesh.source(h), mesh.target(h)}) {
        for (Vertex u : CGAL::vertices_around_target(mesh.halfedge(v), mesh)) moved.push_back(u);
        moved.push_back(v);
        for (Face g : CGAL::faces_around_target(mesh.halfedge(v), mesh)) {
          if (g != Mesh::null_face()) pending.push_back(g);
        }
      }
    }
    if (mended) {
      moved.erase(std::remove_if(moved.begin(), moved.end(), [&mesh](Vertex v) { return mesh.is_removed(v); }),
                  moved.end());
      std::sort(moved.begin(), moved.end());
      moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    }
    changed = changed || mended;
    return true;
  }

  static double distanceBetween(const Mesh& mesh, Vertex u, Vertex v) {
    const auto a = Meshes::approximate(mesh.point(u));
    const auto b = Meshes::approximate(mesh.point(v));
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  }

  static double distance(const Mesh& mesh, Halfedge h) { return distanceBetween(mesh, mesh.source(h), mesh.target(h)); }

  // Whether the triangle abc is wider than the step across every side.
  static bool isSound(const Mesh& mesh, Vertex a, Vertex b, Vertex c, double step) {
    const auto p = Meshes::approximate(mesh.point(a));
    const auto q = Meshes::approximate(mesh.point(b));
    const auto r = Meshes::approximate(mesh.point(c));
    const std::array<double, 3> u{q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const std::array<double, 3> w{r[0] - p[0], r[1] - p[1], r[2] - p[2]};
    const double twiceArea =
        std::hypot(u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]);
    const double longest = std::max({std::hypot(u[0], u[1], u[2]), std::hypot(w[0], w[1], w[2]),
                                     std::hypot(r[0] - q[0], r[1] - q[1], r[2] - q[2])});
    return twiceArea > step * longest;
  }

  // Mends face f when it is smaller than the step across; a halfedge at the mended place, or null
  // when f is sound or cannot be mended.
  static Halfedge mend(Mesh& mesh, Face f, double step, Sweep& sweep) {
    std::array<Halfedge, 3> sides{};
    std::array<double, 3> lengths{};
    std::size_t count = 0;
    for (Halfedge h : CGAL::halfedges_around_face(mesh.halfedge(f), mesh)) {
      if (count == 3) return Mesh::null_halfedge();
      sides[count] = h;
      lengths[count] = distance(mesh, h);
      ++count;
    }
    if (count != 3) return Mesh::null_halfedge();
    const auto shortest = static_cast<std::size_t>(std::min_element(lengths.begin(), lengths.end()) - lengths.begin());
    if (lengths[shortest] <= step) {
      const Halfedge h = sides[shortest];
      const Halfedge best = bestCollapse(mesh, {h, mesh.opposite(h)}, step, sweep);
      return best != Mesh::null_halfedge() ? collapse(mesh, best, sweep) : collapseAfterFlips(mesh, h, step, sweep);
    }
    const auto longest = static_cast<std::size_t>(std::max_element(lengths.begin(), lengths.end()) - lengths.begin());
    const double area = std::sqrt(CGAL::to_double(CGAL::squared_area(
        mesh.point(mesh.source(sides[0])), mesh.point(mesh.target(sides[0])), mesh.point(mesh.target(sides[1])))));
    if (2.0 * area > step * lengths[longest]) return Mesh::null_halfedge();
    const Halfedge flipped = flip(mesh, sides[longest], step, sweep);
    if (flipped != Mesh::null_halfedge()) return flipped;
    // The low corner goes to an end of the long side (along it, where it lies on a straight crease,
    // nothing moves off the surface), or the short side goes.
    const Halfedge toEnd = mesh.next(mesh.next(sides[longest]));
    const Halfedge toStart = mesh.opposite(mesh.next(sides[longest]));
    const Halfedge h = sides[shortest];
    const Halfedge best = bestCollapse(mesh, {toEnd, toStart, h, mesh.opposite(h)}, step, sweep);
    if (best == Mesh::null_halfedge() || distance(mesh, best) <= step) return collapse(mesh, best, sweep);
    if (sweep.reach == Reach::step) return Mesh::null_halfedge();
    sweep.movedFar = true;
    return collapse(mesh, best, sweep);
  }

  // Six times the volume of the tetrahedron abcd, signed.
  static double sixVolume(const Mesh& mesh, Vertex a, Vertex b, Vertex c, Vertex d) {
    const auto p = Meshes::approximate(mesh.point(a));
    const auto q = Meshes::approximate(mesh.point(b));
    const auto r = Meshes::approximate(mesh.point(c));
    const auto s = Meshes::approximate(mesh.point(d));
    const std::array<double, 3> u{q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const std::array<double, 3> v{r[0] - p[0], r[1] - p[1], r[2] - p[2]};
    const std::array<double, 3> w{s[0] - p[0], s[1] - p[1], s[2] - p[2]};
    return u[0] * (v[1] * w[2] - v[2] * w[1]) + u[1] * (v[2] * w[0] - v[0] * w[2]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
  }

  // The volume the faces around `from` sweep when it moves onto `to`.
  static double sweptBy(const Mesh& mesh, Vertex from, Vertex to) {
    double volume = 0.0;
    for (Halfedge g : CGAL::halfedges_around_target(mesh.halfedge(from), mesh)) {
      if (mesh.is_border(g)) continue;
      const Vertex a = mesh.source(g);
      const Vertex b = mesh.target(mesh.next(g));
      if (a != to && b != to) volume += std::abs(sixVolume(mesh, from, a, b, to)) / 6.0;
    }
    return volume;
  }

  static std::array<double, 3> normalOf(const std::array<double, 3>& p, const std::array<double, 3>& q,
                                        const std::array<double, 3>& r) {
    const std::array<double, 3> u{q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const std::array<double, 3> w{r[0] - p[0], r[1] - p[1], r[2] - p[2]};
    return {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  }

  // Whether moving `from` onto `to` turns over a face around `from` that was wider than the step. A
  // side of a low face can be far longer than the step, and a face then folds over its neighbours
  // in their plane without sweeping any volume.
  static bool turnsOver(const Mesh& mesh, Vertex from, Vertex to, double step) {
    const auto place = Meshes::approximate(mesh.point(to));
    for (Halfedge g : CGAL::halfedges_around_target(mesh.halfedge(from), mesh)) {
      if (mesh.is_border(g)) continue;
      const Vertex a = mesh.source(g);
      const Vertex b = mesh.target(mesh.next(g));
      if (a == to || b == to || !isSound(mesh, a, from, b, step)) continue;
      const auto p = Meshes::approximate(mesh.point(a));
      const auto r = Meshes::approximate(mesh.point(b));
      const auto before = normalOf(p, Meshes::approximate(mesh.point(from)), r);
      const auto after = normalOf(p, place, r);
      if (!(before[0] * after[0] + before[1] * after[1] + before[2] * after[2] > 0.0)) return true;
    }
    return false;
  }

  // Of the collapses of the given halfedges (each source onto its target) that turn no face over and
  // keep the volume swept so far within what is allowed, the one that sweeps least; null when there
  // is none, and the face stays as it is for the caller's checks to judge.
  static Halfedge bestCollapse(const Mesh& mesh, std::initializer_list<Halfedge> candidates, double step,
                               const Sweep& sweep) {
    Halfedge best = Mesh::null_halfedge();
    double least = sweep.allowed - sweep.swept;
    for (Halfedge h : candidates) {
      if (!CGAL::Euler::does_satisfy_link_condition(mesh.edge(h), mesh)) continue;
      const double volume = sweptBy(mesh, mesh.source(h), mesh.target(h));
      if (!(volume <= least) || turnsOver(mesh, mesh.source(h), mesh.target(h), step)) continue;
      best = h;
      least = volume;
    }
    return best;
  }

  // The source of h moves onto its target; the faces around it sweep the volume between.
  static Halfedge collapse(Mesh& mesh, Halfedge h, Sweep& sweep) {
    if (h == Mesh::null_halfedge()) return h;
    const Vertex from = mesh.source(h);
    const Vertex to = mesh.target(h);
    sweep.swept += sweptBy(mesh, from, to);
    const auto edge = mesh.edge(h);
    const auto target = mesh.point(to);
    const Vertex kept = CGAL::Euler::collapse_edge(edge, mesh);
    mesh.point(kept) = target;
    return mesh.halfedge(kept);
  }

  // The corners the ends of h share other than the third corners of h's two faces.
  static std::vector<Vertex> sharedNeighbours(const Mesh& mesh, Halfedge h) {
    const Vertex from = mesh.source(h);
    const Vertex to = mesh.target(h);
    const Vertex left = mesh.is_border(h) ? to : mesh.target(mesh.next(h));
    const Vertex right = mesh.is_border(mesh.opposite(h)) ? to : mesh.target(mesh.next(mesh.opposite(h)));
    std::vector<Vertex> shared;
    for (Vertex c : CGAL::vertices_around_target(mesh.halfedge(from), mesh)) {
      if (c != to && c != left && c != right && CGAL::halfedge(c, to, mesh).second) shared.push_back(c);
    }
    return shared;
  }

  // The edge from `from` to `c`, where flipping it leaves two faces turned the way the pair was and
  // every corner with three edges at least; null otherwise. The volume the flip sweeps is added.
  static Halfedge flippableEdge(const Mesh& mesh, Vertex from, Vertex c, double& volume) {
    const auto [e, found] = CGAL::halfedge(from, c, mesh);
    if (!found || mesh.is_border(e) || mesh.is_border(mesh.opposite(e))) return Mesh::null_halfedge();
    if (mesh.degree(from) <= 3 || mesh.degree(c) <= 3) return Mesh::null_halfedge();
    // The faces (from, c, x) and (c, from, y) become (x, from, y) and (y, c, x).
    const Vertex x = mesh.target(mesh.next(e));
    const Vertex y = mesh.target(mesh.next(mesh.opposite(e)));
    if (x == y || CGAL::halfedge(x, y, mesh).second) return Mesh::null_halfedge();
    const auto pf = Meshes::approximate(mesh.point(from));
    const auto pc = Meshes::approximate(mesh.point(c));
    const auto px = Meshes::approximate(mesh.point(x));
    const auto py = Meshes::approximate(mesh.point(y));
    const auto a = normalOf(pf, pc, px);
    const auto b = normalOf(pc, pf, py);
    const std::array<double, 3> pair{a[0] + b[0], a[1] + b[1], a[2] + b[2]};
    for (const auto& n : {normalOf(px, pf, py), normalOf(py, pc, px)}) {
      if (!(n[0] * pair[0] + n[1] * pair[1] + n[2] * pair[2] > 0.0)) return Mesh::null_halfedge();
    }
    volume += std::abs(sixVolume(mesh, from, c, x, y)) / 6.0;
    return e;
  }

  // An edge shorter than the step whose ends share a corner beyond its two faces cannot be collapsed:
  // the surface would pinch there into two faces lying on each other (rounding brought together two
  // corners of a sliver wedge). Flipping the edges from the removed end to those corners first leaves
  // an edge that collapses; where the flips or the collapse are not sound, the flips are undone.
  static Halfedge collapseAfterFlips(Mesh& mesh, Halfedge h, double step, Sweep& sweep) {
    for (const Halfedge d : {h, mesh.opposite(h)}) {
      const std::vector<Vertex> shared = sharedNeighbours(mesh, d);
      if (shared.empty() || shared.size() > kMostFlips) continue;
      std::vector<Halfedge> flipped;
      double volume = 0.0;
      for (Vertex c : shared) {
        const Halfedge e = flippableEdge(mesh, mesh.source(d), c, volume);
        if (e == Mesh::null_halfedge()) break;
        CGAL::Euler::flip_edge(e, mesh);
        flipped.push_back(e);
      }
      Sweep after{sweep.swept + volume, sweep.allowed};
      if (flipped.size() == shared.size() && bestCollapse(mesh, {d}, step, after) == d) {
        sweep.swept += volume;
        return collapse(mesh, d, sweep);
      }
      // A flipped edge flipped again joins the corners it joined before.
      for (auto e = flipped.rbegin(); e != flipped.rend(); ++e) CGAL::Euler::flip_edge(*e, mesh);
    }
    return Mesh::null_halfedge();
  }

  // A tube narrower than the step between two parts of the surface cannot always stay in doubles.
  // Mending collapses it into a loop of three edges shorter than the step that bounds no face (so
  // nothing wider than the step is ever cut), and where rounding has put two corners of that loop
  // at one place, no collapse can take them together (the loop's third corner blocks it) and no
  // flip can clear the way (each edge to flip has no length). The surface is then cut along the
  // loop and each side closed by a face on the loop, which mending collapses to a point; copies
  // left at one place are parted as any copies are. A loop whose corners rounding kept apart stays:
  // a sliver tube, but one that doubles hold. The cut moves no vertex, and the two closing faces lie
  // back to back: no volume changes. A neck that parts the solid leaves one shell more than the
  // exact surface, of the same genus; a handle thinner than the step loses its loop and lowers the
  // genus by one. The corners of both sides join `moved`; false where no loop was cut.
  static bool cutNecks(Mesh& mesh, std::vector<Vertex>& moved, double step) {
    bool cut = false;
    for (const std::vector<Vertex>& group : Meshes::coincidentVertices(mesh)) {
      for (Vertex a : group) {
        // Each cut takes the edges of the far side from `a`, so the cuts through it end.
        while (cutNeckAt(mesh, a, moved, step)) cut = true;
      }
    }
    return cut;
  }

  // Cuts one loop through `a` as cutNecks describes; false where there is none.
  static bool cutNeckAt(Mesh& mesh, Vertex a, std::vector<Vertex>& moved, double step) {
    for (Halfedge h : CGAL::halfedges_around_source(a, mesh)) {
      const Vertex b = mesh.target(h);
      if (!(distance(mesh, h) <= step)) continue;
      for (Vertex c : sharedNeighbours(mesh, h)) {
        if (!(distanceBetween(mesh, b, c) <= step && distanceBetween(mesh, c, a) <= step)) continue;
        const bool collapsed =
            mesh.point(a) == mesh.point(b) || mesh.point(b) == mesh.point(c) || mesh.point(c) == mesh.point(a);
        if (collapsed &&
            cutAlong(mesh, {h, CGAL::halfedge(b, c, mesh).first, CGAL::halfedge(c, a, mesh).first}, moved)) {
          return true;
        }
      }
    }
    return false;
  }

  // The halfedges into `v` on the side of the loop away from its faces, from the loop's halfedge
  // `in` (into v) round to the one before the loop's halfedge `out` (out of v); empty where the fan
  // does not reach `out` within v's degree.
  static std::vector<Halfedge> farSideOf(const Mesh& mesh, Halfedge in, Halfedge out) {
    std::vector<Halfedge> arc{in};
    const std::size_t most = mesh.degree(mesh.target(in));
    while (mesh.next(arc.back()) != out) {
      if (arc.size() >= most) return {};
      arc.push_back(mesh.opposite(mesh.next(arc.back())));
    }
    return arc;
  }

  // Cuts the surface along the loop of halfedges a→b, b→c, c→a and closes each side with a face:
  // the loop's own halfedges keep their faces (the near side, with a, b and c), the far side gets
  // new copies of the three vertices and new edges along the loop. The corners and their copies
  // join `moved`. False, with nothing changed, where the loop has a face on it or its far side is
  // not a fan at each corner.
  static bool cutAlong(Mesh& mesh, const std::array<Halfedge, 3>& loop, std::vector<Vertex>& moved) {
    std::array<Halfedge, 3> back{};
    for (std::size_t i = 0; i < 3; ++i) {
      back[i] = mesh.opposite(loop[i]);
      if (mesh.is_border(loop[i]) || mesh.is_border(back[i])) return false;
    }
    std::array<std::vector<Halfedge>, 3> far;
    for (std::size_t i = 0; i < 3; ++i) {
      const std::size_t before = (i + 2) % 3;
      if (mesh.next(loop[before]) == loop[i] || mesh.next(back[i]) == back[before]) return false;
      far[i] = farSideOf(mesh, back[i], back[before]);
      if (far[i].empty()) return false;
    }
    std::array<Vertex, 3> corners{};
    std::array<Vertex, 3> copies{};
    for (std::size_t i = 0; i < 3; ++i) corners[i] = mesh.source(loop[i]);
    for (std::size_t i = 0; i < 3; ++i) {
      // A copy of the point: adding a vertex may move the points' storage.
      const auto place = mesh.point(corners[i]);
      copies[i] = mesh.add_vertex(place);
      for (Halfedge g : far[i]) mesh.set_target(g, copies[i]);
    }
    // Each halfedge of the loop's far side gives its place in its face to a new one, and joins
    // the face closing the near side.
    std::array<Halfedge, 3> fresh{};
    for (std::size_t i = 0; i < 3; ++i) {
      const Halfedge old = back[i];
      fresh[i] = mesh.add_edge(copies[(i + 1) % 3], copies[i]);
      const Face f = mesh.face(old);
      mesh.set_next(mesh.prev(old), fresh[i]);
      mesh.set_next(fresh[i], mesh.next(old));
      mesh.set_face(fresh[i], f);
      mesh.set_halfedge(f, fresh[i]);
    }
    const Face nearCap = mesh.add_face();
    const Face farCap = mesh.add_face();
    for (std::size_t i = 0; i < 3; ++i) {
      const std::size_t before = (i + 2) % 3;
      mesh.set_target(back[i], corners[i]);
      mesh.set_next(back[i], back[before]);
      mesh.set_face(back[i], nearCap);
      const Halfedge across = mesh.opposite(fresh[i]);
      mesh.set_next(across, mesh.opposite(fresh[(i + 1) % 3]));
      mesh.set_face(across, farCap);
      mesh.set_halfedge(corners[i], loop[before]);
      mesh.set_halfedge(copies[i], fresh[i]);
    }
    mesh.set_halfedge(nearCap, back[0]);
    mesh.set_halfedge(farCap, mesh.opposite(fresh[0]));
    moved.insert(moved.end(), corners.begin(), corners.end());
    moved.insert(moved.end(), copies.begin(), copies.end());
    return true;
  }

  // h is the longest side of a face whose third corner lies within a step of it: flipping h
  // splits the face beyond h at that corner.
  static Halfedge flip(Mesh& mesh, Halfedge h, double step, Sweep& sweep) {
    const Halfedge across = mesh.opposite(h);
    if (mesh.is_border(across)) return Mesh::null_halfedge();
    const Vertex low = mesh.target(mesh.next(h));
    const Vertex far = mesh.target(mesh.next(across));
    if (low == far || CGAL::halfedge(low, far, mesh).second) return Mesh::null_halfedge();
    // The flip must leave two sound faces, or it only trades one low face for another.
    const bool sound = isSound(mesh, low, mesh.source(h), far, step) && isSound(mesh, low, far, mesh.target(h), step);
    if (!sound && !(distanceBetween(mesh, low, far) <= step)) return Mesh::null_halfedge();
    const double volume = std::abs(sixVolume(mesh, mesh.source(h), mesh.target(h), low, far)) / 6.0;
    CGAL::Euler::flip_edge(h, mesh);
    if (sound) {
      sweep.swept += volume;
      return h;
    }
    // The far corner lies within a step of the low one: the two are one point that rounding set
    // apart on either side of h, each the third corner of a face of h with no area. The flip joins
    // them by an edge shorter than the step, which goes at once; where it cannot, the flip is undone
    // (flipped again, h joins the corners it joined before) and the low corner is mended otherwise.
    const Sweep after{sweep.swept + volume, sweep.allowed};
    const Halfedge join = bestCollapse(mesh, {h, mesh.opposite(h)}, step, after);
    if (join == Mesh::null_halfedge()) {
      CGAL::Euler::flip_edge(h, mesh);
      return Mesh::null_halfedge();
    }
    sweep.swept += volume;
    return collapse(mesh, join, sweep);
  }
};

}  // namespace zelto::meshlib
