#include "ZeltoGeometry/MeshLibrary/NeedleCollapse.hpp"

#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace zelto::meshlib {

namespace {

using NeedlePoint = std::array<double, 3>;
using NeedleFace = std::array<std::uint32_t, 3>;
constexpr std::uint32_t kNeedleNone = 0xFFFFFFFFu;
// Each round handles needles whose neighbourhoods do not overlap; a few rounds take the rest.
constexpr int kNeedleRounds = 8;
// Share of the mesh's volume that all changes together may move, unless the caller says.
constexpr double kNeedleVolumeShare = 1e-6;

NeedlePoint needleDifference(const NeedlePoint& a, const NeedlePoint& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
NeedlePoint needleCross(const NeedlePoint& a, const NeedlePoint& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double needleDot(const NeedlePoint& a, const NeedlePoint& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double needleLength(const NeedlePoint& a) { return std::sqrt(needleDot(a, a)); }

class NeedleRemoval {
 public:
  // `guarded`: each change is kept only where the faces it changed meet no other face wrongly
  // (see LocalCrossingCheck), so that no change makes the surface cross or touch itself.
  NeedleRemoval(TriangleMesh& mesh, double volumeShare, bool guarded)
      : mesh_(mesh), alive_(mesh.triangles.size(), 1), guarded_(guarded) {
    double volume = 0;
    for (const NeedleFace& t : mesh_.triangles) volume += signedVolume(t);
    budget_ = std::abs(volume) * volumeShare;
    bounds_ = MeshBox::of(mesh_);
  }

  // The vertices of every face changed, as numbered after `run`.
  std::vector<std::uint32_t> changedVertices() const {
    std::vector<std::uint32_t> list;
    for (std::uint32_t v = 0; v < changed_.size(); ++v) {
      if (changed_[v] != 0 && renumbered_[v] != kDroppedVertex) list.push_back(renumbered_[v]);
    }
    return list;
  }

  // `flatWithin` >= 0: then also every vertex that lies within that distance of the planes of all
  // the faces it would turn into goes onto a neighbour, after the needles.
  std::size_t run(double flatWithin = -1) {
    changed_.assign(mesh_.vertices.size(), 0);
    std::size_t changes = 0;
    for (int round = 0; round < kNeedleRounds; ++round) {
      const std::size_t made = runRound();
      changes += made;
      if (made == 0) break;
    }
    if (flatWithin >= 0) {
      for (int round = 0; round < kNeedleRounds; ++round) {
        const std::size_t made = runFlatRound(flatWithin);
        changes += made;
        if (made == 0) break;
      }
    }
    if (changes > 0) compact();
    return changes;
  }

 private:
  const NeedlePoint& point(std::uint32_t v) const { return mesh_.vertices[v]; }

  NeedlePoint normal(const NeedleFace& t) const {
    return needleCross(needleDifference(point(t[1]), point(t[0])), needleDifference(point(t[2]), point(t[0])));
  }

  // The face's share of the mesh's volume: its cone to the origin.
  double signedVolume(const NeedleFace& t) const {
    return needleDot(point(t[0]), needleCross(point(t[1]), point(t[2]))) / 6;
  }

  // The corner of `t` opposite its longest side, or 3 when the face is no needle.
  int needleCorner(const NeedleFace& t) const {
    int longest = 0;
    double length = -1;
    for (int k = 0; k < 3; ++k) {
      const double side = needleLength(needleDifference(point(t[(k + 2) % 3]), point(t[(k + 1) % 3])));
      if (side > length) {
        length = side;
        longest = k;
      }
    }
    return needleLength(normal(t)) < NeedleCollapse::lowestHeight * length ? longest : 3;
  }

  // One round: the needles in the order of their corners' positions (the same surface comes out
  // whatever the order of its faces), each changed where nothing around it changed this round.
  std::size_t runRound() {
    std::vector<std::pair<std::array<NeedlePoint, 3>, std::uint32_t>> needles;
    for (std::uint32_t f = 0; f < mesh_.triangles.size(); ++f) {
      if (alive_[f] == 0 || needleCorner(mesh_.triangles[f]) == 3) continue;
      std::array<NeedlePoint, 3> corners{};
      for (int k = 0; k < 3; ++k) corners[k] = point(mesh_.triangles[f][k]);
      std::sort(corners.begin(), corners.end());
      needles.emplace_back(corners, f);
    }
    if (needles.empty()) return 0;
    std::sort(needles.begin(), needles.end());
    index();

    touched_.assign(mesh_.vertices.size(), 0);
    std::size_t made = 0;
    for (const auto& [corners, f] : needles) {
      if (alive_[f] == 0) continue;
      const NeedleFace t = mesh_.triangles[f];
      if (touched_[t[0]] != 0 || touched_[t[1]] != 0 || touched_[t[2]] != 0) continue;
      const int k = needleCorner(t);
      if (k == 3) continue;
      const std::uint32_t v = t[k];
      const std::uint32_t a = t[(k + 1) % 3];
      const std::uint32_t b = t[(k + 2) % 3];
      const double toA = needleLength(needleDifference(point(v), point(a)));
      const double toB = needleLength(needleDifference(point(v), point(b)));
      const std::uint32_t near = toA <= toB ? a : b;
      const std::uint32_t far = toA <= toB ? b : a;
      // A short side goes first; where it cannot, the flip may still split the face beyond. Where
      // that face turns away (the needle lies across a crease), one side of the needle goes after
      // all: the budget bounds what that moves.
      const bool shortSide = std::min(toA, toB) < NeedleCollapse::lowestHeight;
      const bool changed = (shortSide && collapse(v, near)) || flip(f, k) || collapse(v, near) || collapse(near, v) ||
                           collapse(v, far) || collapse(far, v);
      if (changed) ++made;
    }
    return made;
  }

  // One round over the vertices that carry no shape within `flatWithin`, in the order of their
  // positions, each onto its nearest neighbour where that moves nothing more.
  std::size_t runFlatRound(double flatWithin) {
    index();
    std::vector<NeedlePoint> normals(mesh_.triangles.size());
    for (std::uint32_t f = 0; f < mesh_.triangles.size(); ++f) {
      if (alive_[f] == 0) continue;
      const NeedlePoint n = normal(mesh_.triangles[f]);
      const double length = needleLength(n);
      if (length > 0) normals[f] = {n[0] / length, n[1] / length, n[2] / length};
    }
    std::vector<std::pair<NeedlePoint, std::uint32_t>> order;
    for (std::uint32_t v = 0; v < mesh_.vertices.size(); ++v) {
      if (starts_[v + 1] > starts_[v] && onTwoPlanesAtMost(v, normals)) order.emplace_back(point(v), v);
    }
    if (order.empty()) return 0;
    std::sort(order.begin(), order.end());

    touched_.assign(mesh_.vertices.size(), 0);
    std::size_t made = 0;
    std::vector<std::pair<double, std::uint32_t>> neighbours;
    for (const auto& [at, v] : order) {
      if (touched_[v] != 0) continue;
      neighbours.clear();
      for (const std::uint32_t f : facesAround(v)) {
        for (const std::uint32_t w : mesh_.triangles[f]) {
          if (w != v) neighbours.emplace_back(needleLength(needleDifference(point(w), at)), w);
        }
      }
      std::sort(neighbours.begin(), neighbours.end());
      neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
      for (const auto& [distance, u] : neighbours) {
        if (touched_[u] == 0 && collapse(v, u, flatWithin)) {
          ++made;
          break;
        }
      }
    }
    return made;
  }

  // Whether the faces around v face at most two ways, roughly: a vertex with more cannot lie in the
  // planes of the faces it would turn into, and most vertices are ruled out here at little cost.
  bool onTwoPlanesAtMost(std::uint32_t v, const std::vector<NeedlePoint>& normals) const {
    constexpr double alike = 1 - 1e-8;
    const NeedlePoint* first = nullptr;
    const NeedlePoint* second = nullptr;
    for (const std::uint32_t f : facesAround(v)) {
      const NeedlePoint& n = normals[f];
      if (first == nullptr || needleDot(n, *first) >= alike) {
        if (first == nullptr) first = &n;
      } else if (second == nullptr) {
        second = &n;
      } else if (needleDot(n, *second) < alike) {
        return false;
      }
    }
    return true;
  }

  // The faces around each vertex as they stand, grouped by vertex (a counting sort).
  void index() {
    starts_.assign(mesh_.vertices.size() + 1, 0);
    for (std::uint32_t f = 0; f < mesh_.triangles.size(); ++f) {
      if (alive_[f] == 0) continue;
      for (const std::uint32_t v : mesh_.triangles[f]) ++starts_[v + 1];
    }
    for (std::size_t v = 0; v + 1 < starts_.size(); ++v) starts_[v + 1] += starts_[v];
    around_.resize(starts_.back());
    std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (std::uint32_t f = 0; f < mesh_.triangles.size(); ++f) {
      if (alive_[f] == 0) continue;
      for (const std::uint32_t v : mesh_.triangles[f]) around_[next[v]++] = f;
    }
  }

  struct FacesAround {
    const std::uint32_t* first;
    const std::uint32_t* last;
    const std::uint32_t* begin() const { return first; }
    const std::uint32_t* end() const { return last; }
  };
  FacesAround facesAround(std::uint32_t v) const {
    return {around_.data() + starts_[v], around_.data() + starts_[v + 1]};
  }

  // The live face with the directed side from → to, among the faces around `from` at the round's
  // start.
  std::uint32_t faceOf(std::uint32_t from, std::uint32_t to) const {
    for (const std::uint32_t f : facesAround(from)) {
      if (alive_[f] == 0) continue;
      const NeedleFace& t = mesh_.triangles[f];
      for (int k = 0; k < 3; ++k) {
        if (t[k] == from && t[(k + 1) % 3] == to) return f;
      }
    }
    return kNeedleNone;
  }

  bool live(std::uint32_t f, std::uint32_t v) const {
    const NeedleFace& t = mesh_.triangles[f];
    return alive_[f] != 0 && (t[0] == v || t[1] == v || t[2] == v);
  }

  // Whether moving v onto u leaves the mesh's bounds where they are: a vertex on a bound moves only
  // along it, so that a part's measures do not change.
  bool keepsBounds(std::uint32_t v, std::uint32_t u) const {
    for (int k = 0; k < 3; ++k) {
      const bool onBound = point(v)[k] == bounds_.min[k] || point(v)[k] == bounds_.max[k];
      if (onBound && point(u)[k] != point(v)[k]) return false;
    }
    return true;
  }

  // Whether v lies within `flatWithin` of the plane of every face around it turned onto u: a look
  // before the work of a collapse, which most vertices fail.
  bool staysFlat(std::uint32_t v, std::uint32_t u, double flatWithin) const {
    for (const std::uint32_t f : facesAround(v)) {
      const NeedleFace& t = mesh_.triangles[f];
      if (t[0] == u || t[1] == u || t[2] == u) continue;
      NeedleFace changed = t;
      for (std::uint32_t& w : changed) w = w == v ? u : w;
      if (!(distanceToPlane(point(v), changed) <= flatWithin)) return false;
    }
    return true;
  }

  double distanceToPlane(const NeedlePoint& p, const NeedleFace& t) const {
    const NeedlePoint n = normal(t);
    return std::abs(needleDot(n, needleDifference(p, point(t[0])))) / needleLength(n);
  }

  // Whether `changed` keeps the facing of `before`, with an area that is not lost.
  bool keepsFacing(const NeedleFace& before, const NeedleFace& changed) const {
    const NeedlePoint n = normal(changed);
    return needleDot(n, normal(before)) > 0 && needleDot(n, n) > 0;
  }

  bool withinBudget(double moved) {
    if (!(std::abs(moved) <= budget_ - spent_)) return false;
    spent_ += std::abs(moved);
    return true;
  }

  // ---- The faces filed by the cells of a grid that their boxes meet, for the guard ----
  MeshBox boxOf(std::uint32_t f) const {
    MeshBox box;
    for (const std::uint32_t v : mesh_.triangles[f]) box.add(point(v));
    return box;
  }

  // Every live face by the cells of a grid its box meets, the cells twice the median face's size:
  // most faces meet few cells, and the few larger ones are looked at apart. Filed once per run, at
  // the first change checked (most runs make none); the faces a change turns are filed again where
  // they then lie, and the faces a change kills are skipped.
  void fileFaces() {
    std::vector<double> sizes;
    MeshBox all;
    for (std::uint32_t f = 0; f < mesh_.triangles.size(); ++f) {
      if (alive_[f] == 0) continue;
      const MeshBox box = boxOf(f);
      all.add(box);
      sizes.push_back(std::max({box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2]}));
    }
    stamps_.assign(mesh_.triangles.size(), 0);
    groupStarts_.assign(2, 0);
    if (sizes.empty()) return;
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
    const double extent = std::max({all.max[0] - all.min[0], all.max[1] - all.min[1], all.max[2] - all.min[2]});
    cell_ = std::max(2 * sizes[sizes.size() / 2], extent * 1e-4);
    if (!(cell_ > 0) || !std::isfinite(cell_)) cell_ = 1.0;
    origin_ = all.min;
    for (std::uint32_t f = 0; f < mesh_.triangles.size(); ++f) {
      if (alive_[f] == 0) continue;
      const MeshBox box = boxOf(f);
      if (cellCount(cellsOf(box)) > kManyCells) {
        bigFaces_.push_back(f);
        continue;
      }
      forEachCell(box, [&](std::uint64_t key) { filed_.emplace_back(key, f); });
    }
    // Grouped by a hash of the cell (a counting sort): a look-up scans one group.
    std::size_t groups = 1;
    while (groups < filed_.size()) groups *= 2;
    groupStarts_.assign(groups + 1, 0);
    for (const auto& entry : filed_) ++groupStarts_[groupOf(entry.first) + 1];
    for (std::size_t g = 0; g < groups; ++g) groupStarts_[g + 1] += groupStarts_[g];
    std::vector<std::pair<std::uint64_t, std::uint32_t>> grouped(filed_.size());
    std::vector<std::uint32_t> next(groupStarts_.begin(), groupStarts_.end() - 1);
    for (const auto& entry : filed_) grouped[next[groupOf(entry.first)]++] = entry;
    filed_ = std::move(grouped);
  }

  // The cells a box meets, as x, y, z ranges; none past a bound that keeps the keys apart.
  std::array<std::array<std::int64_t, 2>, 3> cellsOf(const MeshBox& box) const {
    std::array<std::array<std::int64_t, 2>, 3> range{};
    for (int k = 0; k < 3; ++k) {
      const auto at = [&](double x) {
        return static_cast<std::int64_t>(std::clamp(std::floor((x - origin_[k]) / cell_), -1.0, 2e5));
      };
      range[k] = {at(box.min[k]), at(box.max[k])};
    }
    return range;
  }

  std::size_t groupOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (groupStarts_.size() - 2);
  }

  static std::uint64_t cellKey(std::int64_t x, std::int64_t y, std::int64_t z) {
    const auto part = [](std::int64_t i) { return static_cast<std::uint64_t>(i + 1) & 0x3FFFFu; };
    return (part(x) << 40) | (part(y) << 20) | part(z);
  }

  static constexpr std::int64_t kManyCells = 64;

  static std::int64_t cellCount(const std::array<std::array<std::int64_t, 2>, 3>& range) {
    std::int64_t count = 1;
    for (const auto& r : range) count *= r[1] - r[0] + 1;
    return count;
  }

  template <typename Visit>
  void forEachCell(const MeshBox& box, Visit visit) const {
    const auto range = cellsOf(box);
    for (std::int64_t x = range[0][0]; x <= range[0][1]; ++x) {
      for (std::int64_t y = range[1][0]; y <= range[1][1]; ++y) {
        for (std::int64_t z = range[2][0]; z <= range[2][1]; ++z) visit(cellKey(x, y, z));
      }
    }
  }

  void file(std::uint32_t f) {
    if (isFiled_) refiled_.emplace_back(f, boxOf(f));
  }

  // Whether the changed faces meet no face near them wrongly.
  bool soundAround(const std::vector<std::uint32_t>& changed) {
    if (!isFiled_) {
      isFiled_ = true;
      fileFaces();
    }
    MeshBox region;
    for (const std::uint32_t f : changed) region.add(boxOf(f));
    ++stamp_;
    std::vector<std::uint32_t> others;
    const auto take = [&](std::uint32_t g) {
      if (alive_[g] == 0 || stamps_[g] == stamp_) return;
      stamps_[g] = stamp_;
      if (boxOf(g).meets(region)) others.push_back(g);
    };
    const std::int64_t cells = cellCount(cellsOf(region));
    if (cells > 0 && static_cast<std::uint64_t>(cells) * 16 > mesh_.triangles.size()) {
      // A look-up per cell would cost more than a look at every face.
      for (std::uint32_t g = 0; g < mesh_.triangles.size(); ++g) take(g);
    } else {
      forEachCell(region, [&](std::uint64_t key) {
        const std::size_t group = groupOf(key);
        for (std::uint32_t i = groupStarts_[group]; i < groupStarts_[group + 1]; ++i) {
          if (filed_[i].first == key) take(filed_[i].second);
        }
      });
      for (const std::uint32_t g : bigFaces_) take(g);
      for (const auto& [g, box] : refiled_) {
        if (box.meets(region)) take(g);
      }
    }
    return LocalCrossingCheck::isSoundAmong(mesh_, changed, others);
  }

  void touch(std::uint32_t f) {
    for (const std::uint32_t w : mesh_.triangles[f]) touched_[w] = 1;
  }

  bool soundAroundChanged(const std::vector<std::pair<std::uint32_t, NeedleFace>>& changed) {
    std::vector<std::uint32_t> faces;
    for (const auto& [f, t] : changed) {
      faces.push_back(f);
      file(f);
    }
    return soundAround(faces);
  }

  void markChanged(const NeedleFace& t) {
    for (const std::uint32_t w : t) changed_[w] = 1;
  }

  // Moves v onto its neighbour u: the two faces along v u go, v's others turn to u.
  // `flatWithin` >= 0: only where v lies within that distance of every turned face's plane.
  bool collapse(std::uint32_t v, std::uint32_t u, double flatWithin = -1) {
    if (flatWithin >= 0 && !staysFlat(v, u, flatWithin)) return false;
    if (guarded_ && !keepsBounds(v, u)) return false;
    const std::uint32_t left = faceOf(v, u);
    const std::uint32_t right = faceOf(u, v);
    if (left == kNeedleNone || right == kNeedleNone || left == right) return false;
    const auto apex = [this](std::uint32_t f, std::uint32_t x, std::uint32_t y) {
      for (const std::uint32_t w : mesh_.triangles[f]) {
        if (w != x && w != y) return w;
      }
      return kNeedleNone;
    };
    const std::uint32_t leftApex = apex(left, v, u);
    const std::uint32_t rightApex = apex(right, v, u);
    if (leftApex == rightApex) return false;
    // The only common neighbours of v and u are the apexes of the two faces along v u.
    std::vector<std::uint32_t> aroundU;
    for (const std::uint32_t f : facesAround(u)) {
      if (!live(f, u)) return false;
      for (const std::uint32_t w : mesh_.triangles[f]) aroundU.push_back(w);
    }
    std::sort(aroundU.begin(), aroundU.end());
    double moved = 0;
    std::vector<std::pair<std::uint32_t, NeedleFace>> turned;
    for (const std::uint32_t f : facesAround(v)) {
      if (!live(f, v)) return false;
      const NeedleFace& t = mesh_.triangles[f];
      moved -= signedVolume(t);
      if (f == left || f == right) continue;
      for (const std::uint32_t w : t) {
        if (w != v && w != leftApex && w != rightApex && std::binary_search(aroundU.begin(), aroundU.end(), w)) {
          return false;
        }
      }
      NeedleFace changed = t;
      for (std::uint32_t& w : changed) w = w == v ? u : w;
      if (!keepsFacing(t, changed)) return false;
      if (flatWithin >= 0 && !(distanceToPlane(point(v), changed) <= flatWithin)) return false;
      moved += signedVolume(changed);
      turned.emplace_back(f, changed);
    }
    if (!(std::abs(moved) <= budget_ - spent_)) return false;
    std::vector<std::pair<std::uint32_t, NeedleFace>> before;
    for (const auto& [f, changed] : turned) before.emplace_back(f, mesh_.triangles[f]);
    alive_[left] = 0;
    alive_[right] = 0;
    for (const auto& [f, changed] : turned) mesh_.triangles[f] = changed;
    if (guarded_ && !soundAroundChanged(turned)) {
      alive_[left] = 1;
      alive_[right] = 1;
      for (const auto& [f, old] : before) mesh_.triangles[f] = old;
      return false;
    }
    withinBudget(moved);
    for (const auto& [f, old] : before) {
      for (const std::uint32_t w : old) touched_[w] = 1;
    }
    for (const std::uint32_t f : {left, right}) touch(f);
    for (const std::uint32_t f : facesAround(u)) touch(f);
    for (const auto& [f, changed] : turned) markChanged(changed);
    return true;
  }

  // Flips the long side of the needle f, opposite its corner k, with the face beyond it.
  bool flip(std::uint32_t f, int k) {
    const NeedleFace t = mesh_.triangles[f];
    const std::uint32_t v = t[k];
    const std::uint32_t a = t[(k + 1) % 3];
    const std::uint32_t b = t[(k + 2) % 3];
    const std::uint32_t g = faceOf(b, a);
    if (g == kNeedleNone || g == f) return false;
    const NeedleFace beyond = mesh_.triangles[g];
    std::uint32_t d = kNeedleNone;
    for (const std::uint32_t w : beyond) {
      if (w != a && w != b) d = w;
    }
    if (d == kNeedleNone || d == v || faceOf(v, d) != kNeedleNone || faceOf(d, v) != kNeedleNone) return false;
    // a b v and b a d become a d v and d b v: v splits the face beyond into two.
    const NeedleFace first = {a, d, v};
    const NeedleFace second = {d, b, v};
    // A flip that leaves a needle would only move it, and the next round would move it back.
    if (needleCorner(first) != 3 || needleCorner(second) != 3) return false;
    if (!keepsFacing(beyond, first) || !keepsFacing(beyond, second)) return false;
    const double moved = signedVolume(first) + signedVolume(second) - signedVolume(t) - signedVolume(beyond);
    if (!(std::abs(moved) <= budget_ - spent_)) return false;
    touch(f);
    touch(g);
    mesh_.triangles[f] = first;
    mesh_.triangles[g] = second;
    if (guarded_ && !soundAroundChanged({{f, first}, {g, second}})) {
      mesh_.triangles[f] = t;
      mesh_.triangles[g] = beyond;
      return false;
    }
    withinBudget(moved);
    markChanged(first);
    markChanged(second);
    return true;
  }

  void compact() {
    std::size_t kept = 0;
    for (std::size_t f = 0; f < mesh_.triangles.size(); ++f) {
      if (alive_[f] != 0) mesh_.triangles[kept++] = mesh_.triangles[f];
    }
    mesh_.triangles.resize(kept);
    renumbered_ = dropUnusedVertices(mesh_);
  }

  TriangleMesh& mesh_;
  std::vector<char> alive_;
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> around_;
  std::vector<char> touched_;
  std::vector<char> changed_;
  std::vector<std::uint32_t> renumbered_;
  bool guarded_ = false;
  // Filing costs a pass over the mesh: made for a round when its first change is checked.
  bool isFiled_ = false;
  double cell_ = 1.0;
  NeedlePoint origin_{};
  std::vector<std::pair<std::uint64_t, std::uint32_t>> filed_;  // (cell, face), grouped by cell
  std::vector<std::uint32_t> groupStarts_;
  std::vector<std::uint32_t> bigFaces_;
  std::vector<std::pair<std::uint32_t, MeshBox>> refiled_;  // faces turned since, where they lie
  MeshBox bounds_;
  std::vector<std::uint32_t> stamps_;
  std::uint32_t stamp_ = 0;
  double budget_ = 0;
  double spent_ = 0;
};

bool needleIsWellFormed(const TriangleMesh& mesh) {
  if (mesh.vertices.size() >= kNeedleNone) return false;
  const std::size_t count = mesh.vertices.size();
  return std::all_of(mesh.triangles.begin(), mesh.triangles.end(), [count](const NeedleFace& t) {
    return t[0] < count && t[1] < count && t[2] < count && t[0] != t[1] && t[1] != t[2] && t[0] != t[2];
  });
}

}  // namespace

bool NeedleCollapse::hasNeedle(const TriangleMesh& mesh) {
  if (!needleIsWellFormed(mesh)) return false;
  return std::any_of(mesh.triangles.begin(), mesh.triangles.end(), [&mesh](const NeedleFace& t) {
    const NeedlePoint& a = mesh.vertices[t[0]];
    const NeedlePoint& b = mesh.vertices[t[1]];
    const NeedlePoint& c = mesh.vertices[t[2]];
    const double longest = std::max({needleLength(needleDifference(b, a)), needleLength(needleDifference(c, b)),
                                     needleLength(needleDifference(a, c))});
    return needleLength(needleCross(needleDifference(b, a), needleDifference(c, a))) < lowestHeight * longest;
  });
}

std::size_t NeedleCollapse::run(TriangleMesh& mesh) {
  if (mesh.triangles.empty() || !needleIsWellFormed(mesh)) return 0;
  return NeedleRemoval(mesh, kNeedleVolumeShare, false).run();
}

std::size_t NeedleCollapse::run(TriangleMesh& mesh, double volumeShare, std::vector<std::uint32_t>& changed,
                                double flatWithin) {
  changed.clear();
  if (mesh.triangles.empty() || !needleIsWellFormed(mesh)) return 0;
  NeedleRemoval removal(mesh, volumeShare, true);
  const std::size_t made = removal.run(flatWithin);
  if (made > 0) changed = removal.changedVertices();
  return made;
}

}  // namespace zelto::meshlib
