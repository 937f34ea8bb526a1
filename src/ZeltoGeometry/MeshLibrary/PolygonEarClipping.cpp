#include "ZeltoGeometry/MeshLibrary/PolygonEarClipping.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <queue>
#include <span>
#include <tuple>

#include <boost/container/small_vector.hpp>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"

namespace zelto::meshlib {

namespace {

using EarPoint = PolygonEarClipping::Point2;

// Twice the area of a corner's triangle over its longest side squared, below which the corner
// counts as on a straight line.
constexpr double kEarSliver = 1e-9;
// Twice the area of a triangle over its longest side squared, up to which a remainder without ears
// counts as lying on one line. Drawn along the face's normal, an area is at least 1/sqrt(3) of its
// own, so such a triangle stays below the core's flat share (1e-12) in space.
constexpr double kEarFlat = 1e-13;
// Polygons up to this many corners choose the best ear by a scan, larger ones from a heap.
constexpr std::size_t kEarBestOf = 48;
// Loops up to this many corners are looked over corner by corner: an ear is checked against each
// corner, and a corner passed twice is found pair by pair. Larger ones file their corners in a grid
// or sort them.
constexpr std::size_t kEarUnfiled = 16;

double earCross(const EarPoint& a, const EarPoint& b, const EarPoint& c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Inside or on the boundary of the counter-clockwise triangle a b c.
bool earContains(const EarPoint& a, const EarPoint& b, const EarPoint& c, const EarPoint& p) {
  return earCross(a, b, p) >= 0.0 && earCross(b, c, p) >= 0.0 && earCross(c, a, p) >= 0.0;
}

// The angle from direction `from` counter-clockwise to direction `to`, in [0, 2π).
double earTurn(const EarPoint& from, const EarPoint& to) {
  const double angle = std::atan2(from[0] * to[1] - from[1] * to[0], from[0] * to[0] + from[1] * to[1]);
  return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

// The hole's point a bridge leaves from: the furthest along x, the lowest of those.
std::size_t earRightmost(const std::vector<EarPoint>& points, const std::vector<std::uint32_t>& hole) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < hole.size(); ++i) {
    const EarPoint& p = points[hole[i]];
    const EarPoint& best = points[hole[start]];
    if (p[0] > best[0] || (p[0] == best[0] && p[1] < best[1])) start = i;
  }
  return start;
}

// Where bridges made several copies of a point in the loop, the copy whose corner opens towards
// `towards`: a bridge from any other copy would cross the loop.
std::size_t earWedgeCopy(const std::vector<EarPoint>& points, const std::vector<std::uint32_t>& loop,
                         std::size_t chosen, const EarPoint& towards) {
  const std::size_t n = loop.size();
  const EarPoint& q = points[loop[chosen]];
  const auto direction = [&q](const EarPoint& p) { return EarPoint{p[0] - q[0], p[1] - q[1]}; };
  for (std::size_t i = 0; i < n; ++i) {
    if (loop[i] != loop[chosen]) continue;
    const EarPoint next = direction(points[loop[(i + 1) % n]]);
    const EarPoint previous = direction(points[loop[(i + n - 1) % n]]);
    if (earTurn(next, direction(towards)) < earTurn(next, previous)) return i;
  }
  return chosen;
}

// Joins a hole to the outline by a pair of edges from its rightmost point to a point of the outline
// it sees along +x (the usual bridge), so that one loop remains.
bool earBridge(const std::vector<EarPoint>& points, std::vector<std::uint32_t>& outline,
               const std::vector<std::uint32_t>& hole) {
  const std::size_t start = earRightmost(points, hole);
  const EarPoint& m = points[hole[start]];
  // The nearest crossing of the ray from m along +x with an outline edge.
  double nearest = std::numeric_limits<double>::infinity();
  std::size_t edge = outline.size();
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const EarPoint& a = points[outline[i]];
    const EarPoint& b = points[outline[(i + 1) % outline.size()]];
    if ((a[1] > m[1]) == (b[1] > m[1])) continue;
    const double x = a[0] + (m[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
    if (x >= m[0] && x < nearest) {
      nearest = x;
      edge = i;
    }
  }
  if (edge == outline.size()) return false;
  // The edge's endpoint furthest along x, unless an outline point lies in the triangle it spans
  // with the ray: then the one of those at the smallest angle to the ray.
  std::size_t target =
      points[outline[edge]][0] > points[outline[(edge + 1) % outline.size()]][0] ? edge : (edge + 1) % outline.size();
  const EarPoint hit{nearest, m[1]};
  const std::uint32_t edgeEnd = outline[target];
  const EarPoint& p = points[edgeEnd];
  double bestAngle = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const EarPoint& q = points[outline[i]];
    // The edge's end itself, also where a bridge made a second copy of it, is no blocker.
    if (outline[i] == edgeEnd || q[0] < m[0]) continue;
    const bool inside = p[1] < m[1] ? earContains(m, p, hit, q) || earContains(m, hit, p, q)
                                    : earContains(m, hit, p, q) || earContains(m, p, hit, q);
    if (!inside) continue;
    const double angle = std::abs(q[1] - m[1]) / std::max(q[0] - m[0], 1e-300);
    if (angle < bestAngle) {
      bestAngle = angle;
      target = i;
    }
  }
  target = earWedgeCopy(points, outline, target, m);
  std::vector<std::uint32_t> joined(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(target) + 1);
  for (std::size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(start + k) % hole.size()]);
  joined.insert(joined.end(), outline.begin() + static_cast<std::ptrdiff_t>(target), outline.end());
  outline = std::move(joined);
  return true;
}

// The outline as a ring of nodes that holes are spliced into by bridges: a pair of edges from a
// hole's rightmost point to a point of the ring it sees along +x (the usual bridge), so that one
// loop remains. The ring's edges and nodes are filed in bands of y, so that the ray from a hole
// meets only the edges of its band: with hundreds of holes, a scan of the whole ring per hole
// would dominate.
class EarBridges {
 public:
  EarBridges(const std::vector<EarPoint>& points, const std::vector<std::uint32_t>& outline, double lowY, double highY,
             std::size_t pointCount)
      : points_(points),
        lowY_(lowY),
        bands_(static_cast<std::size_t>(std::clamp(std::sqrt(static_cast<double>(pointCount)), 1.0, 4096.0))),
        bandHeight_((highY - lowY) / static_cast<double>(bands_)),
        firstCopy_(points.size(), kNoNode),
        edgesOfBand_(bands_),
        nodesOfBand_(bands_) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      addNode(outline[i]);
      next_.push_back(static_cast<std::uint32_t>((i + 1) % outline.size()));
      previous_.push_back(static_cast<std::uint32_t>((i + outline.size() - 1) % outline.size()));
    }
    for (std::uint32_t node = 0; node < next_.size(); ++node) fileEdge(node);
  }

  bool join(const std::vector<std::uint32_t>& hole) {
    const std::size_t start = earRightmost(points_, hole);
    const EarPoint& m = points_[hole[start]];
    // The nearest crossing of the ray from m along +x with an edge of the ring.
    double nearest = std::numeric_limits<double>::infinity();
    std::uint32_t edge = kNoNode;
    for (const std::uint32_t node : edgesOfBand_[band(m[1])]) {
      const EarPoint& a = at(node);
      const EarPoint& b = at(next_[node]);
      if ((a[1] > m[1]) == (b[1] > m[1])) continue;
      const double x = a[0] + (m[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
      if (x >= m[0] && (x < nearest || (x == nearest && node < edge))) {
        nearest = x;
        edge = node;
      }
    }
    if (edge == kNoNode) return false;
    // The edge's end furthest along x, unless a point of the ring lies in the triangle it spans
    // with the ray: then the one of those at the smallest angle to the ray.
    std::uint32_t target = at(edge)[0] > at(next_[edge])[0] ? edge : next_[edge];
    const EarPoint hit{nearest, m[1]};
    const std::uint32_t edgeEnd = point_[target];
    const EarPoint p = at(target);
    // Points inside the triangle lie at smaller angles than p; on the line from m to p, only a
    // nearer one hides p.
    const auto angleOf = [&m](const EarPoint& q) { return std::abs(q[1] - m[1]) / std::max(q[0] - m[0], 1e-300); };
    double bestAngle = angleOf(p);
    for (std::size_t b = band(std::min(m[1], p[1])); b <= band(std::max(m[1], p[1])); ++b) {
      for (const std::uint32_t node : nodesOfBand_[b]) {
        const EarPoint& q = at(node);
        // The edge's end itself, also where a bridge made a second copy of it, is no blocker.
        if (point_[node] == edgeEnd || q[0] < m[0]) continue;
        const bool inside = p[1] < m[1] ? earContains(m, p, hit, q) || earContains(m, hit, p, q)
                                        : earContains(m, hit, p, q) || earContains(m, p, hit, q);
        if (!inside) continue;
        const double angle = angleOf(q);
        if (angle < bestAngle || (angle == bestAngle && q[0] < at(target)[0])) {
          bestAngle = angle;
          target = node;
        }
      }
    }
    splice(wedgeCopy(target, m), hole, start);
    return true;
  }

  std::vector<std::uint32_t> loop() const {
    std::vector<std::uint32_t> indices;
    indices.reserve(next_.size());
    std::uint32_t node = 0;
    do {
      indices.push_back(point_[node]);
      node = next_[node];
    } while (node != 0 && indices.size() <= next_.size());
    return indices;
  }

 private:
  static constexpr std::uint32_t kNoNode = std::numeric_limits<std::uint32_t>::max();

  const EarPoint& at(std::uint32_t node) const { return points_[point_[node]]; }

  std::size_t band(double y) const {
    if (!(bandHeight_ > 0)) return 0;
    return gridCellOf((y - lowY_) / bandHeight_, bands_);
  }

  std::uint32_t addNode(std::uint32_t point) {
    const auto node = static_cast<std::uint32_t>(point_.size());
    point_.push_back(point);
    nextCopy_.push_back(firstCopy_[point]);
    firstCopy_[point] = node;
    nodesOfBand_[band(points_[point][1])].push_back(node);
    return node;
  }

  // The edge from the node to its next, in every band it spans.
  void fileEdge(std::uint32_t node) {
    const double a = at(node)[1];
    const double b = at(next_[node])[1];
    for (std::size_t k = band(std::min(a, b)); k <= band(std::max(a, b)); ++k) edgesOfBand_[k].push_back(node);
  }

  // Where bridges made several copies of a point in the ring, the copy whose corner opens towards
  // `towards`: a bridge from any other copy would cross the ring.
  std::uint32_t wedgeCopy(std::uint32_t chosen, const EarPoint& towards) const {
    const EarPoint& q = at(chosen);
    const auto direction = [&q](const EarPoint& p) { return EarPoint{p[0] - q[0], p[1] - q[1]}; };
    // A copy whose corner holds the direction strictly inside, else one with it along a side:
    // where bridges run along one line, several corners touch that line.
    std::uint32_t alongSide = chosen;
    for (std::uint32_t node = firstCopy_[point_[chosen]]; node != kNoNode; node = nextCopy_[node]) {
      const EarPoint onward = direction(at(next_[node]));
      const EarPoint back = direction(at(previous_[node]));
      const double turn = earTurn(onward, direction(towards));
      if (turn >= earTurn(onward, back)) continue;
      if (turn > 0.0) return node;
      alongSide = node;
    }
    return alongSide;
  }

  // The ring goes from `target` round the hole from its point `start` back to it, then back to a
  // copy of `target` and on.
  void splice(std::uint32_t target, const std::vector<std::uint32_t>& hole, std::size_t start) {
    const std::uint32_t onward = next_[target];
    std::uint32_t last = target;
    std::vector<std::uint32_t> made;
    for (std::size_t k = 0; k <= hole.size(); ++k) {
      const std::uint32_t node = addNode(hole[(start + k) % hole.size()]);
      next_.push_back(kNoNode);
      previous_.push_back(last);
      next_[last] = node;
      last = node;
      made.push_back(node);
    }
    const std::uint32_t copy = addNode(point_[target]);
    next_.push_back(onward);
    previous_.push_back(last);
    next_[last] = copy;
    previous_[onward] = copy;
    fileEdge(target);
    for (const std::uint32_t node : made) fileEdge(node);
    fileEdge(copy);
  }

  const std::vector<EarPoint>& points_;
  double lowY_;
  std::size_t bands_;
  double bandHeight_;
  std::vector<std::uint32_t> point_;  // the point each node stands for
  std::vector<std::uint32_t> next_;
  std::vector<std::uint32_t> previous_;
  std::vector<std::uint32_t> firstCopy_;  // per point, its first node; further copies chained
  std::vector<std::uint32_t> nextCopy_;
  std::vector<std::vector<std::uint32_t>> edgesOfBand_;
  std::vector<std::vector<std::uint32_t>> nodesOfBand_;
};

// What is left when no corner is an ear: where every corner lies on one line within rounding, the
// rest is a strip narrower than rounding (two surfaces a unit in the last place apart, one of them
// cut along the other, or a crossing computed on a side of the face that came out a rounding error
// beyond it), fanned into triangles without area for the caller to settle; anything else is
// refused.
std::optional<std::vector<std::array<std::uint32_t, 3>>> earFlatRemainder(
    const std::vector<EarPoint>& points, std::span<const std::uint32_t> loop, const std::uint32_t* next,
    std::uint32_t first, std::size_t remaining, std::vector<std::array<std::uint32_t, 3>>& triangles) {
  const auto at = [&](std::uint32_t i) -> const EarPoint& { return points[loop[i]]; };
  const auto squared = [](const EarPoint& p, const EarPoint& q) {
    return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]);
  };
  for (std::uint32_t k = next[first], n = 2; n < remaining; k = next[k], ++n) {
    const EarPoint& a = at(first);
    const EarPoint& b = at(k);
    const EarPoint& c = at(next[k]);
    const double longest = std::max({squared(a, b), squared(b, c), squared(c, a)});
    if (std::abs(earCross(a, b, c)) > kEarFlat * longest) return std::nullopt;
    triangles.push_back({loop[first], loop[k], loop[next[k]]});
  }
  return std::move(triangles);
}

