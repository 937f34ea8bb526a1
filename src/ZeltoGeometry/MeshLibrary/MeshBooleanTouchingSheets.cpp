// The Boolean core's parting of the sheets its result leaves touching where the operands touched:
// the fans around one point, and the slits along an edge that more triangles share.

#include "ZeltoGeometry/MeshLibrary/MeshBooleanCore.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib::detail {

// Where solids touch along an edge, four or more triangles meet at it. Around the edge, each
// triangle that runs from u to v faces the way the angle grows, so the solid lies between it and
// the next triangle below it, which runs from v to u: those two are one surface there. Gives, for
// each side on such an edge, the triangle it goes on to, ordered by side. Only edges between two
// vertices `atContact` are looked at: elsewhere the triangles are one operand's, two at an edge.
// `contactFaces` lists the triangles with a corner at contact, in order.
std::vector<std::pair<CoreSideKey, std::uint32_t>> corePairsAtSharedEdges(
    const std::vector<CorePoint>& vertices, const std::vector<std::array<std::uint32_t, 3>>& triangles,
    const std::vector<char>& atContact, const std::vector<std::uint32_t>& contactFaces) {
  struct Use {
    std::uint32_t low, high, triangle, side;
    bool forward;
  };
  std::vector<Use> uses;
  for (const std::uint32_t f : contactFaces) {
    for (std::uint32_t k = 0; k < 3; ++k) {
      const std::uint32_t a = triangles[f][k];
      const std::uint32_t b = triangles[f][(k + 1) % 3];
      if (atContact[a] && atContact[b]) uses.push_back({std::min(a, b), std::max(a, b), f, k, a < b});
    }
  }
  // By lower vertex, then within each small group by higher vertex; triangles come in order.
  std::vector<std::uint32_t> start;
  uses = coreByKey(
      uses, vertices.size(), [](const Use& use) { return use.low; }, start);
  // Whether an edge under one lower vertex has more than two uses: most have none, and counting
  // the uses of each higher vertex tells without sorting the group.
  std::vector<std::uint32_t> usesOf(vertices.size(), 0);
  const auto usedThrice = [&uses, &usesOf](std::size_t first, std::size_t last) {
    bool thrice = false;
    for (std::size_t i = first; i < last; ++i) thrice = ++usesOf[uses[i].high] > 2 || thrice;
    for (std::size_t i = first; i < last; ++i) usesOf[uses[i].high] = 0;
    return thrice;
  };
  std::vector<std::pair<CoreSideKey, std::uint32_t>> pairs;
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    if (start[v + 1] - start[v] < 3 || !usedThrice(start[v], start[v + 1])) continue;
    std::sort(uses.begin() + start[v], uses.begin() + start[v + 1],
              [](const Use& x, const Use& y) { return x.high != y.high ? x.high < y.high : x.triangle < y.triangle; });
    for (std::size_t begin = start[v]; begin < start[v + 1];) {
      std::size_t end = begin;
      while (end < start[v + 1] && uses[end].high == uses[begin].high) ++end;
      if (end - begin > 2) {
        const CorePoint& u = vertices[uses[begin].low];
        const CorePoint axis = coreMinus(vertices[uses[begin].high], u);
        // Two directions across the edge, to measure the angle of each triangle's third corner.
        CorePoint across = coreCross(axis, CorePoint{1, 0, 0});
        if (coreDot(across, across) < 1e-6 * coreDot(axis, axis)) across = coreCross(axis, CorePoint{0, 1, 0});
        const CorePoint third = coreCross(axis, across);
        std::vector<std::pair<double, std::size_t>> around;
        for (std::size_t i = begin; i < end; ++i) {
          const auto& t = triangles[uses[i].triangle];
          const CorePoint w = coreMinus(vertices[t[(uses[i].side + 2) % 3]], u);
          around.push_back({std::atan2(coreDot(w, third), coreDot(w, across)), i});
        }
        std::sort(around.begin(), around.end());
        const std::size_t n = around.size();
        for (std::size_t k = 0; k < n; ++k) {
          const Use& upper = uses[around[k].second];
          const Use& lower = uses[around[(k + n - 1) % n].second];
          if (!upper.forward) continue;
          if (lower.forward) throw CoreFailure{MeshBooleanFailure::touchingContact};
          // Each side is one use of one edge, the upper or the lower of one pair: filed once.
          pairs.push_back({4ULL * upper.triangle + upper.side, lower.triangle});
          pairs.push_back({4ULL * lower.triangle + lower.side, upper.triangle});
        }
      }
      begin = end;
    }
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Solids that touch only at a point or along an edge stay two surfaces there, as corefinement
// leaves them: a vertex whose triangles form several fans (linked through the edges at the vertex,
// paired as `pairs` gives where more than two triangles share one) gets one copy per further fan.
// `same` maps each original vertex to the one it was merged into; copies map to themselves. Gives
// each copy with the vertex it copies. Only vertices `atContact` are looked at, on the triangles
// `contactFaces` (as for corePairsAtSharedEdges): elsewhere the triangles around a vertex are one
// operand's, one fan.
std::vector<std::array<std::uint32_t, 2>> coreSeparateFans(
    std::vector<CorePoint>& vertices, std::vector<std::array<std::uint32_t, 3>>& triangles,
    std::vector<std::uint32_t>& same, const std::vector<std::pair<CoreSideKey, std::uint32_t>>& pairs,
    const std::vector<char>& atContact, const std::vector<std::uint32_t>& contactFaces) {
  std::vector<std::array<std::uint32_t, 2>> copies;
  struct Corner {
    std::uint32_t vertex, triangle, k;
  };
  std::vector<Corner> corners;
  for (const std::uint32_t f : contactFaces) {
    for (std::uint32_t k = 0; k < 3; ++k) {
      if (atContact[triangles[f][k]]) corners.push_back({triangles[f][k], f, k});
    }
  }
  // By vertex, and around each vertex in the order of the triangles.
  std::vector<std::uint32_t> start;
  corners = coreByKey(
      corners, vertices.size(), [](const Corner& corner) { return corner.vertex; }, start);
  std::vector<std::uint32_t> fan;
  std::vector<std::uint32_t> copyOf;
  // Within a vertex's corners: by vertex, the last corner entered from it, and by corner, the one
  // before it entered from the same vertex (none where kCoreNone).
  std::vector<std::uint32_t> lastEnteredFrom(vertices.size(), kCoreNone);
  std::vector<std::uint32_t> enteredBefore;
  const auto pairedWith = [&pairs](std::uint64_t side) -> std::optional<std::uint32_t> {
    if (pairs.empty()) return std::nullopt;
    const auto at = std::lower_bound(pairs.begin(), pairs.end(), std::pair<std::uint64_t, std::uint32_t>{side, 0U});
    if (at == pairs.end() || at->first != side) return std::nullopt;
    return at->second;
  };
  const auto root = [&fan](std::uint32_t i) {
    while (fan[i] != i) i = fan[i] = fan[fan[i]];
    return i;
  };
  for (std::size_t begin = 0; begin < corners.size();) {
    std::size_t end = begin;
    while (end < corners.size() && corners[end].vertex == corners[begin].vertex) ++end;
    const auto n = static_cast<std::uint32_t>(end - begin);
    fan.resize(n);
    std::iota(fan.begin(), fan.end(), 0U);
    // Corners i and j are in one fan where the edge leaving one at the vertex enters the other.
    // (Corners of vertices done before may name their copies, which are numbered after the rest.)
    const auto enteredFrom = [&](std::uint32_t j) {
      const Corner& c = corners[begin + j];
      return triangles[c.triangle][(c.k + 2) % 3];
    };
    enteredBefore.resize(n);
    for (std::uint32_t j = 0; j < n; ++j) {
      const std::uint32_t from = enteredFrom(j);
      if (from >= lastEnteredFrom.size()) lastEnteredFrom.resize(vertices.size(), kCoreNone);
      enteredBefore[j] = lastEnteredFrom[from];
      lastEnteredFrom[from] = j;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
      const Corner& c = corners[begin + i];
      const std::uint32_t out = triangles[c.triangle][(c.k + 1) % 3];
      if (out >= lastEnteredFrom.size()) continue;
      const std::optional<std::uint32_t> paired = pairedWith(4ULL * c.triangle + c.k);
      for (std::uint32_t j = lastEnteredFrom[out]; j != kCoreNone; j = enteredBefore[j]) {
        if (!paired || corners[begin + j].triangle == *paired) fan[root(i)] = root(j);
      }
    }
    for (std::uint32_t j = 0; j < n; ++j) lastEnteredFrom[enteredFrom(j)] = kCoreNone;
    copyOf.assign(n, kCoreNone);
    const std::uint32_t first = root(0);
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t r = root(i);
      if (r == first) continue;
      if (copyOf[r] == kCoreNone) {
        copyOf[r] = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(vertices[corners[begin].vertex]);
        same.push_back(copyOf[r]);
        copies.push_back({corners[begin].vertex, copyOf[r]});
      }
      triangles[corners[begin + i].triangle][corners[begin + i].k] = copyOf[r];
    }
    begin = end;
  }
  return copies;
}

