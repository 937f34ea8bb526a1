#include "ZeltoGeometry/MeshLibrary/FlatVertexRemoval.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshChanges.hpp"
#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {

namespace {

using FlatPoint = std::array<double, 3>;
constexpr std::uint32_t kFlatNone = std::numeric_limits<std::uint32_t>::max();
// Products of three coordinate differences stay far from overflow below this.
constexpr double kFlatLargestCoordinate = 1e100;
// Two normals are clearly apart when the square of their cross product exceeds this share of the
// product of their sides' squared lengths (an angle of about 1e-6 between well-shaped faces, where
// rounding reaches about 1e-15), and that bound is a normal number far from underflow.
constexpr double kFlatClearlyApart = 1e-12;
constexpr double kFlatLeastBound = 1e-250;
// A face that a collapse onto a near neighbour turns stays within a degree of its facing (the cosine
// of one degree): needles around such a vertex turn far more than that when it moves, and would fold
// over their neighbours.
constexpr double kFlatNearTurn = 0.99985;

FlatPoint flatDifference(const FlatPoint& a, const FlatPoint& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
FlatPoint flatCross(const FlatPoint& a, const FlatPoint& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double flatDot(const FlatPoint& a, const FlatPoint& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool flatCoplanar(const FlatPoint& a, const FlatPoint& b, const FlatPoint& c, const FlatPoint& d) {
  return PerturbedPredicates::orient(a, b, c, d) == 0;
}

// Within a tolerance, three points are on one line, or four on one plane, where the last lies off
// the line or plane of the others by less than its share of the last's distance from the first, as
// computed in doubles: points that rounding put a hair off. Never where the bound overflows.
bool flatNearlyCollinear(const FlatPoint& a, const FlatPoint& b, const FlatPoint& c, double tolerance) {
  const FlatPoint u = flatDifference(b, a);
  const FlatPoint w = flatDifference(c, a);
  const FlatPoint n = flatCross(u, w);
  const double bound = tolerance * tolerance * flatDot(u, u) * flatDot(w, w);
  return bound < HUGE_VAL && flatDot(n, n) <= bound;
}

bool flatNearlyCoplanar(const FlatPoint& a, const FlatPoint& b, const FlatPoint& c, const FlatPoint& d,
                        double tolerance) {
  const FlatPoint u = flatDifference(b, a);
  const FlatPoint w = flatDifference(c, a);
  const FlatPoint x = flatDifference(d, a);
  const FlatPoint n = flatCross(u, w);
  // d lies |volume| / |n| off the plane: within the tolerance's share of its distance from a.
  const double volume = flatDot(n, x);
  const double bound = tolerance * tolerance * flatDot(n, n) * flatDot(x, x);
  return bound < HUGE_VAL && volume * volume <= bound;
}

// For p, q, r, s in one plane, p, q, r not on one line: positive when s lies on the side of the
// line p q that r lies on, negative on the other side, zero on the line. Seen along an axis the
// triangle p q r does not stand edge-on to, the plane keeps its turn; the axis it faces most is
// tried first, so that points a rounding error off one plane are seen where that error cannot
// decide.
int flatSideInPlane(const FlatPoint& p, const FlatPoint& q, const FlatPoint& r, const FlatPoint& s) {
  const FlatPoint n = flatCross(flatDifference(q, p), flatDifference(r, p));
  int facing = 0;
  for (int axis = 1; axis < 3; ++axis) {
    if (std::abs(n[axis]) > std::abs(n[facing])) facing = axis;
  }
  for (int k = 0; k < 3; ++k) {
    const int axis = (facing + k) % 3;
    const int turn = PerturbedPredicates::crossComponent(p, q, p, r, axis);
    if (turn != 0) return turn * PerturbedPredicates::crossComponent(p, q, p, s, axis);
  }
  return 0;
}

// Whether p lies strictly between u and w, all three on one line.
bool flatStrictlyBetween(const FlatPoint& u, const FlatPoint& p, const FlatPoint& w) {
  for (int axis = 0; axis < 3; ++axis) {
    if (u[axis] < w[axis]) return u[axis] < p[axis] && p[axis] < w[axis];
    if (w[axis] < u[axis]) return w[axis] < p[axis] && p[axis] < u[axis];
  }
  return false;
}

class FlatVertexCollapses {
 public:
  // `nearSide`, where not zero: a vertex may also go onto a neighbour nearer than that, where all
  // such collapses together move no more than `volumeShare` of the mesh's volume.
  FlatVertexCollapses(TriangleMesh& mesh, double tolerance, double nearSide = 0, double volumeShare = 0,
                      const std::vector<FlatPoint>* spared = nullptr)
      : mesh_(mesh),
        tolerance_(tolerance),
        nearSide_(nearSide),
        volumeShare_(volumeShare),
        spared_(spared),
        alive_(mesh.triangles.size(), 1),
        extra_(mesh.vertices.size()),
        wentOnto_(mesh.vertices.size(), kFlatNone),
        mark_(mesh.vertices.size(), 0) {
    // The faces around each vertex, as offsets into one array; faces a collapse moves onto a vertex
    // go to its extra list.
    start_ = cornerStarts(mesh);
    around_.resize(start_.back());
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
      for (const std::uint32_t v : mesh.triangles[f]) around_[fill[v]++] = f;
    }
  }

  // `candidates`: the vertices that may go, all of them when not given.
  std::size_t run(const std::vector<std::uint32_t>* candidates = nullptr) {
    // Vertices go in the order of their positions, and onto the first neighbour by position: the
    // same surface comes out whatever the order of its vertices, as results reached by different
    // batches of the same operations must.
    const auto after = [this](std::uint32_t a, std::uint32_t b) { return before(b, a); };
    // A candidate is looked at in full when it comes up in the queue, once; those whose faces lie
    // clearly in three planes, most vertices of a curved surface, never start in it. A vertex with
    // no spoke to collapse along stays so until its faces change, and is then queued again below.
    std::vector<std::uint32_t> queue;
    std::vector<char> queued(mesh_.vertices.size(), 0);
    const auto consider = [&](std::uint32_t v) {
      if (v < queued.size() && queued[v] == 0 && (!inThreePlanes(v) || hasNearNeighbour(v))) {
        queue.push_back(v);
        queued[v] = 1;
      }
    };
    if (candidates != nullptr) {
      for (const std::uint32_t v : *candidates) consider(v);
    } else {
      for (std::uint32_t v = 0; v < mesh_.vertices.size(); ++v) consider(v);
    }
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, decltype(after)> pending(after, std::move(queue));
    std::size_t removed = 0;
    while (!pending.empty()) {
      const std::uint32_t v = pending.top();
      pending.pop();
      queued[v] = 0;
      const std::uint32_t kept = removeIfFlat(v);
      if (kept == kFlatNone) continue;
      ++removed;
      if (tolerated_) movedOnto_.push_back(kept);
      // Only the vertices whose faces changed may have become removable: the one that stayed and
      // the other neighbours of the one that went. Elsewhere a neighbour of the vertex that stayed
      // has the same faces, and more common neighbours only forbid more collapses.
      reshaped_.insert(reshaped_.end(), spokes_.begin(), spokes_.end());
      for (const std::uint32_t u : spokes_) {
        if (queued[u] == 0) {
          queued[u] = 1;
          pending.push(u);
        }
      }
    }
    if (removed > 0) compact();
    return removed;
  }

  // How many collapses only the tolerance allowed, and of those how many went onto a near
  // neighbour.
  std::size_t tolerated() const { return movedOnto_.size(); }
  std::size_t near() const { return near_; }
  // The volume the collapses added to the mesh's (negative where they took some away).
  double volumeAdded() const { return volumeAdded_; }

  // The given vertices and those that collapses within the tolerance were made onto, as numbered
  // after `run`; a vertex that went stands for the one it went onto, which now holds its faces.
  void follow(std::vector<std::uint32_t>& vertices) const {
    vertices.insert(vertices.end(), movedOnto_.begin(), movedOnto_.end());
    renumber(vertices);
  }

  // The given vertices and those whose faces the collapses changed, as `follow` gives them.
  void followReshaped(std::vector<std::uint32_t>& vertices) const {
    vertices.insert(vertices.end(), reshaped_.begin(), reshaped_.end());
    renumber(vertices);
  }

 private:
  // The vertices as numbered after `run`, each once and in order; a vertex that went stands for the
  // one it went onto.
  void renumber(std::vector<std::uint32_t>& vertices) const {
    std::size_t stayed = 0;
    for (std::uint32_t v : vertices) {
      if (v >= renumbered_.size()) continue;
      while (renumbered_[v] == kDroppedVertex && wentOnto_[v] != kFlatNone) v = wentOnto_[v];
      if (renumbered_[v] != kDroppedVertex) vertices[stayed++] = renumbered_[v];
    }
    vertices.resize(stayed);
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
  }

  // Whether a face a b c is too thin to turn either way: exactly or within the tolerance.
  bool degenerate(const FlatPoint& a, const FlatPoint& b, const FlatPoint& c) const {
    return PerturbedPredicates::onOneLine(a, b, c) || (tolerance_ > 0 && flatNearlyCollinear(a, b, c, tolerance_));
  }
  // Exactly, or within the tolerance; `tolerated_` tells that only the tolerance made it so.
  bool collinear(const FlatPoint& a, const FlatPoint& b, const FlatPoint& c) {
    if (PerturbedPredicates::onOneLine(a, b, c)) return true;
    if (tolerance_ == 0 || !flatNearlyCollinear(a, b, c, tolerance_)) return false;
    tolerated_ = true;
    return true;
  }
  bool coplanar(const FlatPoint& a, const FlatPoint& b, const FlatPoint& c, const FlatPoint& d) {
    if (flatCoplanar(a, b, c, d)) return true;
    if (tolerance_ == 0 || !flatNearlyCoplanar(a, b, c, d, tolerance_)) return false;
    tolerated_ = true;
    return true;
  }

  const FlatPoint& point(std::uint32_t v) const { return mesh_.vertices[v]; }

  bool before(std::uint32_t a, std::uint32_t b) const { return point(a) != point(b) ? point(a) < point(b) : a < b; }

  // The live faces around v; lists are pruned of faces that went or moved on as they are read.
  void facesOf(std::uint32_t v, std::vector<std::uint32_t>& faces) {
    faces.clear();
    const auto holds = [this, v](std::uint32_t f) {
      const auto& t = mesh_.triangles[f];
      return alive_[f] != 0 && (t[0] == v || t[1] == v || t[2] == v);
    };
    for (std::uint32_t k = start_[v]; k < start_[v + 1]; ++k) {
      if (holds(around_[k])) faces.push_back(around_[k]);
    }
    std::vector<std::uint32_t>& extra = extra_[v];
    extra.erase(std::remove_if(extra.begin(), extra.end(), [&holds](std::uint32_t f) { return !holds(f); }),
                extra.end());
    faces.insert(faces.end(), extra.begin(), extra.end());
  }

  // The faces around v in order: face i runs spoke i's far end → v → spoke i + 1's far end. False
  // where they do not form one fan. Reads the faces `inThreePlanes(v)` gathered.
  bool fanOf(std::uint32_t v) {
    const std::size_t n = fanFaces_.size();
    spokes_.clear();
    fan_.clear();
    if (n == 0) return false;
    // Each face by the corner before v.
    byPrevious_.clear();
    for (const std::uint32_t f : fanFaces_) {
      const auto& t = mesh_.triangles[f];
      const int k = t[0] == v ? 0 : (t[1] == v ? 1 : 2);
      byPrevious_.push_back({t[(k + 2) % 3], f});
    }
    // Most fans are small: a look along the list beats sorting it. A face that shares its corner
    // before v with another is never found, and the walk below then fails.
    constexpr std::size_t kFlatSmallFan = 24;
    const bool small = n <= kFlatSmallFan;
    if (!small) std::sort(byPrevious_.begin(), byPrevious_.end());
    const auto faceAfter = [this, small](std::uint32_t previous) {
      if (small) {
        for (const auto& entry : byPrevious_) {
          if (entry[0] == previous) return entry[1];
        }
        return kFlatNone;
      }
      const auto at =
          std::lower_bound(byPrevious_.begin(), byPrevious_.end(), std::array<std::uint32_t, 2>{previous, 0});
      return at == byPrevious_.end() || (*at)[0] != previous ? kFlatNone : (*at)[1];
    };
    const std::uint32_t start = faceAfter(byPrevious_.front()[0]);
    std::uint32_t face = start;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& t = mesh_.triangles[face];
      const int k = t[0] == v ? 0 : (t[1] == v ? 1 : 2);
      spokes_.push_back(t[(k + 2) % 3]);
      fan_.push_back(face);
      face = faceAfter(t[(k + 1) % 3]);
      // Back at the first face early, or never: v has more than one fan.
      if (face == kFlatNone || (face == start && i + 1 < n)) return false;
    }
    // Back at the first face after n faces, none twice: one fan of all of them.
    return face == start;
  }

  const FlatPoint& spoke(std::size_t i) const { return point(spokes_[i % spokes_.size()]); }

  // Whether the `count` faces around v from face `begin` on turn one way in their common plane:
  // each pair of neighbours lies on opposite sides of the spoke between them. A fan folded onto
  // itself has no flat interior to remove a vertex from.
  bool unfolded(const FlatPoint& p, std::size_t begin, std::size_t count) const {
    for (std::size_t k = 0; k + 1 < count; ++k) {
      const FlatPoint& previous = spoke(begin + k);
      const FlatPoint& middle = spoke(begin + k + 1);
      const FlatPoint& following = spoke(begin + k + 2);
      if (degenerate(p, middle, previous) || degenerate(p, middle, following)) return false;
      if (flatSideInPlane(p, middle, previous, following) >= 0) return false;
    }
    return true;
  }

  // The spokes v may be collapsed along, into `choices`: all of them inside a flat patch, the two
  // along a straight edge between two patches, none otherwise. False where there are none.
  bool candidates(const FlatPoint& p, std::vector<std::size_t>& choices) {
    choices.clear();
    const std::size_t n = spokes_.size();
    // The plane of the first face around v that is not degenerate.
    std::size_t first = n;
    for (std::size_t i = 0; i < n; ++i) {
      if (!degenerate(spoke(i), p, spoke(i + 1))) {
        first = i;
        break;
      }
    }
    if (first == n) return false;
    const FlatPoint& a = spoke(first);
    const FlatPoint& b = spoke(first + 1);
    bool allOn = true;
    for (std::size_t i = 0; i < n && allOn; ++i) allOn = coplanar(a, p, b, spoke(i));
    if (allOn) {
      if (!unfolded(p, 0, n + 1)) return false;
      for (std::size_t i = 0; i < n; ++i) choices.push_back(i);
      return true;
    }
    // Two patches: the faces around v form two runs, each flat, meeting along two spokes whose far
    // ends lie on one straight line through v, on either side of it.
    std::vector<std::size_t>& creases = choices;
    for (std::size_t i = 0; i < n; ++i) {
      // The faces on both sides of spoke i: their third corners are spokes i - 1 and i + 1.
      if (!coplanar(p, spoke(i), spoke(i + 1), spoke(i + n - 1))) {
        creases.push_back(i);
        if (creases.size() > 2) return false;
      }
    }
    if (creases.size() != 2) return false;
    const FlatPoint& u = spoke(creases[0]);
    const FlatPoint& w = spoke(creases[1]);
    if (!collinear(u, p, w) || !flatStrictlyBetween(u, p, w)) return false;
    // Each run of faces must be flat, not only each pair of neighbours.
    for (std::size_t run = 0; run < 2; ++run) {
      const std::size_t begin = creases[run];
      const std::size_t end = creases[1 - run];
      const FlatPoint& q = spoke(begin + 1);
      for (std::size_t i = (begin + 1) % n; i != end; i = (i + 1) % n) {
        if (!coplanar(u, p, q, spoke(i)) || !coplanar(u, p, q, spoke(i + 1))) return false;
      }
      if (degenerate(u, p, q)) return false;
      if (!unfolded(p, begin, (end + n - begin) % n)) return false;
    }
    return true;
  }

  // Whether `keeps(a, b)` holds for the far corners of every face a → v → b around v that turns to
  // a → u → b when v goes onto its neighbour u (every face but the two along v u).
  template <class Keeps>
  bool everyTurnedFace(std::uint32_t u, Keeps keeps) const {
    for (std::size_t i = 0; i < spokes_.size(); ++i) {
      const std::uint32_t a = spokes_[i];
      const std::uint32_t b = spokes_[(i + 1) % spokes_.size()];
      if (a != u && b != u && !keeps(point(a), point(b))) return false;
    }
    return true;
  }

  // Every face around v that turns to u must stay on the same side of its far side a b, in the
  // same plane, and not flatten: within the tolerance too, or a face whose normal rounds to nothing
  // is left for a later cut through it to fail on.
  bool keepsEveryFace(std::uint32_t v, std::uint32_t u) {
    const FlatPoint& p = point(v);
    const FlatPoint& q = point(u);
    return everyTurnedFace(u, [&](const FlatPoint& pa, const FlatPoint& pb) {
      return !degenerate(pa, pb, p) && coplanar(pa, pb, p, q) && flatSideInPlane(pb, pa, p, q) > 0 &&
             !degenerate(pa, pb, q);
    });
  }

  // Whether collapsing spoke c keeps the surface a manifold: the only vertices next to both its
  // ends are the third corners of the two faces along it.
  bool keepsManifold(std::size_t c) {
    const std::size_t n = spokes_.size();
    const std::uint32_t u = spokes_[c];
    const std::uint32_t left = spokes_[(c + n - 1) % n];
    const std::uint32_t right = spokes_[(c + 1) % n];
    ++stamp_;
    for (const std::uint32_t s : spokes_) mark_[s] = stamp_;
    facesOf(u, faces_);
    for (const std::uint32_t f : faces_) {
      for (const std::uint32_t w : mesh_.triangles[f]) {
        if (w != u && w != left && w != right && mark_[w] == stamp_) return false;
      }
    }
    return true;
  }

  // Whether the faces around v lie in three planes or more, clearly beyond rounding (and v's live
  // faces, gathered into `fanFaces_` for `fanOf`): such a vertex
  // is on no flat patch and no straight edge between two, whatever the exact signs say, and most
  // vertices of a curved surface are told so at the cost of a few cross products. The bound is a
  // million times the cross product's own rounding error; where it is not a normal number, or a
  // face is too thin to tell, nothing is decided.
  bool inThreePlanes(std::uint32_t v) {
    facesOf(v, fanFaces_);
    std::array<FlatPoint, 3> normals{};
    std::array<double, 3> sizes{};  // squared lengths of the two sides each normal comes from
    std::size_t distinct = 0;
    for (const std::uint32_t f : fanFaces_) {
      const auto& t = mesh_.triangles[f];
      const FlatPoint u = flatDifference(point(t[1]), point(t[0]));
      const FlatPoint w = flatDifference(point(t[2]), point(t[0]));
      const FlatPoint n = flatCross(u, w);
      const double size = flatDot(u, u) * flatDot(w, w);
      bool apart = true;
      for (std::size_t i = 0; i < distinct && apart; ++i) {
        const FlatPoint c = flatCross(normals[i], n);
        const double bound = kFlatClearlyApart * sizes[i] * size;
        apart = bound > kFlatLeastBound && bound < HUGE_VAL && flatDot(c, c) > bound;
      }
      if (!apart) continue;
      normals[distinct] = n;
      sizes[distinct] = size;
      if (++distinct == 3) return true;
    }
    return false;
  }

  // Whether v has a spoke it may be collapsed along: its fan, spokes and choices are then in the
  // working lists. Faces clearly in three planes are told apart first, at the cost of a few cross
  // products.
  bool hasChoices(std::uint32_t v) {
    return !inThreePlanes(v) && fanOf(v) && spokes_.size() >= 3 && candidates(point(v), choices_);
  }

  // Whether a neighbour of v is nearer than `nearSide_`. Reads the faces `inThreePlanes(v)`
  // gathered.
  bool hasNearNeighbour(std::uint32_t v) const {
    if (nearSide_ == 0) return false;
    const double bound = nearSide_ * nearSide_;
    for (const std::uint32_t f : fanFaces_) {
      for (const std::uint32_t w : mesh_.triangles[f]) {
        if (w == v) continue;
        const FlatPoint d = flatDifference(point(w), point(v));
        if (flatDot(d, d) < bound) return true;
      }
    }
    return false;
  }

  // Whether v may go onto its near neighbour u: every face that turns stays within a degree of its
  // facing, does not flatten and stays in the axis plane it lies in, and the volume all such
  // collapses move stays within the budget (which it is then charged).
  bool keepsNearSurface(std::uint32_t v, std::uint32_t u) {
    const FlatPoint& p = point(v);
    const FlatPoint& q = point(u);
    const FlatPoint d = flatDifference(q, p);
    double moved = 0;
    const bool turnsLittle = everyTurnedFace(u, [&](const FlatPoint& pa, const FlatPoint& pb) {
      if (degenerate(pa, q, pb)) return false;
      // A face across an axis stays in its plane: later operands meet it there exactly, where the
      // Boolean core decides contacts, rather than a hair off it.
      for (int axis = 0; axis < 3; ++axis) {
        if (pa[axis] == p[axis] && pb[axis] == p[axis] && q[axis] != p[axis]) return false;
      }
      const FlatPoint ab = flatDifference(pb, pa);
      const FlatPoint was = flatCross(flatDifference(p, pa), ab);
      const FlatPoint is = flatCross(flatDifference(q, pa), ab);
      // The tetrahedron between the face before and after, seen from v.
      moved += flatDot(flatDifference(pa, p), flatCross(d, flatDifference(pb, p))) / 6;
      return flatDot(was, is) > kFlatNearTurn * std::sqrt(flatDot(was, was) * flatDot(is, is));
    });
    if (!turnsLittle || !(volumeSpent_ + std::abs(moved) <= volumeBudget())) return false;
    volumeSpent_ += std::abs(moved);
    return true;
  }

  double volumeBudget() {
    if (!volumeBudget_) {
      double volume = 0;
      for (std::size_t f = 0; f < mesh_.triangles.size(); ++f) {
        if (alive_[f] == 0) continue;
        const auto& t = mesh_.triangles[f];
        volume += flatDot(point(t[0]), flatCross(point(t[1]), point(t[2])));
      }
      volumeBudget_ = volumeShare_ * std::abs(volume) / 6;
    }
    return *volumeBudget_;
  }

  // Whether a face around v has a corner at a spared place: v may only go by exact signs.
  bool movesSpared() const {
    return spared_ != nullptr && std::any_of(spokes_.begin(), spokes_.end(), [this](std::uint32_t w) {
             return std::binary_search(spared_->begin(), spared_->end(), point(w));
           });
  }

  // Collapses v onto a neighbour where the surface stays where it is, exactly or within the
  // tolerance, or else onto a neighbour nearer than `nearSide_`; the vertex kept, or none when
  // none fits.
  std::uint32_t removeIfFlat(std::uint32_t v) {
    tolerated_ = false;
    if (hasChoices(v)) {
      std::vector<std::size_t>& choices = choices_;
      std::sort(choices.begin(), choices.end(),
                [this](std::size_t a, std::size_t b) { return before(spokes_[a], spokes_[b]); });
      for (const std::size_t c : choices) {
        if (keepsEveryFace(v, spokes_[c]) && keepsManifold(c) && !(tolerated_ && movesSpared())) return collapse(v, c);
      }
    }
    if (nearSide_ == 0 || !hasNearNeighbour(v) || !fanOf(v) || spokes_.size() < 3 || movesSpared()) {
      return kFlatNone;
    }
    // The spokes shorter than `nearSide_`.
    choices_.clear();
    for (std::size_t i = 0; i < spokes_.size(); ++i) {
      const FlatPoint d = flatDifference(spoke(i), point(v));
      if (flatDot(d, d) < nearSide_ * nearSide_) choices_.push_back(i);
    }
    std::sort(choices_.begin(), choices_.end(),
              [this](std::size_t a, std::size_t b) { return before(spokes_[a], spokes_[b]); });
    for (const std::size_t c : choices_) {
      if (keepsManifold(c) && keepsNearSurface(v, spokes_[c])) {
        tolerated_ = true;
        ++near_;
        return collapse(v, c);
      }
    }
    return kFlatNone;
  }

  // Collapses v along spoke c: the two faces along it go, the others of v turn to its far end,
  // which is returned.
  std::uint32_t collapse(std::uint32_t v, std::size_t c) {
    const std::uint32_t u = spokes_[c];
    const std::size_t n = spokes_.size();
    alive_[fan_[(c + n - 1) % n]] = 0;
    alive_[fan_[c]] = 0;
    // Seen from v, each face around it spans no volume: what the collapse adds is what the faces
    // turned to u span.
    const FlatPoint& p = point(v);
    for (std::size_t i = 0; i < n; ++i) {
      if (alive_[fan_[i]] == 0) continue;
      auto& t = mesh_.triangles[fan_[i]];
      for (std::uint32_t& corner : t) {
        if (corner == v) corner = u;
      }
      volumeAdded_ += flatDot(flatDifference(point(t[0]), p),
                              flatCross(flatDifference(point(t[1]), p), flatDifference(point(t[2]), p))) /
                      6;
      extra_[u].push_back(fan_[i]);
    }
    extra_[v].clear();
    wentOnto_[v] = u;
    return u;
  }

  void compact() {
    keepMarkedTriangles(mesh_.triangles, alive_, 1);
    renumbered_ = dropUnusedVertices(mesh_);
  }

  TriangleMesh& mesh_;
  double tolerance_;
  double nearSide_;
  double volumeShare_;
  std::optional<double> volumeBudget_;    // taken when first needed: most meshes have no near pair
  const std::vector<FlatPoint>* spared_;  // sorted places whose faces move by exact collapses only
  double volumeSpent_ = 0;
  std::size_t near_ = 0;
  double volumeAdded_ = 0;
  bool tolerated_ = false;                // the vertex being removed is flat within the tolerance only
  std::vector<std::uint32_t> movedOnto_;  // vertices onto which such vertices were collapsed
  std::vector<std::uint32_t> reshaped_;   // vertices whose faces a collapse changed
  std::vector<std::uint32_t> renumbered_;
  std::vector<char> alive_;
  std::vector<std::uint32_t> start_;
  std::vector<std::uint32_t> around_;
  std::vector<std::vector<std::uint32_t>> extra_;
  std::vector<std::uint32_t> wentOnto_;  // where a vertex that went was collapsed onto
  std::vector<std::uint32_t> mark_;
  std::uint32_t stamp_ = 0;
  // Working lists, kept from vertex to vertex.
  std::vector<std::uint32_t> faces_;
  std::vector<std::uint32_t> fanFaces_;
  std::vector<std::array<std::uint32_t, 2>> byPrevious_;
  std::vector<std::uint32_t> spokes_;  // far ends, in order around the vertex
  std::vector<std::uint32_t> fan_;     // face i between spokes i and i + 1
  std::vector<std::size_t> choices_;   // spokes to collapse along
};

bool flatIsWellFormed(const TriangleMesh& mesh) {
  if (mesh.vertices.size() >= kFlatNone) return false;
  for (const FlatPoint& p : mesh.vertices) {
    for (const double x : p) {
      if (!(std::abs(x) <= kFlatLargestCoordinate)) return false;
    }
  }
  const std::size_t count = mesh.vertices.size();
  return std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                     [count](const auto& t) { return isProperTriangle(t, count); });
}

}  // namespace

