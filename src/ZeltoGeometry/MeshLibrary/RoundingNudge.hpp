#pragma once

// Parting of sheets that rounding pushed across each other. A vertex that lay within a rounding
// step of an edge or a face of another sheet of the surface (where two parts of a solid nearly
// touch) may round to the other side of it: its fan then crosses faces it has no part in, while
// every face stays wider than a step, so RoundingRepair finds nothing to mend. Such a vertex is
// moved by a few units in the last place, along the normals of the faces it crosses or of its own
// fan, to the first nearby double at which its fan crosses nothing: tried from one unit of the step
// up to the step itself, a bounded number of places per vertex. Where no place clears the fan (its
// crossings share corners with it, and only those corners moving too part them), the nearest place
// that leaves it fewer crossings is kept for the next corner to finish. The volume the moved fans
// sweep stays under 1e-10 of the solid's. The faces around every vertex that moved are checked against
// every face they reach, joined to them or not: the far sheet's corners need not have moved.
// Sheets that rounding brought together (vertices at one place that no edge joins) are parted
// first, each copy into its own solid, by the same few units in the last place.
//
// Included only by the translation units that run corefinement; the kernel's predicates must be
// exact.

#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/iterator.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/SurfaceMeshes.hpp"
#include "ZeltoGeometry/MeshLibrary/TouchingBoxes.hpp"

namespace zelto::meshlib {

template <class Mesh>
class RoundingNudge {
 public:
  using Vertex = typename Mesh::Vertex_index;
  using Face = typename Mesh::Face_index;
  using Meshes = SurfaceMeshes<Mesh>;
  using Crossing = std::pair<Face, Face>;

  // Parts the faces around `moved` that cross each other or any face they reach, where moving one
  // of their corners by at most `step` does so. The vertices it moves join `moved`. False when some
  // crossing remains.
  static bool run(Mesh& mesh, std::vector<Vertex>& moved, double step) {
    double swept = 0.0;
    const double allowed = 1e-10 * std::abs(Meshes::volumeOf(mesh));
    // Each nudge looks for the faces its fan can reach over the whole mesh: their boxes are made
    // once, where the first crossing is found, and those of a fan again when its vertex moves.
    std::vector<Box> boxes;
    std::vector<Crossing> crossings;
    std::vector<Vertex> nudged;
    // Each round moves at least one vertex or gives up; a moved vertex may uncover a crossing of
    // its neighbour's fan, which the next round parts.
    for (int round = 0; round < kRounds; ++round) {
      if (round > 0 && noneLeft(mesh, crossings, nudged)) return true;
      crossings = crossingsNear(mesh, moved);
      if (crossings.empty()) return true;
      if (boxes.empty()) {
        boxes.resize(mesh.number_of_faces() + mesh.number_of_removed_faces());
        for (Face f : mesh.faces()) boxes[f.idx()] = boxOf(mesh, f);
      }
      // Every crossing found must be parted by the end, and each round moves a vertex by a step
      // at most: one that the rounds left cannot part ends the attempt at once.
      const double reach = (kRounds - round) * step;
      for (const Crossing& c : crossings) {
        if (isBeyondReach(mesh, c, reach, step)) return false;
      }
      const std::vector<Vertex> suspects = suspectsOf(mesh, crossings, moved);
      if (suspects.size() > kMostSuspects) return false;
      nudged.clear();
      for (Vertex v : suspects) {
        if (nudge(mesh, v, crossings, step, swept, allowed, boxes)) {
          moved.push_back(v);
          nudged.push_back(v);
        }
      }
      if (nudged.empty()) return false;
    }
    return noneLeft(mesh, crossings, nudged);
  }