namespace {

// Below this share of their distance, the other sheets lie flat against a copy's fan.
constexpr double kCoreTangentShare = 1e-6;

// Where a copy of a touching point may go: along the mean inward normal of its fan, by `distance`,
// into its solid (sense 1) or out of it (sense -1).
struct CoreCopyParting {
  std::uint32_t vertex = kCoreNone;
  CorePoint origin{};
  CorePoint normal{};
  double distance = 0.0;
  double guess = 1.0;
};

// The copies of one point: [begin, end) of the partings.
using CoreContactRun = std::array<std::size_t, 2>;

// The first guess at each copy's parting. Each copy moves by a distance far below print resolution
// (at most 1e-7, and a hundredth of its shortest edge) along the mean inward normal of its fan,
// into its own solid; where the other copies' neighbours lie on that inner side, the sheets are
// hollows meeting inside one solid and move out instead. A copy that cannot tell (its fan flat
// against the other sheets) goes the way of the copy that tells best. `hollowsMeet` tells whether
// some point's copies part as hollows, by the copy that tells best.
std::vector<CoreCopyParting> corePartingGuesses(const TriangleMesh& mesh, const std::vector<std::uint32_t>& moved,
                                                std::vector<CoreContactRun>& runs, bool& hollowsMeet) {
  std::vector<std::uint32_t> slot(mesh.vertices.size(), kCoreNone);
  for (std::uint32_t k = 0; k < moved.size(); ++k) slot[moved[k]] = k;
  std::vector<CorePoint> inward(moved.size(), CorePoint{0.0, 0.0, 0.0});
  std::vector<double> shortest(moved.size(), std::numeric_limits<double>::infinity());
  std::vector<std::vector<std::uint32_t>> neighbours(moved.size());
  for (const auto& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t s = slot[t[k]];
      if (s == kCoreNone) continue;
      const CorePoint& o = mesh.vertices[t[k]];
      const CorePoint u = coreMinus(mesh.vertices[t[(k + 2) % 3]], o);
      const CorePoint w = coreMinus(mesh.vertices[t[(k + 1) % 3]], o);
      // The face runs u → o → w: u × w points into the solid.
      const CorePoint n = coreCross(u, w);
      for (int axis = 0; axis < 3; ++axis) inward[s][axis] += n[axis];
      shortest[s] = std::min(shortest[s], std::sqrt(coreSquaredLength(o, mesh.vertices[t[(k + 1) % 3]])));
      neighbours[s].push_back(t[(k + 1) % 3]);
    }
  }
  std::vector<CoreCopyParting> partings(moved.size());
  // Where the other copies' neighbours lie, across each copy's fan, as a share of their distance:
  // positive on its inner side.
  std::vector<double> sides(moved.size());
  for (std::size_t begin = 0; begin < moved.size();) {
    std::size_t end = begin + 1;
    while (end < moved.size() && mesh.vertices[moved[end]] == mesh.vertices[moved[begin]]) ++end;
    runs.push_back({begin, end});
    std::size_t clearest = begin;
    for (std::size_t k = begin; k < end; ++k) {
      CoreCopyParting& parting = partings[k];
      parting.vertex = moved[k];
      parting.origin = mesh.vertices[moved[k]];
      parting.distance = std::min(1e-7, 0.01 * shortest[k]);
      const double length = std::sqrt(coreSquaredLength(inward[k], CorePoint{0.0, 0.0, 0.0}));
      if (length > 0.0 && std::isfinite(length)) {
        parting.normal = {inward[k][0] / length, inward[k][1] / length, inward[k][2] / length};
      }
      double side = 0.0;
      double reach = 0.0;
      for (std::size_t other = begin; other < end; ++other) {
        if (other == k) continue;
        for (const std::uint32_t q : neighbours[other]) {
          side += coreDot(coreMinus(mesh.vertices[q], parting.origin), parting.normal);
          reach += std::sqrt(coreSquaredLength(mesh.vertices[q], parting.origin));
        }
      }
      sides[k] = reach > 0.0 ? side / reach : 0.0;
      if (std::abs(sides[k]) > std::abs(sides[clearest])) clearest = k;
    }
    for (std::size_t k = begin; k < end; ++k) {
      // A copy whose fan is flat against the other sheets (a pole resting on a face) cannot tell
      // which side they are on: it follows the copy that tells best. A hollow touching a wall from
      // inside moves away from it as the wall does; moved into its solid it would cross the wall.
      const double side = std::abs(sides[k]) > kCoreTangentShare ? sides[k] : sides[clearest];
      partings[k].guess = side > 0.0 ? -1.0 : 1.0;
    }
    hollowsMeet = hollowsMeet || sides[clearest] > 0.0;
    begin = end;
  }
  return partings;
}