std::size_t FlatVertexRemoval::run(TriangleMesh& mesh) {
  if (mesh.triangles.empty() || !flatIsWellFormed(mesh)) return 0;
  return FlatVertexCollapses(mesh, 0).run();
}

FlatVertexRemoval::Removed FlatVertexRemoval::runWithinRounding(TriangleMesh& mesh, std::vector<std::uint32_t>& around,
                                                                const TriangleMesh* before, const Leeway& leeway,
                                                                std::optional<std::vector<std::uint32_t>>* reshaped,
                                                                const std::vector<std::uint32_t>* nearChanges) {
  if (reshaped != nullptr) reshaped->reset();
  // The core's result comes with `nearChanges`: its triangles are proper and its points in range.
  if (mesh.triangles.empty() || (nearChanges == nullptr && !flatIsWellFormed(mesh))) return {};
  const bool fromBefore = before != nullptr && (nearChanges != nullptr || flatIsWellFormed(*before));
  std::vector<std::uint32_t> candidates;
  if (nearChanges != nullptr) {
    candidates = *nearChanges;
  } else if (fromBefore) {
    candidates = MeshChanges(mesh, *before).near(mesh);
  }
  const std::array<double, 6> box = boundingBoxOf(mesh);
  const double size = std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
  const double nearSide = leeway.nearNeighbours ? nearShare * size : 0;
  FlatVertexCollapses collapses(mesh, roundingTolerance, nearSide, volumeShare,
                                leeway.spared.empty() ? nullptr : &leeway.spared);
  const std::size_t removed = collapses.run(fromBefore ? &candidates : nullptr);
  if (removed > 0) collapses.follow(around);
  if (reshaped != nullptr && fromBefore) {
    // The vertices with a face `before` lacks are among the candidates.
    if (removed > 0) collapses.followReshaped(candidates);
    *reshaped = std::move(candidates);
  }
  return {removed, collapses.tolerated(), collapses.near(), collapses.volumeAdded()};
}

FlatVertexRemoval::Removed FlatVertexRemoval::runWithinRounding(TriangleMesh& mesh, std::vector<std::uint32_t>& around,
                                                                const TriangleMesh* before) {
  return runWithinRounding(mesh, around, before, Leeway{});
}

}  // namespace zelto::meshlib