  // Parts vertices that rounding brought to one place, no edge joining them: the exact surface came
  // within a unit in the last place of itself there (two sheets nearly touching at a point or along
  // a short segment) without touching. The copies move together, each along its fan's normal into
  // its own solid or, for hollows meeting inside one solid, out of it, by one distance from a unit
  // of the step up to the step; where no such place parts them and a group's fans face one way
  // (copies side by side on one sheet, which their normals move together), each copy of it moves
  // within the sheet into its own fan instead. Of the places that part every group, keep every face wider than the
  // step on its side and sweep under 1e-10 of the solid's volume, the one whose fans cross fewest
  // faces is taken, nearest first: what crossings remain are the mending's and the nudge's to part,
  // or to refuse. The copies join `moved`. False, with the copies where they were, when a group
  // holds no rounded vertex (a contact the exact surface has) or no place parts them.
  static bool partCoincident(Mesh& mesh, std::vector<Vertex>& moved, double step) {
    const std::vector<std::vector<Vertex>> groups = unjoinedGroups(mesh);
    if (groups.empty()) return true;
    std::vector<Vertex> rounded = moved;
    std::sort(rounded.begin(), rounded.end());
    std::vector<Vertex> copies;
    for (const std::vector<Vertex>& group : groups) {
      if (std::none_of(group.begin(), group.end(),
                       [&rounded](Vertex v) { return std::binary_search(rounded.begin(), rounded.end(), v); })) {
        return false;
      }
      copies.insert(copies.end(), group.begin(), group.end());
    }
    if (copies.size() > kMostSuspects) return false;
    std::vector<std::array<double, 3>> origins;
    std::vector<std::array<double, 3>> inwards;
    std::vector<Face> fans;
    std::vector<std::array<double, 3>> before;
    for (Vertex v : copies) {
      if (mesh.halfedge(v) == Mesh::null_halfedge()) return false;
      std::array<double, 3> sum{0.0, 0.0, 0.0};
      for (Face f : CGAL::faces_around_target(mesh.halfedge(v), mesh)) {
        if (f == Mesh::null_face()) continue;
        const auto n = normalOf(mesh, f);
        for (int i = 0; i < 3; ++i) sum[i] -= n[i];
        fans.push_back(f);
        before.push_back(n);
      }
      const double length = std::sqrt(dot(sum, sum));
      if (!(length > 0.0) || !std::isfinite(length)) return false;
      inwards.push_back({sum[0] / length, sum[1] / length, sum[2] / length});
      origins.push_back(at(mesh, v));
    }
    const double allowed = 1e-10 * std::abs(Meshes::volumeOf(mesh));
    const Parting parting{copies, origins, fans, before, step, allowed};
    double best = bestDistance(mesh, parting, inwards);
    // Copies whose fans face one way lie side by side on one sheet, and moved along their normals
    // they stay together: they are parted within the sheet instead, each into its own fan.
    if (best == 0.0 && turnSideways(mesh, groups, copies, inwards)) best = bestDistance(mesh, parting, inwards);
    if (best == 0.0) return false;
    moved.insert(moved.end(), copies.begin(), copies.end());
    return true;
  }

  // The pairs of crossing faces of which one lies around `moved` (in a vertex's fan or next to
  // it). The other may be anywhere: a vertex rounded across a sheet whose corners did not move.
  // Pairs of two faces away from `moved` were there before, and are not tested. A face around
  // `moved` without area is paired with itself, as self_intersections reports it.
  static std::vector<Crossing> crossingsNear(const Mesh& mesh, const std::vector<Vertex>& moved) {
    const std::vector<Face> near = facesNear(mesh, moved);
    std::vector<Crossing> crossings;
    if (near.empty()) return crossings;
    std::vector<char> isNear(mesh.number_of_faces() + mesh.number_of_removed_faces(), 0);
    FaceBoxes nearBoxes;
    MeshBox region;
    for (Face f : near) {
      isNear[f.idx()] = 1;
      if (!hasArea(mesh, f)) {
        crossings.emplace_back(f, f);
        continue;
      }
      nearBoxes.add(faceBoxOf(mesh, f), f);
      region.add(nearBoxes.boxes.back());
    }
    FaceBoxes otherBoxes;
    for (Face f : mesh.faces()) {
      if (isNear[f.idx()] != 0) continue;
      const MeshBox box = faceBoxOf(mesh, f);
      if (box.touches(region) && hasArea(mesh, f)) otherBoxes.add(box, f);
    }
    forEachCrossing(mesh, nearBoxes, otherBoxes, [&crossings](Face f, Face g) {
      crossings.emplace_back(f, g);
      return true;
    });
    return crossings;
  }

  // Whether nothing around the moved vertices crosses now that `nudged` moved, where `crossings`
  // were all the crossings around them before: a pair with neither face in a nudged vertex's fan
  // crosses as it did, and any other has a face near a nudged vertex. True only where
  // crossingsNear would find none.
  static bool noneLeft(const Mesh& mesh, const std::vector<Crossing>& crossings, const std::vector<Vertex>& nudged) {
    std::vector<Face> changed;
    for (Vertex v : nudged) {
      for (Face f : CGAL::faces_around_target(mesh.halfedge(v), mesh)) {
        if (f != Mesh::null_face()) changed.push_back(f);
      }
    }
    std::sort(changed.begin(), changed.end());
    const auto hasChanged = [&changed](Face f) { return std::binary_search(changed.begin(), changed.end(), f); };
    const bool anyKept = std::any_of(crossings.begin(), crossings.end(),
                                     [&](const Crossing& c) { return !hasChanged(c.first) && !hasChanged(c.second); });
    return !anyKept && crossingsNear(mesh, nudged).empty();
  }