// The partings of a point's copies tried where the guess leaves faces crossing: the guess, every
// copy into its solid, every copy out of it, the guess reversed; each at the full distance, then at
// shares of it for features finer than the first move.
constexpr std::size_t kCorePartingSenses = 4;
constexpr std::array<double, 3> kCorePartingScales{1.0, 0x1p-3, 0x1p-6};
// Rounds over the points: a point along a contact line parts soundly only once its neighbours on
// the line have, and each round moves at least one point to a sound parting or stops.
constexpr int kCorePartingRounds = 3;

double corePartingSense(const CoreCopyParting& parting, std::size_t sense) {
  switch (sense) {
    case 0:
      return parting.guess;
    case 1:
      return 1.0;
    case 2:
      return -1.0;
    default:
      return -parting.guess;
  }
}

// Places the copies of one point by the given sense and share of their distance; choice 0 is the
// guess at the full distance.
void corePlaceCopies(TriangleMesh& mesh, const std::vector<CoreCopyParting>& partings, const CoreContactRun& run,
                     std::size_t choice) {
  const std::size_t sense = choice % kCorePartingSenses;
  const double scale = kCorePartingScales[choice / kCorePartingSenses];
  for (std::size_t k = run[0]; k < run[1]; ++k) {
    const CoreCopyParting& p = partings[k];
    const double distance = corePartingSense(p, sense) * scale * p.distance;
    mesh.vertices[p.vertex] = {p.origin[0] + distance * p.normal[0], p.origin[1] + distance * p.normal[1],
                               p.origin[2] + distance * p.normal[2]};
  }
}

