// The Boolean core's settling of what its infinitely small growth leaves where the operands
// touched, and of the flat strips that rounding leaves elsewhere.

#include "ZeltoGeometry/MeshLibrary/MeshBooleanCore.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZeltoFoundation/KeyTable.hpp"
#include "ZeltoGeometry/MeshLibrary/OppositeTriangles.hpp"
#include "ZeltoGeometry/MeshLibrary/PlaceIndex.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib::detail {

namespace {

// Flat triangles joined across their sides, with the outline they leave when taken out: along one
// line, out on one side and back on the other. Empty when the group is not such a strip (its
// outline is no single loop, or doubles back on itself along the line, or leaves the line).
struct CoreFlatStrip {
  std::vector<std::uint32_t> triangles;
  bool closed = false;                 // no outline: the triangles close among themselves
  std::vector<std::uint32_t> outline;  // the loop, from its lowest point along the line
  std::vector<double> along;           // each outline vertex's place along the line
  std::size_t highest = 0;             // where the loop turns back
};

// Where rounding put a made point a rounding error off a straight side, the pieces between it and
// that side are flat: a strip of flat triangles along one line, whose outline runs out along one
// side and back along the other. The strip is taken out and each triangle beside it cut at the
// points of the opposite side, so that both sides become one chain of edges: a single flat triangle
// x y m with m between x and y makes its neighbour y x z into y m z and m x z. Only strips with a
// made corner are zipped; flat triangles of the operands stay as they came. A strip that is not
// one loop along one line is left to the checks that follow.
class CoreFlatZipper {
 public:
  CoreFlatZipper(const std::vector<CorePoint>& vertices, std::vector<std::array<std::uint32_t, 3>>& triangles,
                 const std::vector<char>& made)
      : vertices_(vertices), triangles_(triangles), made_(made), outlined_(vertices.size(), 0) {}

  // Whether some strip was zipped.
  bool run() {
    // Cutting a neighbour can leave a flat piece where its third corner is near the line too; a
    // few rounds settle that, and a bound keeps a bad input finite.
    constexpr int kRounds = 4;
    bool zipped = false;
    for (int round = 0; round < kRounds; ++round) {
      if (!zipRound()) return zipped;
      zipped = true;
    }
    return zipped;
  }

  // Whether a strip came back after it was zipped. What is left there can enclose nothing: a
  // closed sheet of no thickness, which the caller looks for.
  bool turnedBack() const { return turnedBack_; }

  // Whether each vertex was a corner of a strip taken out: only around those did the triangles
  // change other than by a split.
  const std::vector<char>& outlined() const { return outlined_; }

 private:
  static std::uint64_t key(std::uint32_t from, std::uint32_t to) {
    return (static_cast<std::uint64_t>(from) << 32) | to;
  }

  bool isCandidate(std::uint32_t f) const {
    const auto& t = triangles_[f];
    return (made_[t[0]] || made_[t[1]] || made_[t[2]]) && coreIsFlat(vertices_, t);
  }

  // The triangle across the side from `from` to `to` of another: the one running from `to` to
  // `from`, when exactly one does.
  std::uint32_t across(std::uint32_t from, std::uint32_t to) const {
    const std::uint32_t* face = faceOf_.find(key(to, from));
    return face == nullptr ? kCoreNone : *face;
  }

  // The flat triangle across the side from `from` to `to` of a flat one, when exactly one flat
  // triangle runs from `to` to `from`. Where solids touch along the strip's line, two more
  // triangles run along that side, and `across` finds no one neighbour; the flat ones still join.
  std::uint32_t flatAcross(std::uint32_t from, std::uint32_t to) const {
    const std::uint32_t* face = flatFaceOf_.find(key(to, from));
    return face == nullptr || *face == kCoreNone || removed_[*face] ? kCoreNone : *face;
  }

  static void fileIn(KeyTable<std::uint32_t>& table, const std::array<std::uint32_t, 3>& t, std::uint32_t f) {
    for (int k = 0; k < 3; ++k) {
      // A side two triangles run along (solids touching along an edge) has no one neighbour.
      const auto [face, added] = table.insert(key(t[k], t[(k + 1) % 3]), f);
      if (!added) *face = kCoreNone;
    }
  }

  void file(std::uint32_t f) { fileIn(faceOf_, triangles_[f], f); }

  void unfile(std::uint32_t f) {
    for (int k = 0; k < 3; ++k) {
      // A side that other triangles run along too stays without one neighbour.
      const std::uint64_t side = key(triangles_[f][k], triangles_[f][(k + 1) % 3]);
      const std::uint32_t* face = faceOf_.find(side);
      if (face != nullptr && *face == f) faceOf_.erase(side);
    }
  }