// Whether the corner at v turns back the way it came: a and c lie on one side of it, on one line
// within kEarFlat.
bool earIsFlatSpike(const EarPoint& a, const EarPoint& v, const EarPoint& c) {
  const EarPoint u{a[0] - v[0], a[1] - v[1]};
  const EarPoint w{c[0] - v[0], c[1] - v[1]};
  if (!(u[0] * w[0] + u[1] * w[1] > 0.0)) return false;
  const auto squared = [](const EarPoint& p, const EarPoint& q) {
    return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]);
  };
  const double longest = std::max({squared(a, v), squared(v, c), squared(c, a)});
  return std::abs(earCross(a, v, c)) <= kEarFlat * longest;
}

// Whether spikes narrower than rounding are cut off before the ears of the last corners (the scan
// of earCut, which a small loop takes throughout).
enum class EarSpikes { amongEars, first };

// Ear cutting of one loop of indices, counter-clockwise.
std::optional<std::vector<std::array<std::uint32_t, 3>>> earCut(const std::vector<EarPoint>& points,
                                                                std::span<const std::uint32_t> loop, EarSpikes spikes) {
  std::vector<std::array<std::uint32_t, 3>> triangles;
  if (loop.size() < 3) return triangles;
  if (loop.size() == 3) {
    // Most pieces of cut faces are triangles: they close as the last three corners of any loop do,
    // without the search's tables.
    if (earCross(points[loop[2]], points[loop[0]], points[loop[1]]) <= 0.0) {
      constexpr std::array<std::uint32_t, 3> kNext{1, 2, 0};
      return earFlatRemainder(points, loop, kNext.data(), 0, 3, triangles);
    }
    triangles.push_back({loop[2], loop[0], loop[1]});
    return triangles;
  }
  triangles.reserve(loop.size() - 2);
  const auto count = static_cast<std::uint32_t>(loop.size());
  // Each corner's neighbours along what is left of the loop, and whether it was clipped: one block,
  // on the stack for the small loops that most are.
  std::array<std::uint32_t, 3 * kEarUnfiled> smallLinks;
  std::vector<std::uint32_t> largeLinks(count > kEarUnfiled ? 3 * std::size_t{count} : 0);
  std::uint32_t* const next = count > kEarUnfiled ? largeLinks.data() : smallLinks.data();
  std::uint32_t* const previous = next + count;
  std::uint32_t* const clipped = previous + count;
  for (std::uint32_t i = 0; i < count; ++i) {
    next[i] = (i + 1) % count;
    previous[i] = (i + count - 1) % count;
    clipped[i] = 0;
  }
  const auto at = [&](std::uint32_t i) -> const EarPoint& { return points[loop[i]]; };
  // Whether corner k, not clipped and not a copy of a corner of the triangle a i c, lies in it.
  // Bridge copies of a corner do not block its ear.
  const auto blocks = [&](std::uint32_t k, std::uint32_t a, std::uint32_t i, std::uint32_t c) {
    if (clipped[k] != 0 || loop[k] == loop[a] || loop[k] == loop[i] || loop[k] == loop[c]) return false;
    return earContains(at(a), at(i), at(c), at(k));
  };
  // A larger loop's corners are filed in a grid of about one corner per cell, so that an ear is
  // checked only against the corners near it; clipped corners stay filed and are skipped.
  const bool gridded = count > kEarUnfiled;
  double lowX = 0.0, lowY = 0.0, cellX = 0.0, cellY = 0.0;
  std::size_t side = 1;
  const auto cellOf = [&](double value, double low, double size) {
    if (!(size > 0)) return std::size_t{0};
    return gridCellOf((value - low) / size, side);
  };
  std::vector<std::uint32_t> cellStart;
  std::vector<std::uint32_t> filed;
  if (gridded) {
    lowX = at(0)[0];
    lowY = at(0)[1];
    double highX = lowX, highY = lowY;
    for (std::uint32_t i = 1; i < count; ++i) {
      lowX = std::min(lowX, at(i)[0]);
      highX = std::max(highX, at(i)[0]);
      lowY = std::min(lowY, at(i)[1]);
      highY = std::max(highY, at(i)[1]);
    }
    side = static_cast<std::size_t>(std::clamp(std::sqrt(static_cast<double>(count)), 1.0, 1024.0));
    cellX = (highX - lowX) / static_cast<double>(side);
    cellY = (highY - lowY) / static_cast<double>(side);
    cellStart.assign(side * side + 1, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
      ++cellStart[cellOf(at(i)[0], lowX, cellX) * side + cellOf(at(i)[1], lowY, cellY) + 1];
    }
    for (std::size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
    filed.resize(count);
    std::vector<std::uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (std::uint32_t i = 0; i < count; ++i) {
      filed[fill[cellOf(at(i)[0], lowX, cellX) * side + cellOf(at(i)[1], lowY, cellY)]++] = i;
    }
  }
  // How well shaped the triangle at corner i is (twice its area over its longest side squared),
  // or -1 when it turns the wrong way.
  const auto earShape = [&](std::uint32_t i) {
    const EarPoint& a = at(previous[i]);
    const EarPoint& c = at(next[i]);
    const double area = earCross(a, at(i), c);
    if (area <= 0.0) return -1.0;
    const auto squared = [](const EarPoint& p, const EarPoint& q) {
      return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]);
    };
    return area / std::max({squared(a, at(i)), squared(at(i), c), squared(c, a)});
  };
  // Whether no other corner lies in the triangle at corner i.
  const auto earFree = [&](std::uint32_t i) {
    const std::uint32_t a = previous[i];
    const std::uint32_t c = next[i];
    if (!gridded) {
      for (std::uint32_t k = 0; k < count; ++k) {
        if (blocks(k, a, i, c)) return false;
      }
      return true;
    }
    const std::size_t x0 = cellOf(std::min({at(a)[0], at(i)[0], at(c)[0]}), lowX, cellX);
    const std::size_t x1 = cellOf(std::max({at(a)[0], at(i)[0], at(c)[0]}), lowX, cellX);
    const std::size_t y0 = cellOf(std::min({at(a)[1], at(i)[1], at(c)[1]}), lowY, cellY);
    const std::size_t y1 = cellOf(std::max({at(a)[1], at(i)[1], at(c)[1]}), lowY, cellY);
    for (std::size_t x = x0; x <= x1; ++x) {
      for (std::size_t y = y0; y <= y1; ++y) {
        for (std::uint32_t e = cellStart[x * side + y]; e < cellStart[x * side + y + 1]; ++e) {
          if (blocks(filed[e], a, i, c)) return false;
        }
      }
    }
    return true;
  };
  // The quality of each corner's ear once looked at (its shape, or -1 where it is no ear), kept from
  // one clip to the next: clipping a corner changes the ears of its two neighbours only, and may free
  // an ear it blocked but blocks none. Ears found blocked are looked at again each time.
  enum EarState : unsigned char { kEarUnknown, kEarKnown, kEarBlocked };
  std::array<double, kEarUnfiled> smallQualities;
  std::array<EarState, kEarUnfiled> smallStates;
  std::vector<double> largeQualities(count > kEarUnfiled ? count : 0);
  std::vector<EarState> largeStates(count > kEarUnfiled ? count : 0);
  double* const qualities = count > kEarUnfiled ? largeQualities.data() : smallQualities.data();
  EarState* const states = count > kEarUnfiled ? largeStates.data() : smallStates.data();
  std::fill(states, states + count, kEarUnknown);
  const auto earQuality = [&](std::uint32_t i) {
    if (states[i] == kEarKnown) return qualities[i];
    const double shape = earShape(i);
    const bool blocked = shape > 0.0 && !earFree(i);
    states[i] = blocked ? kEarBlocked : kEarKnown;
    qualities[i] = shape > 0.0 && !blocked ? shape : -1.0;
    return qualities[i];
  };
  const auto clip = [&](std::uint32_t i) {
    triangles.push_back({loop[previous[i]], loop[i], loop[next[i]]});
    clipped[i] = 1;
    next[previous[i]] = next[i];
    previous[next[i]] = previous[i];
    states[previous[i]] = states[next[i]] = kEarUnknown;
  };
  std::size_t remaining = loop.size();
  std::uint32_t current = 0;
  if (remaining > kEarBestOf) {
    // Large pieces take their best ear too, from a heap: the first ear found would make long fans,
    // which the flips after a cut would then have to undo one by one. Clipping a corner changes
    // the ears of its neighbours, which are offered again; it can also free an ear elsewhere that
    // it blocked, which a pass over all corners finds once the heap runs dry.
    std::vector<std::uint32_t> version(loop.size(), 0);
    std::priority_queue<std::tuple<double, std::uint32_t, std::uint32_t>> heap;
    // Corners are offered by shape alone; whether another corner blocks the ear is asked only
    // when it comes out on top, so the long triangles over bridges are rarely looked into.
    const auto offer = [&](std::uint32_t i) {
      // An entry offered before is void from now on, whether this one is an ear or not.
      const std::uint32_t stamp = ++version[i];
      const double shape = earShape(i);
      if (shape > 0.0) heap.emplace(shape, i, stamp);
    };
    for (std::uint32_t i = 0; i < loop.size(); ++i) offer(i);
    bool offeredAll = false;
    while (remaining > kEarBestOf) {
      if (heap.empty()) {
        // Every corner was looked at since the last clip without an ear.
        if (offeredAll) return std::nullopt;
        for (std::uint32_t k = next[current], n = 0; n < remaining; k = next[k], ++n) offer(k);
        offeredAll = true;
        continue;
      }
      const auto [shape, i, stamp] = heap.top();
      heap.pop();
      if (clipped[i] != 0 || stamp != version[i] || !earFree(i)) continue;
      const std::uint32_t before = previous[i];
      const std::uint32_t after = next[i];
      clip(i);
      --remaining;
      offeredAll = false;
      offer(before);
      offer(after);
      current = after;
    }
  }
  // The tip of a spike out and back along one line, narrower than rounding, if the loop has one.
  const auto flatSpikeTip = [&]() -> std::optional<std::uint32_t> {
    for (std::uint32_t k = next[current], n = 0; n < remaining; k = next[k], ++n) {
      if (earIsFlatSpike(at(previous[k]), at(k), at(next[k]))) return k;
    }
    return std::nullopt;
  };
  while (remaining > 3) {
    // A spike goes first, as a triangle without area that the caller settles: rounding can turn
    // its tip either way, and an ear beside it then takes in the spike's far side, leaving a last
    // triangle turned over.
    if (const std::optional<std::uint32_t> tip = spikes == EarSpikes::first ? flatSpikeTip() : std::nullopt) {
      current = next[*tip];
      clip(*tip);
      --remaining;
      continue;
    }
    // Small pieces take their best ear each time: points computed on one straight line come out a
    // rounding error off it, and a first-found ear could leave three of them for last, a sliver
    // folded either way. A scan costs no more than the heap here.
    double best = -1.0;
    for (std::uint32_t k = next[current], n = 0; n < remaining; k = next[k], ++n) {
      const double quality = earQuality(k);
      if (quality > best) {
        best = quality;
        current = k;
      }
    }
    if (best < 0.0) return earFlatRemainder(points, loop, next, current, remaining, triangles);
    const std::uint32_t following = next[current];
    clip(current);
    current = following;
    --remaining;
  }
  // The last three corners close the polygon only if they turn the right way.
  if (earCross(at(previous[current]), at(current), at(next[current])) <= 0.0) {
    return earFlatRemainder(points, loop, next, current, remaining, triangles);
  }
  triangles.push_back({loop[previous[current]], loop[current], loop[next[current]]});
  return triangles;
}