// For each point, the faces around its copies and the faces that may reach them as the copies of
// it and of other points move.
struct CoreContactFaces {
  std::vector<std::vector<std::uint32_t>> fans;
  std::vector<std::vector<std::uint32_t>> reach;
};

CoreContactFaces coreContactFaces(const TriangleMesh& mesh, const std::vector<CoreCopyParting>& partings,
                                  const std::vector<CoreContactRun>& runs) {
  std::vector<std::uint32_t> runOf(mesh.vertices.size(), kCoreNone);
  double farthest = 0.0;
  for (std::uint32_t r = 0; r < runs.size(); ++r) {
    for (std::size_t k = runs[r][0]; k < runs[r][1]; ++k) {
      runOf[partings[k].vertex] = r;
      farthest = std::max(farthest, partings[k].distance);
    }
  }
  CoreContactFaces faces;
  faces.fans.resize(runs.size());
  faces.reach.resize(runs.size());
  std::vector<MeshBox> regions(runs.size());
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    for (const std::uint32_t v : mesh.triangles[f]) {
      const std::uint32_t r = runOf[v];
      if (r == kCoreNone || (!faces.fans[r].empty() && faces.fans[r].back() == f)) continue;
      faces.fans[r].push_back(f);
      regions[r].add(MeshBox::ofTriangle(mesh, mesh.triangles[f]));
    }
  }
  // A face and a fan each move by up to the farthest distance.
  MeshBox around;
  for (MeshBox& region : regions) {
    for (int axis = 0; axis < 3; ++axis) {
      region.min[axis] -= 2.0 * farthest;
      region.max[axis] += 2.0 * farthest;
    }
    around.add(region);
  }
  // The few regions are each compared with the faces that may reach them: a face with all its
  // corners beyond one side of the box around them all reaches none, and its box is not made.
  if (around.isEmpty()) return faces;
  std::vector<unsigned char> beyond;
  around.sidesBeyondEach(mesh.vertices, beyond);
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    const auto& t = mesh.triangles[f];
    if (MeshBox::beyondOneSide(beyond, t)) continue;
    const MeshBox box = MeshBox::ofTriangle(mesh, t);
    for (std::uint32_t r = 0; r < regions.size(); ++r) {
      if (regions[r].touches(box)) faces.reach[r].push_back(f);
    }
  }
  return faces;
}

}  // namespace