  // The fans of the given vertices and the faces next to them.
  static std::vector<Face> facesNear(const Mesh& mesh, const std::vector<Vertex>& vertices) {
    std::vector<char> taken(mesh.number_of_faces() + mesh.number_of_removed_faces(), 0);
    std::vector<Face> faces;
    const auto take = [&](Face f) {
      if (f == Mesh::null_face() || taken[f.idx()] != 0) return;
      taken[f.idx()] = 1;
      faces.push_back(f);
    };
    for (Vertex v : vertices) {
      if (mesh.is_removed(v) || mesh.halfedge(v) == Mesh::null_halfedge()) continue;
      for (Face f : CGAL::faces_around_target(mesh.halfedge(v), mesh)) take(f);
    }
    const std::size_t fans = faces.size();
    for (std::size_t i = 0; i < fans; ++i) {
      for (auto h : CGAL::halfedges_around_face(mesh.halfedge(faces[i]), mesh)) take(mesh.face(mesh.opposite(h)));
    }
    return faces;
  }

 private:
  static constexpr int kRounds = 4;
  // Below this sine of their angle, a face's sides or two sides are too near parallel for the
  // distances between them to be computed well in doubles.
  static constexpr double kLeastSine = 0x1p-6;
  // Unit directions whose product is above this are one direction, up to rounding.
  static constexpr double kAgreeing = 1.0 - 0x1p-40;
  static constexpr std::size_t kMostSuspects = 64;
  // Up to this many faces, every pair of boxes is compared: a grid would cost more to build.
  static constexpr std::size_t kFewFaces = 32;
  // Places are tried at the step times 2^-6, 2^-5, ..., 1.
  static constexpr int kScales = 7;
  // The crossings counted for a fan with a face turned over or without area: more than any count.
  static constexpr std::size_t kUnsound = std::numeric_limits<std::size_t>::max();

  using Box = std::array<double, 6>;

  static std::array<double, 3> at(const Mesh& mesh, Vertex v) { return Meshes::approximate(mesh.point(v)); }

  static std::array<Vertex, 3> cornersOf(const Mesh& mesh, Face f) {
    const auto h = mesh.halfedge(f);
    return {mesh.source(h), mesh.target(h), mesh.target(mesh.next(h))};
  }

  static bool hasCorner(const std::array<Vertex, 3>& corners, Vertex v) {
    return std::find(corners.begin(), corners.end(), v) != corners.end();
  }

  // The corners of crossing faces that the other face does not share, those that rounding moved
  // first (they are the likeliest to have passed the other sheet), each once.
  static std::vector<Vertex> suspectsOf(const Mesh& mesh, const std::vector<Crossing>& crossings,
                                        const std::vector<Vertex>& moved) {
    std::vector<Vertex> sorted = moved;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::pair<bool, Vertex>> ranked;
    for (const Crossing& c : crossings) {
      const auto a = cornersOf(mesh, c.first);
      const auto b = cornersOf(mesh, c.second);
      for (Vertex v : a) {
        if (!hasCorner(b, v)) ranked.emplace_back(!std::binary_search(sorted.begin(), sorted.end(), v), v);
      }
      for (Vertex v : b) {
        if (!hasCorner(a, v)) ranked.emplace_back(!std::binary_search(sorted.begin(), sorted.end(), v), v);
      }
    }
    std::sort(ranked.begin(), ranked.end());
    ranked.erase(std::unique(ranked.begin(), ranked.end()), ranked.end());
    std::vector<Vertex> suspects;
    suspects.reserve(ranked.size());
    for (const auto& r : ranked) suspects.push_back(r.second);
    return suspects;
  }