// Whether every triangle turns left, none a sliver turned over by rounding.
bool earAllTurnLeft(const std::vector<EarPoint>& points, const std::vector<std::array<std::uint32_t, 3>>& triangles) {
  return std::all_of(triangles.begin(), triangles.end(),
                     [&points](const auto& t) { return earCross(points[t[0]], points[t[1]], points[t[2]]) > 0.0; });
}

// The corners a side of a loop's kept corners takes back, `corners[begin]` to `corners[end - 1]`
// of a list of them, in order from `from` to `to`; `done` once they are back in, or where a later
// run on the same side replaced them.
struct EarPutBack {
  std::uint32_t from;
  std::uint32_t to;
  std::uint32_t begin;
  std::uint32_t end;
  bool done;
};
// Sides taking corners back per loop, for which room is kept on the stack.
constexpr std::size_t kEarFewRuns = 8;

// The triangles of one loop (holes bridged in), counter-clockwise.
std::optional<std::vector<std::array<std::uint32_t, 3>>> earTriangulateLoop(const std::vector<EarPoint>& points,
                                                                            const std::vector<std::uint32_t>& loop,
                                                                            EarSpikes spikes) {
  // Corners on the straight line between their neighbours (points computed on one line come out
  // a rounding error off it) are left out of the ear cutting and put back on the triangle's side
  // they lie on: an ear through three of them would be a sliver folded either way. A triangle has
  // no such corner (most pieces of cut faces are triangles); it is cut from its second corner on, as
  // the scan below would keep it.
  if (loop.size() == 3) return earCut(points, std::array<std::uint32_t, 3>{loop[1], loop[2], loop[0]}, spikes);
  // Small loops, the most, keep their corners on the stack, and so do the few sides that take
  // corners back.
  boost::container::small_vector<std::uint32_t, kEarUnfiled> kept;
  boost::container::small_vector<EarPutBack, kEarFewRuns> putBack;
  boost::container::small_vector<std::uint32_t, kEarUnfiled> putBackCorners;
  const std::size_t n = loop.size();
  boost::container::small_vector<bool, kEarUnfiled> straight(n, false);
  for (std::size_t i = 0; i < n && n > 3; ++i) {
    const EarPoint& a = points[loop[(i + n - 1) % n]];
    const EarPoint& v = points[loop[i]];
    const EarPoint& b = points[loop[(i + 1) % n]];
    const auto squared = [](const EarPoint& p, const EarPoint& q) {
      return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]);
    };
    const double longest = std::max({squared(a, v), squared(v, b), squared(a, b)});
    const bool onward = (v[0] - a[0]) * (b[0] - v[0]) + (v[1] - a[1]) * (b[1] - v[1]) > 0.0;
    straight[i] = onward && std::abs(earCross(a, v, b)) <= kEarSliver * longest;
  }
  std::size_t start = 0;
  while (start < n && straight[start]) ++start;
  if (start < n) {
    kept.reserve(n);
    auto run = static_cast<std::uint32_t>(putBackCorners.size());
    for (std::size_t k = 1; k <= n; ++k) {
      const std::size_t i = (start + k) % n;
      if (straight[i]) {
        putBackCorners.push_back(loop[i]);
        continue;
      }
      const auto end = static_cast<std::uint32_t>(putBackCorners.size());
      const std::uint32_t from = loop[(start + k - (end - run) - 1 + n) % n];
      if (end > run) putBack.push_back({from, loop[i], run, end, false});
      run = end;
      kept.push_back(loop[i]);
    }
  }
  if (kept.size() < 3) {
    kept.assign(loop.begin(), loop.end());
    putBack.clear();
  }
  auto triangles = earCut(points, {kept.data(), kept.size()}, spikes);
  // Corners each on the line between their neighbours can still, run after run, leave a side that
  // passes a corner across the piece (a sliver thinner than the run's own bend, turned back at a
  // sharp point): the whole loop is then cut with every corner.
  if (!triangles && !putBack.empty()) return earCut(points, loop, spikes);
  if (!triangles || putBack.empty()) return triangles;
  // By side, for the look-ups; a side that comes twice (a loop passing a corner twice) keeps the
  // corners of its last run.
  const auto bySide = [](const EarPutBack& x, const EarPutBack& y) {
    return std::tie(x.from, x.to) < std::tie(y.from, y.to);
  };
  std::sort(putBack.begin(), putBack.end(), [](const EarPutBack& x, const EarPutBack& y) {
    return std::tie(x.from, x.to, x.begin) < std::tie(y.from, y.to, y.begin);
  });
  for (std::size_t i = 0; i + 1 < putBack.size(); ++i) {
    if (!bySide(putBack[i], putBack[i + 1])) putBack[i].done = true;
  }
  std::vector<std::array<std::uint32_t, 3>> result;
  result.reserve(loop.size());
  // A triangle may have points to put back on more than one side: its fan goes back to the list.
  std::vector<std::array<std::uint32_t, 3>> pending = std::move(*triangles);
  while (!pending.empty()) {
    const std::array<std::uint32_t, 3> t = pending.back();
    pending.pop_back();
    bool split = false;
    for (int k = 0; k < 3 && !split; ++k) {
      const EarPutBack side{t[k], t[(k + 1) % 3], 0, 0, false};
      auto found = std::lower_bound(putBack.begin(), putBack.end(), side, bySide);
      while (found != putBack.end() && !bySide(side, *found) && found->done) ++found;
      if (found == putBack.end() || bySide(side, *found)) continue;
      // A fan from the opposite corner over the side's points, in order.
      const std::uint32_t apex = t[(k + 2) % 3];
      std::uint32_t previous = t[k];
      for (std::uint32_t c = found->begin; c < found->end; ++c) {
        pending.push_back({previous, putBackCorners[c], apex});
        previous = putBackCorners[c];
      }
      pending.push_back({previous, t[(k + 1) % 3], apex});
      found->done = true;
      split = true;
    }
    if (!split) result.push_back(t);
  }
  if (std::any_of(putBack.begin(), putBack.end(), [](const EarPutBack& side) { return !side.done; })) {
    return std::nullopt;
  }
  // A side's points lie only nearly on it: where the apex of its fan lies on their line too, a
  // triangle of the fan has no area or turns over. The whole loop is then cut with every corner.
  if (!earAllTurnLeft(points, result)) return earCut(points, loop, spikes);
  return result;
}