// Copies of one point that `coreSeparateFans` left (solids touching at a point or along an edge)
// are moved apart, as corefinement's results are: a later step would take the contact for a
// crossing, and the crossing check refuses it. Each point's copies go as first guessed (see
// corePartingGuesses) where the faces around them then meet no face they can reach; otherwise the
// first other parting that leaves them so is taken. The guess misjudges wedges: where a cylinder
// touches a wall from inside, each copy's fan is a thin wedge of the wall and the cylinder, whose
// mean normal does not point into the wedge, and the other sheet's neighbours lie on its inner
// side. Returns the moved vertices; the caller's crossing check around them decides whether the
// parting holds. `hollowsMeet` as for corePartingGuesses.
std::vector<std::uint32_t> corePartTouchingCopies(TriangleMesh& mesh, std::vector<std::array<std::uint32_t, 2>> copies,
                                                  bool& hollowsMeet) {
  hollowsMeet = false;
  if (copies.empty()) return {};
  // Each point's vertex and its copies, one run per point.
  std::sort(copies.begin(), copies.end());
  std::vector<std::uint32_t> moved;
  for (std::size_t i = 0; i < copies.size(); ++i) {
    if (i == 0 || copies[i][0] != copies[i - 1][0]) moved.push_back(copies[i][0]);
    moved.push_back(copies[i][1]);
  }
  std::vector<CoreContactRun> runs;
  const std::vector<CoreCopyParting> partings = corePartingGuesses(mesh, moved, runs, hollowsMeet);
  const CoreContactFaces faces = coreContactFaces(mesh, partings, runs);
  for (const CoreContactRun& run : runs) corePlaceCopies(mesh, partings, run, 0);
  std::vector<std::size_t> chosen(runs.size(), 0);
  constexpr std::size_t kChoices = kCorePartingSenses * kCorePartingScales.size();
  for (int round = 0; round < kCorePartingRounds; ++round) {
    bool changed = false;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      if (LocalCrossingCheck::isSoundAmong(mesh, faces.fans[r], faces.reach[r])) continue;
      bool found = false;
      for (std::size_t choice = 0; choice < kChoices && !found; ++choice) {
        if (choice == chosen[r]) continue;
        corePlaceCopies(mesh, partings, runs[r], choice);
        found = LocalCrossingCheck::isSoundAmong(mesh, faces.fans[r], faces.reach[r]);
        if (found) chosen[r] = choice;
      }
      if (!found) corePlaceCopies(mesh, partings, runs[r], chosen[r]);
      changed = changed || found;
    }
    if (!changed) break;
  }
  return moved;
}