  static std::array<double, 3> normalOf(const Mesh& mesh, Face f) {
    const auto c = cornersOf(mesh, f);
    const auto p = at(mesh, c[0]);
    const auto q = at(mesh, c[1]);
    const auto r = at(mesh, c[2]);
    const std::array<double, 3> u{q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const std::array<double, 3> w{r[0] - p[0], r[1] - p[1], r[2] - p[2]};
    return {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  }

  static double dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  }

  // Unit directions to try: the normals of the faces v's fan crosses, then of the fan itself.
  static std::vector<std::array<double, 3>> directionsFor(const Mesh& mesh, Vertex v, const std::vector<Face>& fan,
                                                          const std::vector<Crossing>& crossings) {
    std::vector<std::array<double, 3>> directions;
    const auto add = [&directions](std::array<double, 3> n) {
      const double length = std::sqrt(dot(n, n));
      if (!(length > 0.0) || !std::isfinite(length)) return;
      for (double& c : n) c /= length;
      for (const auto& d : directions) {
        if (std::abs(dot(d, n)) > 1.0 - 1e-12) return;
      }
      directions.push_back(n);
    };
    const auto inFan = [&fan](Face f) { return std::find(fan.begin(), fan.end(), f) != fan.end(); };
    for (const Crossing& c : crossings) {
      if (inFan(c.first) && !hasCorner(cornersOf(mesh, c.second), v)) add(normalOf(mesh, c.second));
      if (inFan(c.second) && !hasCorner(cornersOf(mesh, c.first), v)) add(normalOf(mesh, c.first));
    }
    std::array<double, 3> sum{0.0, 0.0, 0.0};
    for (Face f : fan) {
      const auto n = normalOf(mesh, f);
      for (int i = 0; i < 3; ++i) sum[i] += n[i];
    }
    add(sum);
    return directions;
  }

  // A box holding the face: for exact points, one holding each corner's interval.
  static MeshBox faceBoxOf(const Mesh& mesh, Face f) {
    const auto c = cornersOf(mesh, f);
    const CGAL::Bbox_3 b = mesh.point(c[0]).bbox() + mesh.point(c[1]).bbox() + mesh.point(c[2]).bbox();
    return MeshBox{{b.xmin(), b.ymin(), b.zmin()}, {b.xmax(), b.ymax(), b.zmax()}};
  }

  static Box boxOf(const Mesh& mesh, Face f) {
    Box box{HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (Vertex c : cornersOf(mesh, f)) {
      const auto p = at(mesh, c);
      for (int i = 0; i < 3; ++i) {
        box[i] = std::min(box[i], p[i]);
        box[i + 3] = std::max(box[i + 3], p[i]);
      }
    }
    return box;
  }

  // The faces that v's fan can reach when v moves by up to `reach`, the fan first; `boxes` holds
  // each face's box (see boxOf) by its index.
  static std::vector<Face> reachOf(const Mesh& mesh, const std::vector<Face>& fan, double reach,
                                   const std::vector<Box>& boxes) {
    Box box{HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (Face f : fan) {
      const Box& b = boxes[f.idx()];
      for (int i = 0; i < 3; ++i) {
        box[i] = std::min(box[i], b[i] - reach);
        box[i + 3] = std::max(box[i + 3], b[i + 3] + reach);
      }
    }
    std::vector<Face> faces = fan;
    for (Face f : mesh.faces()) {
      if (std::find(fan.begin(), fan.end(), f) != fan.end()) continue;
      const Box& b = boxes[f.idx()];
      if (b[0] <= box[3] && b[3] >= box[0] && b[1] <= box[4] && b[4] >= box[1] && b[2] <= box[5] && b[5] >= box[2]) {
        faces.push_back(f);
      }
    }
    return faces;
  }

  // The groups of vertices at one place that no edge joins; where an edge joins two, mending
  // collapses it.
  static std::vector<std::vector<Vertex>> unjoinedGroups(const Mesh& mesh) {
    std::vector<std::vector<Vertex>> groups = Meshes::coincidentVertices(mesh);
    const auto joined = [&mesh](const std::vector<Vertex>& group) {
      for (std::size_t i = 0; i < group.size(); ++i) {
        for (std::size_t j = i + 1; j < group.size(); ++j) {
          if (CGAL::halfedge(group[i], group[j], mesh).second) return true;
        }
      }
      return false;
    };
    groups.erase(std::remove_if(groups.begin(), groups.end(), joined), groups.end());
    return groups;
  }

  // Moves each copy from its origin by `distance` along its direction; the volume the fans swept.
  static double placeCopies(Mesh& mesh, const std::vector<Vertex>& copies,
                            const std::vector<std::array<double, 3>>& origins,
                            const std::vector<std::array<double, 3>>& directions, double distance) {
    double swept = 0.0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
      const auto& o = origins[i];
      const auto& d = directions[i];
      mesh.point(copies[i]) =
          typename Mesh::Point(o[0] + distance * d[0], o[1] + distance * d[1], o[2] + distance * d[2]);
      swept += sweptBy(mesh, copies[i], o);
    }
    return swept;
  }

  // Whether every face that was wider than the step across (its normal `before`, twice its area
  // long) keeps its side and some area; thinner faces are the mending's.
  static bool widerFacesKeepTheirSide(const Mesh& mesh, const std::vector<Face>& faces,
                                      const std::vector<std::array<double, 3>>& before, double step) {
    for (std::size_t i = 0; i < faces.size(); ++i) {
      if (!(std::sqrt(dot(before[i], before[i])) > step * longestSideOf(mesh, faces[i]))) continue;
      if (!(dot(normalOf(mesh, faces[i]), before[i]) > 0.0)) return false;
      if (CGAL::Polygon_mesh_processing::is_degenerate_triangle_face(faces[i], mesh)) return false;
    }
    return true;
  }

  static double longestSideOf(const Mesh& mesh, Face f) {
    const auto c = cornersOf(mesh, f);
    double longest = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
      const auto p = at(mesh, c[i]);
      const auto q = at(mesh, c[(i + 1) % 3]);
      longest = std::max(longest, std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]));
    }
    return longest;
  }