  // Whether some strip was zipped.
  bool zipRound() {
    // Few triangles are flat: they are listed, and only the filing below looks at every triangle.
    flat_.assign(triangles_.size(), 0);
    std::vector<std::uint32_t> flats;
    for (std::uint32_t f = 0; f < triangles_.size(); ++f) {
      if (!isCandidate(f)) continue;
      flat_[f] = 1;
      flats.push_back(f);
    }
    if (flats.empty()) return false;
    // Only sides between corners of flat triangles are looked up: the strips' own and their
    // neighbours'. Triangles away from every flat one need not be filed.
    std::vector<char> nearFlat(vertices_.size(), 0);
    for (const std::uint32_t f : flats) {
      for (const std::uint32_t v : triangles_[f]) nearFlat[v] = 1;
    }
    faceOf_ = KeyTable<std::uint32_t>{};
    flatFaceOf_ = KeyTable<std::uint32_t>{};
    for (std::uint32_t f = 0; f < triangles_.size(); ++f) {
      const auto& t = triangles_[f];
      if (nearFlat[t[0]] != 0 || nearFlat[t[1]] != 0 || nearFlat[t[2]] != 0) file(f);
    }
    for (const std::uint32_t f : flats) fileIn(flatFaceOf_, triangles_[f], f);
    removed_.assign(triangles_.size(), 0);
    std::vector<char> seen(triangles_.size(), 0);
    bool zipped = false;
    for (const std::uint32_t f : flats) {
      if (seen[f] != 0) continue;
      const CoreFlatStrip strip = stripFrom(f, seen);
      if ((strip.outline.empty() && !strip.closed) || !firstZipOf(strip)) continue;
      if (!strip.closed && !zip(strip)) continue;
      for (const std::uint32_t g : strip.triangles) {
        for (const std::uint32_t v : triangles_[g]) outlined_[v] = 1;
        if (!strip.closed) continue;
        removed_[g] = 1;
        unfile(g);
      }
      zipped = true;
    }
    if (!zipped) return false;
    keepMarkedTriangles(triangles_, removed_, 0);
    return true;
  }

  // Whether no earlier round zipped a strip of the same triangles. Where a strip's corners lie a
  // hair apart along its line (steps 1e-9 high), cutting a neighbour can give back a strip zipped
  // before, and the rounds would turn between the two: such a strip is left to the checks (see
  // `turnedBack`).
  bool firstZipOf(const CoreFlatStrip& strip) {
    std::vector<std::array<std::uint32_t, 3>> corners;
    corners.reserve(strip.triangles.size());
    for (const std::uint32_t f : strip.triangles) {
      auto t = triangles_[f];
      std::sort(t.begin(), t.end());
      corners.push_back(t);
    }
    std::sort(corners.begin(), corners.end());
    if (std::find(zippedStrips_.begin(), zippedStrips_.end(), corners) != zippedStrips_.end()) {
      turnedBack_ = true;
      return false;
    }
    zippedStrips_.push_back(std::move(corners));
    return true;
  }

  // Whether every corner of the triangles lies within a few flat shares of the line along
  // their longest side.
  bool alongOneLine(const std::vector<std::uint32_t>& strip) const {
    std::array<std::uint32_t, 2> ends{};
    double longest = -1;
    for (const std::uint32_t f : strip) {
      for (int k = 0; k < 3; ++k) {
        const double length = coreSquaredLength(vertices_[triangles_[f][k]], vertices_[triangles_[f][(k + 1) % 3]]);
        if (length > longest) {
          longest = length;
          ends = {triangles_[f][k], triangles_[f][(k + 1) % 3]};
        }
      }
    }
    if (!(longest > 0)) return false;
    const CorePoint& origin = vertices_[ends[0]];
    const CorePoint direction = coreMinus(vertices_[ends[1]], origin);
    for (const std::uint32_t f : strip) {
      for (const std::uint32_t v : triangles_[f]) {
        const CorePoint off = coreCross(coreMinus(vertices_[v], origin), direction);
        if (coreDot(off, off) > 64 * kCoreFlatShare * kCoreFlatShare * longest * longest) return false;
      }
    }
    return true;
  }

