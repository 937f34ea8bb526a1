#include "ZeltoGeometry/MeshLibrary/NeedleCollapse.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zelto::meshlib {

namespace {

using NeedlePoint = std::array<double, 3>;
using NeedleFace = std::array<std::uint32_t, 3>;
constexpr std::uint32_t kNeedleNone = 0xFFFFFFFFu;
// Each round handles needles whose neighbourhoods do not overlap; a few rounds take the rest.
constexpr int kNeedleRounds = 8;
// Share of the mesh's volume that all changes together may move.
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
  explicit NeedleRemoval(TriangleMesh& mesh) : mesh_(mesh), alive_(mesh.triangles.size(), 1) {}

  std::size_t run() {
    double volume = 0;
    for (const NeedleFace& t : mesh_.triangles) volume += signedVolume(t);
    budget_ = std::abs(volume) * kNeedleVolumeShare;
    std::size_t changes = 0;
    for (int round = 0; round < kNeedleRounds; ++round) {
      const std::size_t made = runRound();
      changes += made;
      if (made == 0) break;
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
    // Points never move here: a face keeps its needle corner until a change gives it other corners.
    const bool firstRound = needleCorners_.empty();
    if (firstRound) needleCorners_.assign(mesh_.triangles.size(), 3);
    for (std::uint32_t f = 0; f < mesh_.triangles.size(); ++f) {
      if (alive_[f] != 0 && (firstRound || mesh_.triangles[f] != indexed_[f])) {
        needleCorners_[f] = static_cast<char>(needleCorner(mesh_.triangles[f]));
      }
    }
    index();
    std::vector<std::pair<std::array<NeedlePoint, 3>, std::uint32_t>> needles;
    for (std::uint32_t f = 0; f < mesh_.triangles.size(); ++f) {
      if (alive_[f] == 0 || needleCorners_[f] == 3) continue;
      std::array<NeedlePoint, 3> corners{};
      for (int k = 0; k < 3; ++k) corners[k] = point(mesh_.triangles[f][k]);
      std::sort(corners.begin(), corners.end());
      needles.emplace_back(corners, f);
    }
    std::sort(needles.begin(), needles.end());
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

  // The faces around each vertex, in the order of the faces, and the faces as they stand: a round
  // reads its neighbourhoods from the mesh as it was when the round began.
  void index() {
    indexed_ = mesh_.triangles;
    firstFace_ = cornerStarts(mesh_, &alive_);
    aroundFaces_.resize(firstFace_.back());
    std::vector<std::uint32_t> next(firstFace_.begin(), firstFace_.end() - 1);
    for (std::uint32_t f = 0; f < indexed_.size(); ++f) {
      if (alive_[f] == 0) continue;
      for (const std::uint32_t v : indexed_[f]) aroundFaces_[next[v]++] = f;
    }
  }

  std::span<const std::uint32_t> facesAround(std::uint32_t v) const {
    return {aroundFaces_.data() + firstFace_[v], aroundFaces_.data() + firstFace_[v + 1]};
  }

  // The face that had the directed side from `from` to `to` when the round began; of several, the
  // last.
  std::uint32_t faceOf(std::uint32_t from, std::uint32_t to) const {
    const std::span<const std::uint32_t> around = facesAround(from);
    for (auto f = around.rbegin(); f != around.rend(); ++f) {
      const NeedleFace& t = indexed_[*f];
      for (int k = 0; k < 3; ++k) {
        if (t[k] == from && t[(k + 1) % 3] == to) return *f;
      }
    }
    return kNeedleNone;
  }

  bool live(std::uint32_t f, std::uint32_t v) const {
    const NeedleFace& t = mesh_.triangles[f];
    return alive_[f] != 0 && (t[0] == v || t[1] == v || t[2] == v);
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

  void touch(std::uint32_t f) {
    for (const std::uint32_t w : mesh_.triangles[f]) touched_[w] = 1;
  }

  // Moves v onto its neighbour u: the two faces along v u go, v's others turn to u.
  bool collapse(std::uint32_t v, std::uint32_t u) {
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
      moved += signedVolume(changed);
      turned.emplace_back(f, changed);
    }
    if (!withinBudget(moved)) return false;
    for (const std::uint32_t f : facesAround(v)) touch(f);
    for (const std::uint32_t f : facesAround(u)) touch(f);
    alive_[left] = 0;
    alive_[right] = 0;
    for (const auto& [f, changed] : turned) mesh_.triangles[f] = changed;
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
    if (!withinBudget(moved)) return false;
    touch(f);
    touch(g);
    mesh_.triangles[f] = first;
    mesh_.triangles[g] = second;
    return true;
  }

  void compact() {
    std::size_t kept = 0;
    for (std::size_t f = 0; f < mesh_.triangles.size(); ++f) {
      if (alive_[f] != 0) mesh_.triangles[kept++] = mesh_.triangles[f];
    }
    mesh_.triangles.resize(kept);
    dropUnusedVertices(mesh_);
  }

  TriangleMesh& mesh_;
  std::vector<char> alive_;
  // Set by index(): the faces as they stood, and the faces around vertex v at
  // aroundFaces_[firstFace_[v]] up to aroundFaces_[firstFace_[v + 1]].
  std::vector<NeedleFace> indexed_;
  std::vector<std::uint32_t> firstFace_;
  std::vector<std::uint32_t> aroundFaces_;
  std::vector<char> touched_;
  // Each face's needleCorner(), as of the start of the round.
  std::vector<char> needleCorners_;
  double budget_ = 0;
  double spent_ = 0;
};

bool needleIsWellFormed(const TriangleMesh& mesh) {
  if (mesh.vertices.size() >= kNeedleNone) return false;
  const std::size_t count = mesh.vertices.size();
  return std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                     [count](const NeedleFace& t) { return isProperTriangle(t, count); });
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
  return NeedleRemoval(mesh).run();
}

}  // namespace zelto::meshlib