  struct FaceBoxes {
    std::vector<MeshBox> boxes;
    std::vector<Face> faces;

    void add(const MeshBox& box, Face f) {
      boxes.push_back(box);
      faces.push_back(f);
    }
  };

  // The boxes of the faces of `reach` beyond v's fan (which comes first) that have area: they stay
  // where they are wherever v goes, and self_intersections passes over faces without area.
  static FaceBoxes boxesBeyondFan(const Mesh& mesh, const std::vector<Face>& fan, const std::vector<Face>& reach) {
    FaceBoxes boxes;
    for (std::size_t i = fan.size(); i < reach.size(); ++i) {
      if (hasArea(mesh, reach[i])) boxes.add(faceBoxOf(mesh, reach[i]), reach[i]);
    }
    return boxes;
  }

  // How many pairs of faces cross where v's fan is now, each with a face of the fan: v's fan
  // against itself and against the faces it can reach (`others`); none when it is sound. A fan with
  // a face turned over against `before`, or without area, counts as crossing everything. Only the
  // pairs with a face of the fan are tested: every place tried is checked, and the reach of a fan
  // of long faces holds many faces whose pairs among themselves no move of v changes. Counting
  // stops at `enough`: a place no better than the best so far need not be counted out.
  static std::size_t fanCrossings(const Mesh& mesh, const std::vector<Face>& fan,
                                  const std::vector<std::array<double, 3>>& before, const FaceBoxes& others,
                                  std::size_t enough = kUnsound) {
    FaceBoxes fanBoxes;
    for (std::size_t i = 0; i < fan.size(); ++i) {
      const auto n = normalOf(mesh, fan[i]);
      if (!(dot(n, before[i]) > 0.0)) return kUnsound;
      if (CGAL::Polygon_mesh_processing::is_degenerate_triangle_face(fan[i], mesh)) return kUnsound;
      fanBoxes.add(faceBoxOf(mesh, fan[i]), fan[i]);
    }
    std::size_t crossings = 0;
    forEachCrossing(mesh, fanBoxes, others, [&crossings, enough](Face, Face) { return ++crossings < enough; });
    return crossings;
  }