// A loop that passes one corner twice (a piece touching itself at a point, or a spike out and back
// along one segment where the other surface runs along the face) cut as the loops between the
// passes, each on its own; a loop of two corners is a spike and covers nothing. Cut as one loop,
// the ears of one part could take in another, or no ear be left. Nothing where one of them cannot
// be cut.
std::optional<std::vector<std::array<std::uint32_t, 3>>> earTriangulatePinched(const std::vector<EarPoint>& points,
                                                                               const std::vector<std::uint32_t>& loop,
                                                                               EarSpikes spikes) {
  std::vector<std::array<std::uint32_t, 3>> triangles;
  std::vector<std::vector<std::uint32_t>> pending{loop};
  std::map<std::uint32_t, std::size_t> seen;
  while (!pending.empty()) {
    std::vector<std::uint32_t> current = std::move(pending.back());
    pending.pop_back();
    seen.clear();
    std::size_t first = current.size();
    std::size_t second = current.size();
    for (std::size_t i = 0; i < current.size() && second == current.size(); ++i) {
      const auto [at, inserted] = seen.try_emplace(current[i], i);
      if (!inserted) {
        first = at->second;
        second = i;
      }
    }
    if (second == current.size()) {
      if (current.size() < 3) continue;
      auto part = earTriangulateLoop(points, current, spikes);
      if (!part) return std::nullopt;
      triangles.insert(triangles.end(), part->begin(), part->end());
      continue;
    }
    // Each part is shorter than the loop: this ends.
    pending.emplace_back(current.begin() + static_cast<std::ptrdiff_t>(first),
                         current.begin() + static_cast<std::ptrdiff_t>(second));
    std::vector<std::uint32_t> rest(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(first));
    rest.insert(rest.end(), current.begin() + static_cast<std::ptrdiff_t>(second), current.end());
    pending.push_back(std::move(rest));
  }
  return triangles;
}