namespace {

// Two triangles that are one surface across an edge that more triangles share (see
// corePairsAtSharedEdges): `face` runs from `from` to `to`, `partner` the other way.
struct CoreSlitSheet {
  std::uint32_t face, partner;
  std::uint32_t from, to;
  std::uint32_t faceApex, partnerApex;
};

// Where the sheet's edge is bent open (see coreOpenSlits), or nothing where its two triangles do
// not tell which way their wedge of solid lies.
std::optional<CorePoint> coreSlitOpening(const TriangleMesh& mesh, const CoreSlitSheet& sheet) {
  const CorePoint& a = mesh.vertices[sheet.from];
  const CorePoint& b = mesh.vertices[sheet.to];
  const CorePoint edge = coreMinus(b, a);
  const double length = std::sqrt(coreDot(edge, edge));
  // Outward normals; their sum, turned inward, points into the wedge of solid the two bound.
  const CorePoint faceNormal = coreCross(edge, coreMinus(mesh.vertices[sheet.faceApex], a));
  const CorePoint partnerNormal = coreCross(coreMinus(a, b), coreMinus(mesh.vertices[sheet.partnerApex], b));
  const double faceArea = std::sqrt(coreDot(faceNormal, faceNormal));
  const double partnerArea = std::sqrt(coreDot(partnerNormal, partnerNormal));
  if (!(length > 0.0 && faceArea > 0.0 && partnerArea > 0.0) || !std::isfinite(faceArea * partnerArea)) {
    return std::nullopt;
  }
  CorePoint inward{};
  for (int axis = 0; axis < 3; ++axis)
    inward[axis] = -(faceNormal[axis] / faceArea + partnerNormal[axis] / partnerArea);
  const double size = std::sqrt(coreDot(inward, inward));
  if (!(size > 0.0)) return std::nullopt;
  // Each triangle's height over the edge is its area over the edge's length.
  const double distance = std::min(1e-7, 0.01 * std::min({length, faceArea / length, partnerArea / length}));
  CorePoint place{};
  for (int axis = 0; axis < 3; ++axis) place[axis] = (a[axis] + b[axis]) / 2 + distance * inward[axis] / size;
  return place;
}

}  // namespace

// Where the result touches itself along an edge whose two ends each join one fan, four triangles
// still share the edge after coreSeparateFans: the side of a hollow meets a cutter's edge along a
// segment, and the two wedges of solid that the contact parts are one solid around the segment's
// ends, a slit closed at both ends. No copy of an end tells the sheets apart, so every sheet of the
// edge but the first (two triangles paired as in corePairsAtSharedEdges) is bent at a new vertex
// halfway along it, moved into its own wedge by a distance far below print resolution (at most
// 1e-7, and a hundredth of the sheet's height over the edge): the slit opens by that much, as a
// cutter grown by a hair opens it in corefinement. A triangle on two such edges is bent at the
// first only. Returns the new vertices; the caller's crossing check around them decides whether
// the opening holds.
std::vector<std::uint32_t> coreOpenSlits(TriangleMesh& mesh,
                                         const std::vector<std::pair<CoreSideKey, std::uint32_t>>& pairs) {
  std::vector<std::pair<CoreEdge, CoreSlitSheet>> sheets;
  for (const auto& [key, partner] : pairs) {
    const auto face = static_cast<std::uint32_t>(key / 4);
    // Each sheet is filed from both of its triangles: taken once.
    if (face > partner) continue;
    const auto& t = mesh.triangles[face];
    const auto side = static_cast<std::uint32_t>(key % 4);
    const std::uint32_t from = t[side];
    const std::uint32_t to = t[(side + 1) % 3];
    const auto& u = mesh.triangles[partner];
    std::uint32_t k = 0;
    while (k < 3 && !(u[k] == to && u[(k + 1) % 3] == from)) ++k;
    if (k == 3) continue;
    sheets.push_back(
        {{std::min(from, to), std::max(from, to)}, {face, partner, from, to, t[(side + 2) % 3], u[(k + 2) % 3]}});
  }
  std::sort(sheets.begin(), sheets.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second.face < y.second.face;
  });
  std::vector<std::uint32_t> opened;
  std::vector<bool> bent(mesh.triangles.size(), false);
  for (std::size_t i = 1; i < sheets.size(); ++i) {
    if (sheets[i].first != sheets[i - 1].first) continue;
    const CoreSlitSheet& sheet = sheets[i].second;
    if (bent[sheet.face] || bent[sheet.partner]) continue;
    const std::optional<CorePoint> place = coreSlitOpening(mesh, sheet);
    if (!place) continue;
    const auto middle = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(*place);
    mesh.triangles[sheet.face] = {sheet.from, middle, sheet.faceApex};
    mesh.triangles.push_back({middle, sheet.to, sheet.faceApex});
    mesh.triangles[sheet.partner] = {sheet.to, middle, sheet.partnerApex};
    mesh.triangles.push_back({middle, sheet.from, sheet.partnerApex});
    bent[sheet.face] = bent[sheet.partner] = true;
    opened.push_back(middle);
  }
  return opened;
}

}  // namespace zelto::meshlib::detail