  // Calls visit(f, g) for each pair of crossing faces among `faces`, or of one of `faces` and one of
  // `others`, until it returns false; pairs of two of `others` are not tested. A fan's few faces
  // are compared with every box, the many faces around all moved vertices through a grid.
  template <class Visit>
  static void forEachCrossing(const Mesh& mesh, const FaceBoxes& faces, const FaceBoxes& others, Visit visit) {
    const auto cross = [&](Face f, Face g) { return facesCross(mesh, f, g) && !visit(f, g); };
    const std::size_t n = faces.faces.size();
    if (n <= kFewFaces) {
      for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
          if (faces.boxes[i].meets(faces.boxes[j]) && cross(faces.faces[i], faces.faces[j])) return;
        }
      }
      for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < others.faces.size(); ++j) {
          if (faces.boxes[i].meets(others.boxes[j]) && cross(faces.faces[i], others.faces[j])) return;
        }
      }
      return;
    }
    for (const auto& [i, j] : TouchingBoxes::pairs(faces.boxes, faces.boxes)) {
      if (i < j && cross(faces.faces[i], faces.faces[j])) return;
    }
    for (const auto& [i, j] : TouchingBoxes::pairs(faces.boxes, others.boxes)) {
      if (cross(faces.faces[i], others.faces[j])) return;
    }
  }

  // Whether a face spans a plane; self_intersections passes over faces that do not, as here.
  static bool hasArea(const Mesh& mesh, Face f) {
    const auto c = cornersOf(mesh, f);
    return !CGAL::collinear(mesh.point(c[0]), mesh.point(c[1]), mesh.point(c[2]));
  }

  // Whether two faces of the mesh cross other than along the edge or at the corner they share: the
  // test self_intersections makes of each pair whose boxes meet, on the same predicates.
  static bool facesCross(const Mesh& mesh, Face f, Face g) {
    using Kernel = typename CGAL::Kernel_traits<typename Mesh::Point>::Kernel;
    auto h = mesh.halfedge(f);
    const auto k = mesh.halfedge(g);
    const std::array<Vertex, 3> hv{mesh.target(h), mesh.target(mesh.next(h)), mesh.source(h)};
    const std::array<Vertex, 3> gv{mesh.target(k), mesh.target(mesh.next(k)), mesh.source(k)};
    const auto p = [&mesh](Vertex v) -> const typename Mesh::Point& { return mesh.point(v); };
    for (int i = 0; i < 3; ++i, h = mesh.next(h)) {
      const auto opposite = mesh.opposite(h);
      if (mesh.face(opposite) != g) continue;
      // Along a shared side they cross only where they lie in one plane on one side of it.
      const Vertex apex = mesh.target(mesh.next(opposite));
      return CGAL::coplanar(p(hv[i]), p(hv[(i + 1) % 3]), p(hv[(i + 2) % 3]), p(apex)) &&
             CGAL::coplanar_orientation(p(hv[(i + 2) % 3]), p(hv[i]), p(hv[(i + 1) % 3]), p(apex)) == CGAL::POSITIVE;
    }
    const typename Kernel::Triangle_3 first(p(hv[0]), p(hv[1]), p(hv[2]));
    const typename Kernel::Triangle_3 second(p(gv[0]), p(gv[1]), p(gv[2]));
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (hv[i] != gv[j]) continue;
        // At a shared corner they cross where the side opposite it in one meets the other.
        return CGAL::do_intersect(first, typename Kernel::Segment_3(p(gv[(j + 1) % 3]), p(gv[(j + 2) % 3]))) ||
               CGAL::do_intersect(second, typename Kernel::Segment_3(p(hv[(i + 1) % 3]), p(hv[(i + 2) % 3])));
      }
    }
    return CGAL::do_intersect(first, second);
  }

  // The volume v's fan sweeps moving from `from` to its present place.
  static double sweptBy(const Mesh& mesh, Vertex v, const std::array<double, 3>& from) {
    const auto to = at(mesh, v);
    double volume = 0.0;
    for (auto g : CGAL::halfedges_around_target(mesh.halfedge(v), mesh)) {
      if (mesh.is_border(g)) continue;
      const auto a = at(mesh, mesh.source(g));
      const auto b = at(mesh, mesh.target(mesh.next(g)));
      const std::array<double, 3> u{a[0] - from[0], a[1] - from[1], a[2] - from[2]};
      const std::array<double, 3> w{b[0] - from[0], b[1] - from[1], b[2] - from[2]};
      const std::array<double, 3> d{to[0] - from[0], to[1] - from[1], to[2] - from[2]};
      volume +=
          std::abs(dot(d, {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]})) / 6.0;
    }
    return volume;
  }

  // What the places of copies are judged by: the copies, where they were, their fans' faces and
  // those faces' normals before, the step and the volume the moves may sweep.
  struct Parting {
    const std::vector<Vertex>& copies;
    const std::vector<std::array<double, 3>>& origins;
    const std::vector<Face>& fans;
    const std::vector<std::array<double, 3>>& before;
    double step;
    double allowed;
  };

  // Of the distances along the directions, either way from a unit of the step up to the step, that
  // part every group, keep every face wider than the step on its side and sweep what is allowed,
  // the one whose fans cross fewest faces, nearest first; 0 where none does. The copies are left
  // at that distance.
  static double bestDistance(Mesh& mesh, const Parting& p, const std::vector<std::array<double, 3>>& directions) {
    double best = 0.0;
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (const double sense : {1.0, -1.0}) {
      for (int k = kScales - 1; k >= 0 && fewest > 0; --k) {
        const double distance = sense * std::ldexp(p.step, -k);
        const double swept = placeCopies(mesh, p.copies, p.origins, directions, distance);
        if (!(swept <= p.allowed) || !widerFacesKeepTheirSide(mesh, p.fans, p.before, p.step) ||
            !unjoinedGroups(mesh).empty()) {
          continue;
        }
        const std::size_t crossings = crossingsNear(mesh, p.copies).size();
        if (crossings < fewest) {
          fewest = crossings;
          best = distance;
        }
      }
    }
    placeCopies(mesh, p.copies, p.origins, directions, best);
    return best;
  }

  // For each group whose copies' directions agree, each copy's direction becomes the way into its
  // own fan within the sheet: towards the mean of its neighbours, square to the direction it had.
  // Whether any group turned.
  static bool turnSideways(const Mesh& mesh, const std::vector<std::vector<Vertex>>& groups,
                           const std::vector<Vertex>& copies, std::vector<std::array<double, 3>>& directions) {
    bool turned = false;
    std::size_t first = 0;
    for (const std::vector<Vertex>& group : groups) {
      const std::size_t end = first + group.size();
      bool agree = true;
      for (std::size_t i = first + 1; i < end; ++i) agree = agree && dot(directions[i], directions[first]) > kAgreeing;
      for (std::size_t i = first; agree && i < end; ++i) {
        const auto sideways = intoFan(mesh, copies[i], directions[i]);
        if (!sideways) continue;
        directions[i] = *sideways;
        turned = true;
      }
      first = end;
    }
    return turned;
  }

  // The unit direction from v towards the mean of its neighbours, square to `normal`; none where
  // that vanishes.
  static std::optional<std::array<double, 3>> intoFan(const Mesh& mesh, Vertex v, const std::array<double, 3>& normal) {
    const auto o = at(mesh, v);
    std::array<double, 3> d{0.0, 0.0, 0.0};
    for (Vertex u : CGAL::vertices_around_target(mesh.halfedge(v), mesh)) {
      const auto q = at(mesh, u);
      for (int i = 0; i < 3; ++i) d[i] += q[i] - o[i];
    }
    const double along = dot(d, normal);
    for (int i = 0; i < 3; ++i) d[i] -= along * normal[i];
    const double length = std::sqrt(dot(d, d));
    if (!(length > 0.0) || !std::isfinite(length)) return std::nullopt;
    return std::array<double, 3>{d[0] / length, d[1] / length, d[2] / length};
  }

  // Whether moving every vertex by at most `reach` cannot part two crossing faces that share no
  // corner. Faces that cross stop crossing only through a moment where they touch: a corner of one
  // on the other, or a side of one on a side of the other. Every point of them moves by `reach` at
  // most, so that corner lay within twice `reach` of the other face, or those sides within twice
  // `reach` of each other. Where a lower bound of every such distance is larger, with a margin of
  // `step` for its rounding, the faces cross whatever the nudge does: they cross by far more than
  // rounding moved them, as where a contact was pulled apart the wrong way.
  static bool isBeyondReach(const Mesh& mesh, const Crossing& c, double reach, double step) {
    const auto f = cornersOf(mesh, c.first);
    const auto g = cornersOf(mesh, c.second);
    for (Vertex v : f) {
      if (hasCorner(g, v)) return false;
    }
    const double least = 2.0 * reach + 2.0 * step;
    Triangle p{};
    Triangle q{};
    for (std::size_t i = 0; i < 3; ++i) {
      p[i] = at(mesh, f[i]);
      q[i] = at(mesh, g[i]);
    }
    for (const auto& [face, other] : {std::pair{&p, &q}, std::pair{&q, &p}}) {
      for (const auto& corner : *other) {
        if (!(distanceBelow(*face, corner) > least)) return false;
      }
    }
    for (std::size_t i = 0; i < 3; ++i) {
      for (std::size_t j = 0; j < 3; ++j) {
        if (!(distanceBelow(p[i], p[(i + 1) % 3], q[j], q[(j + 1) % 3]) > least)) return false;
      }
    }
    return true;
  }

  using Triangle = std::array<std::array<double, 3>, 3>;

  static std::array<double, 3> minus(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  }

  static std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  }

  // A lower bound of the distance from `point` to the triangle t: the triangle lies in its plane
  // and on the inner side of the planes through its sides square to it, so the point is at least
  // as far from it as from any of those. Zero for a triangle too thin for its planes to be computed
  // well.
  static double distanceBelow(const Triangle& t, const std::array<double, 3>& point) {
    const auto n = cross(minus(t[1], t[0]), minus(t[2], t[0]));
    const double length = std::sqrt(dot(n, n));
    double longest = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
      const auto side = minus(t[(i + 1) % 3], t[i]);
      longest = std::max(longest, dot(side, side));
    }
    if (!(length > kLeastSine * longest)) return 0.0;
    double bound = std::abs(dot(n, minus(point, t[0]))) / length;
    for (std::size_t i = 0; i < 3; ++i) {
      // Points outward from side i within the triangle's plane.
      const auto out = cross(minus(t[(i + 1) % 3], t[i]), n);
      bound = std::max(bound, dot(out, minus(point, t[i])) / std::sqrt(dot(out, out)));
    }
    return bound;
  }

  // A lower bound of the distance between the sides a b and c d: the distance between their lines,
  // where they are far enough from parallel for it to be computed well; and the distance of the
  // farther end of c d from the line a b, less what the distance to that line can change along
  // c d, which the sine of their angle bounds.
  static double distanceBelow(const std::array<double, 3>& a, const std::array<double, 3>& b,
                              const std::array<double, 3>& c, const std::array<double, 3>& d) {
    const auto u = minus(b, a);
    const auto w = minus(d, c);
    const auto n = cross(u, w);
    const double uu = dot(u, u);
    if (!(uu > 0.0)) return 0.0;
    const double length = std::sqrt(dot(n, n));
    double bound = 0.0;
    if (length > kLeastSine * std::sqrt(uu * dot(w, w))) bound = std::abs(dot(n, minus(c, a))) / length;
    const auto fromLine = [&](const std::array<double, 3>& p) {
      const auto m = cross(u, minus(p, a));
      return std::sqrt(dot(m, m) / uu);
    };
    return std::max(bound, std::max(fromLine(c), fromLine(d)) - length / std::sqrt(uu));
  }

  // Moves v to the first nearby place where its fan crosses nothing or, where there is none, to the
  // nearest place where it crosses fewest faces, fewer than where it is. The two sheets of a wedge
  // thinner than the step, which mending joined at its far end, share corners there and are
  // triangulated each its own way: they cross by units in the last place, and no one corner moved
  // alone parts every crossing of its fan. Each move that leaves fewer crossings is kept, and the
  // next corner, or the next round, parts the rest; the caller checks that none remains. False,
  // with v where it was, when its fan crosses nothing already or no place within the step and the
  // volume allowed leaves fewer crossings. The boxes of v's fan in `boxes` follow v.
  static bool nudge(Mesh& mesh, Vertex v, const std::vector<Crossing>& crossings, double step, double& swept,
                    double allowed, std::vector<Box>& boxes) {
    if (mesh.is_removed(v) || mesh.halfedge(v) == Mesh::null_halfedge()) return false;
    std::vector<Face> fan;
    for (Face f : CGAL::faces_around_target(mesh.halfedge(v), mesh)) {
      if (f != Mesh::null_face()) fan.push_back(f);
    }
    std::vector<std::array<double, 3>> before;
    before.reserve(fan.size());
    for (Face f : fan) before.push_back(normalOf(mesh, f));
    const FaceBoxes others = boxesBeyondFan(mesh, fan, reachOf(mesh, fan, 2.0 * step, boxes));
    const auto moved = [&] {
      for (Face f : fan) boxes[f.idx()] = boxOf(mesh, f);
      return true;
    };
    std::size_t fewest = fanCrossings(mesh, fan, before, others);
    if (fewest == 0) return false;
    const auto origin = mesh.point(v);
    const auto from = at(mesh, v);
    const auto directions = directionsFor(mesh, v, fan, crossings);
    std::optional<std::pair<typename Mesh::Point, double>> best;
    for (int k = kScales - 1; k >= 0; --k) {
      const double distance = std::ldexp(step, -k);
      for (const auto& d : directions) {
        for (const double sign : {1.0, -1.0}) {
          const std::array<double, 3> to{from[0] + sign * distance * d[0], from[1] + sign * distance * d[1],
                                         from[2] + sign * distance * d[2]};
          if (to == from) continue;
          mesh.point(v) = typename Mesh::Point(to[0], to[1], to[2]);
          const double volume = sweptBy(mesh, v, from);
          if (!(swept + volume <= allowed)) continue;
          const std::size_t count = fanCrossings(mesh, fan, before, others, fewest);
          if (count == 0) {
            swept += volume;
            return moved();
          }
          if (count < fewest) {
            fewest = count;
            best.emplace(mesh.point(v), volume);
          }
        }
      }
    }
    if (!best) {
      mesh.point(v) = origin;
      return false;
    }
    mesh.point(v) = best->first;
    swept += best->second;
    return moved();
  }
};

}  // namespace zelto::meshlib