  CoreFlatStrip stripFrom(std::uint32_t seed, std::vector<char>& seen) const {
    CoreFlatStrip strip;
    std::vector<std::uint32_t> stack{seed};
    seen[seed] = 1;
    bool whole = true;
    // The outline: sides whose neighbour is not in the strip, by their first corner.
    std::unordered_map<std::uint32_t, std::uint32_t> next;
    while (!stack.empty()) {
      const std::uint32_t f = stack.back();
      stack.pop_back();
      strip.triangles.push_back(f);
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t a = triangles_[f][k];
        const std::uint32_t b = triangles_[f][(k + 1) % 3];
        std::uint32_t g = across(a, b);
        if (g == kCoreNone) g = flatAcross(a, b);
        if (g == kCoreNone) {
          whole = false;
        } else if (flat_[g] != 0) {
          if (seen[g] == 0) {
            seen[g] = 1;
            stack.push_back(g);
          }
        } else if (!next.try_emplace(a, b).second) {
          whole = false;
        }
      }
    }
    if (!whole) return {};
    if (next.empty()) {
      // Flat triangles closed among themselves, as where solids touch along the strip's line:
      // a wall of no thickness around nothing, which goes as a whole.
      strip.closed = alongOneLine(strip.triangles);
      if (!strip.closed) strip.triangles.clear();
      return strip;
    }
    if (next.size() < 3) return {};
    // One loop through every outline side.
    std::vector<std::uint32_t> loop{next.begin()->first};
    while (loop.size() <= next.size()) {
      const auto it = next.find(loop.back());
      if (it == next.end()) return {};
      if (it->second == loop.front()) break;
      loop.push_back(it->second);
    }
    if (loop.size() != next.size()) return {};
    // The line: along the strip's longest side.
    std::array<std::uint32_t, 2> ends{loop[0], loop[1]};
    double longest = -1;
    for (const std::uint32_t f : strip.triangles) {
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t a = triangles_[f][k];
        const std::uint32_t b = triangles_[f][(k + 1) % 3];
        const double length = coreSquaredLength(vertices_[a], vertices_[b]);
        if (length > longest) {
          longest = length;
          ends = {a, b};
        }
      }
    }
    const CorePoint& origin = vertices_[ends[0]];
    const CorePoint direction = coreMinus(vertices_[ends[1]], origin);
    if (!(longest > 0)) return {};
    std::vector<double> along;
    for (const std::uint32_t v : loop) {
      const CorePoint offset = coreMinus(vertices_[v], origin);
      const CorePoint off = coreCross(offset, direction);
      // Each flat triangle is within its share of its longest side of one line; a strip a few
      // times that.
      if (coreDot(off, off) > 64 * kCoreFlatShare * kCoreFlatShare * longest * longest) return {};
      along.push_back(coreDot(offset, direction));
    }
    const std::size_t lowest = static_cast<std::size_t>(std::min_element(along.begin(), along.end()) - along.begin());
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(lowest), loop.end());
    std::rotate(along.begin(), along.begin() + static_cast<std::ptrdiff_t>(lowest), along.end());
    // Out strictly forward, back strictly backward.
    std::size_t i = 1;
    while (i < along.size() && along[i] > along[i - 1]) ++i;
    const std::size_t highest = i - 1;
    for (; i < along.size(); ++i) {
      if (!(along[i] < along[i - 1])) return {};
    }
    if (highest == 0 || !(along.back() > along.front())) return {};
    strip.outline = std::move(loop);
    strip.along = std::move(along);
    strip.highest = highest;
    return strip;
  }

  // Each outline side's neighbour cut at the opposite side's points between the side's ends.
  bool zip(const CoreFlatStrip& strip) {
    const std::size_t n = strip.outline.size();
    struct Cut {
      std::uint32_t neighbour;
      std::uint32_t from, to, apex;        // the neighbour runs from `from` to `to`, then `apex`
      std::vector<std::uint32_t> between;  // from `from` to `to`
    };
    std::vector<Cut> cuts;
    std::vector<std::uint32_t> neighbours;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t a = strip.outline[i];
      const std::uint32_t b = strip.outline[(i + 1) % n];
      const std::uint32_t g = across(a, b);
      if (g == kCoreNone || flat_[g] || removed_[g]) return false;
      auto t = triangles_[g];
      for (int k = 0; k < 2 && t[0] != b; ++k) t = {t[1], t[2], t[0]};
      const std::uint32_t apex = t[2];
      if (std::find(strip.outline.begin(), strip.outline.end(), apex) != strip.outline.end()) return false;
      Cut cut{g, b, a, apex, {}};
      // The neighbour runs from b to a; the points between them lie on the other side of the loop.
      const bool out = i < strip.highest;
      const double low = std::min(strip.along[i], strip.along[(i + 1) % n]);
      const double high = std::max(strip.along[i], strip.along[(i + 1) % n]);
      for (std::size_t j = 0; j < n; ++j) {
        const bool otherSide = out ? j > strip.highest : (j > 0 && j < strip.highest);
        if (otherSide && strip.along[j] > low && strip.along[j] < high) cut.between.push_back(j);
      }
      // From b to a: backward on the way out, forward on the way back.
      std::sort(cut.between.begin(), cut.between.end(), [&](std::uint32_t x, std::uint32_t y) {
        return out ? strip.along[x] > strip.along[y] : strip.along[x] < strip.along[y];
      });
      for (auto& j : cut.between) j = strip.outline[j];
      cuts.push_back(std::move(cut));
      neighbours.push_back(g);
    }
    std::sort(neighbours.begin(), neighbours.end());
    if (std::adjacent_find(neighbours.begin(), neighbours.end()) != neighbours.end()) return false;
    for (const std::uint32_t f : strip.triangles) {
      removed_[f] = 1;
      unfile(f);
    }
    for (const Cut& cut : cuts) unfile(cut.neighbour);
    for (const Cut& cut : cuts) {
      std::uint32_t from = cut.from;
      std::uint32_t first = kCoreNone;
      for (std::size_t k = 0; k <= cut.between.size(); ++k) {
        const std::uint32_t to = k < cut.between.size() ? cut.between[k] : cut.to;
        const std::array<std::uint32_t, 3> piece{from, to, cut.apex};
        if (first == kCoreNone) {
          first = cut.neighbour;
          triangles_[first] = piece;
          file(first);
        } else {
          triangles_.push_back(piece);
          flat_.push_back(0);
          removed_.push_back(0);
          file(static_cast<std::uint32_t>(triangles_.size() - 1));
        }
        from = to;
      }
    }
    return true;
  }

  const std::vector<CorePoint>& vertices_;
  std::vector<std::array<std::uint32_t, 3>>& triangles_;
  const std::vector<char>& made_;
  KeyTable<std::uint32_t> faceOf_;
  KeyTable<std::uint32_t> flatFaceOf_;
  std::vector<char> flat_;
  std::vector<char> removed_;
  std::vector<std::vector<std::array<std::uint32_t, 3>>> zippedStrips_;
  std::vector<char> outlined_;
  bool turnedBack_ = false;
};

}  // namespace