// Whether the loop passes a corner more than once: a small loop is looked over pair by pair.
bool earPassesTwice(const PolygonEarClipping::Loop& loop) {
  if (loop.size() <= kEarUnfiled) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      if (std::find(loop.begin() + static_cast<std::ptrdiff_t>(i) + 1, loop.end(), loop[i]) != loop.end()) return true;
    }
    return false;
  }
  std::vector<std::uint32_t> sorted = loop;
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// The triangles of the outline with its holes, whose indices are in range.
std::optional<std::vector<std::array<std::uint32_t, 3>>> earTriangulate(
    const std::vector<EarPoint>& points, const PolygonEarClipping::Loop& outline,
    const std::vector<PolygonEarClipping::Loop>& holes, EarSpikes spikes) {
  // Holes furthest along x first, so that a bridge never crosses a hole still to be joined.
  std::vector<std::pair<double, const PolygonEarClipping::Loop*>> order;
  double lowY = std::numeric_limits<double>::infinity();
  double highY = -lowY;
  std::size_t pointCount = outline.size();
  for (const PolygonEarClipping::Loop& hole : holes) {
    if (hole.size() < 3) continue;
    double x = -std::numeric_limits<double>::infinity();
    for (const std::uint32_t i : hole) {
      x = std::max(x, points[i][0]);
      lowY = std::min(lowY, points[i][1]);
      highY = std::max(highY, points[i][1]);
    }
    order.emplace_back(x, &hole);
    pointCount += hole.size();
  }
  if (order.empty()) {
    // Without holes there are no bridges: a corner passed twice is the piece's own.
    if (earPassesTwice(outline)) return earTriangulatePinched(points, outline, spikes);
    return earTriangulateLoop(points, outline, spikes);
  }
  if (outline.size() < 3) return std::nullopt;
  for (const std::uint32_t i : outline) {
    lowY = std::min(lowY, points[i][1]);
    highY = std::max(highY, points[i][1]);
  }
  std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  EarBridges ring(points, outline, lowY, highY, pointCount);
  if (std::all_of(order.begin(), order.end(), [&ring](const auto& entry) { return ring.join(*entry.second); })) {
    auto triangles = earTriangulateLoop(points, ring.loop(), spikes);
    if (triangles && earAllTurnLeft(points, *triangles)) return triangles;
  }
  // Where bridges run along one line through holes' corners, the ring can leave a sliver turned
  // over by rounding; the bridges are then made again by a scan of the loop per hole, whose other
  // choices of copies have held so far.
  std::vector<std::uint32_t> loop = outline;
  for (const auto& [x, hole] : order) {
    if (!earBridge(points, loop, *hole)) return std::nullopt;
  }
  return earTriangulateLoop(points, loop, spikes);
}

}  // namespace

std::optional<std::vector<std::array<std::uint32_t, 3>>> PolygonEarClipping::triangulate(
    const std::vector<Point2>& points, const Loop& outline, const std::vector<Loop>& holes) {
  const auto inRange = [&points](const Loop& loop) {
    return std::all_of(loop.begin(), loop.end(), [&points](std::uint32_t i) { return i < points.size(); });
  };
  if (!inRange(outline) || !std::all_of(holes.begin(), holes.end(), inRange)) return std::nullopt;
  if (auto triangles = earTriangulate(points, outline, holes, EarSpikes::amongEars)) return triangles;
  // Spikes go first only where ear cutting fails: where rounding left a spike's tip turned the
  // right way, its ear and the triangles around it stay as they were.
  return earTriangulate(points, outline, holes, EarSpikes::first);
}

}  // namespace zelto::meshlib