// What the infinitely small growth leaves where the operands touched: vertices at one place,
// triangles without area and walls of no thickness. One vertex is kept per place (and per edge
// shorter than rounding at a made vertex), triangles with a corner twice and pairs of opposite
// triangles go, and strips of flat triangles are zipped (see CoreFlatZipper). What is left is
// checked as any result is.
void CoreEvaluation::settleContacts() {
  TriangleMesh& mesh = result_;
  const std::size_t count = mesh.vertices.size();
  // Each vertex as the first at its place.
  std::vector<std::uint32_t> same = PlaceIndex::firstsOf(mesh.vertices);
  // A made vertex a few units in the last place from a neighbour is that neighbour (an operand's
  // vertex where there is one): the edge between them is shorter than rounding, and the
  // triangles on it are needles that no cut of a neighbour takes out.
  std::vector<char> made(count, 0);
  for (const CoreCrossing& crossing : crossings_) {
    if (crossing.output != kCoreNone) made[same[crossing.output]] = 1;
  }
  const auto root = [&same](std::uint32_t v) {
    while (same[v] != v) v = same[v] = same[same[v]];
    return v;
  };
  // Whether each vertex stands where a made vertex does. A merge below never makes a place made,
  // so a triangle with no such corner has no edge to merge at any time.
  std::vector<char> atMade(count);
  for (std::uint32_t v = 0; v < count; ++v) atMade[v] = made[same[v]];
  for (const auto& t : mesh.triangles) {
    if ((atMade[t[0]] | atMade[t[1]] | atMade[t[2]]) == 0) continue;
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = root(t[k]);
      const std::uint32_t b = root(t[(k + 1) % 3]);
      if (a == b || !(made[a] || made[b]) || !coreIsNear(mesh.vertices[a], mesh.vertices[b])) continue;
      const bool keepA = made[b] && (!made[a] || a < b);
      same[keepA ? b : a] = keepA ? a : b;
    }
  }
  for (std::uint32_t v = 0; v < count; ++v) {
    same[v] = root(v);
    if (made[v]) made[same[v]] = 1;
  }
  // Only at vertices made, merged or next to one merged (or where rounding joined crossings), or
  // whose triangles are taken out or zipped below, can the triangles around a vertex form several
  // fans, or more than two meet at an edge: elsewhere they are one operand's, as they were. Two
  // edges of one operand from one vertex can cross the other's face at points that round to one:
  // the pieces of their faces then meet at the edge from that vertex to the joined point.
  std::vector<char> joined(count, 0);
  for (const std::uint32_t v : joinedOutputs_) joined[v] = 1;
  std::vector<char> atContact(count, 0);
  std::vector<std::int32_t> uses(count, 0);  // of each vertex, before less after
  std::vector<std::array<std::uint32_t, 3>> kept;
  kept.reserve(mesh.triangles.size());
  for (auto t : mesh.triangles) {
    const bool merged =
        same[t[0]] != t[0] || same[t[1]] != t[1] || same[t[2]] != t[2] || joined[t[0]] || joined[t[1]] || joined[t[2]];
    for (auto& v : t) {
      v = same[v];
      ++uses[v];
      if (merged || made[v]) atContact[v] = 1;
    }
    if (t[0] != t[1] && t[1] != t[2] && t[2] != t[0]) kept.push_back(t);
  }
  kept = OppositeTriangles::removed(std::move(kept), atContact);
  // Among steps a hair high, two cut neighbours can end up opposite each other: a wall of no
  // thickness again.
  CoreFlatZipper zipper(mesh.vertices, kept, made);
  if (zipper.run()) kept = OppositeTriangles::removed(std::move(kept), zipper.outlined());
  zipTurnedBack_ = zipTurnedBack_ || zipper.turnedBack();
  for (const auto& t : kept) {
    for (const std::uint32_t v : t) --uses[v];
  }
  for (std::uint32_t v = 0; v < count; ++v) {
    if (uses[v] != 0 || zipper.outlined()[v]) atContact[v] = 1;
  }
  std::vector<std::uint32_t> contactFaces;
  for (std::uint32_t f = 0; f < kept.size(); ++f) {
    if ((atContact[kept[f][0]] | atContact[kept[f][1]] | atContact[kept[f][2]]) != 0) contactFaces.push_back(f);
  }
  const auto pairs = corePairsAtSharedEdges(mesh.vertices, kept, atContact, contactFaces);
  std::vector<std::array<std::uint32_t, 2>> copies =
      coreSeparateFans(mesh.vertices, kept, same, pairs, atContact, contactFaces);
  mesh.triangles = std::move(kept);
  const std::vector<std::uint32_t> index = dropUnusedVertices(mesh);
  for (CoreCrossing& crossing : crossings_) {
    if (crossing.output != kCoreNone) crossing.output = index[same[crossing.output]];
  }
  for (auto& copy : copies) copy = {index[copy[0]], index[copy[1]]};
  for (std::uint32_t& v : aroundVanished_) v = index[same[v]];
  std::erase(aroundVanished_, kDroppedVertex);
  bool hollowsMeet = false;
  parted_ = corePartTouchingCopies(mesh, std::move(copies), hollowsMeet);
  // Dropping unused vertices keeps the triangles and their order: `pairs` still holds.
  const std::vector<std::uint32_t> opened = coreOpenSlits(mesh, pairs);
  // Corefinement cannot leave a slit either: it grows (or shrinks) the whole moved operand by a
  // hair, which also parts each point where the result touches itself. Solids touching at a
  // point come apart there, as the copies above part; hollows meeting at a point run into each
  // other through a neck, which the copies keep apart. The genus would then differ, and such a
  // call is left to corefinement.
  if (!opened.empty() && hollowsMeet) throw CoreFailure{MeshBooleanFailure::touchingContact};
  parted_.insert(parted_.end(), opened.begin(), opened.end());
}

// Without a contact, a made point can still round onto an operand's edge that runs along the
// other operand's face within a rounding error: the pieces between them are flat, as where
// operands touch.
void CoreEvaluation::zipFlatStrips() {
  std::vector<char> made(result_.vertices.size(), 0);
  for (const CoreCrossing& crossing : crossings_) {
    if (crossing.output != kCoreNone) made[crossing.output] = 1;
  }
  CoreFlatZipper zipper(result_.vertices, result_.triangles, made);
  if (zipper.run()) result_.triangles = OppositeTriangles::removed(std::move(result_.triangles), zipper.outlined());
  zipTurnedBack_ = zipTurnedBack_ || zipper.turnedBack();
}

}  // namespace zelto::meshlib::detail
