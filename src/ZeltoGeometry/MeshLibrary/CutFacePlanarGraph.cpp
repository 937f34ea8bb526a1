#include "ZeltoGeometry/MeshLibrary/CutFacePlanarGraph.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

namespace zelto::meshlib {

namespace {

constexpr std::uint32_t kSplitNone = std::numeric_limits<std::uint32_t>::max();

// Thrown inside one split only, caught in `split`.
struct SplitFailure {
  MeshBooleanFailure failure;
};

struct SplitHalfedge {
  std::uint32_t from;
  std::uint32_t to;
  std::uint32_t reverse;  // kSplitNone for the face's own sides
  int inside;             // inside the other operand left of it (1), outside (0), not known (-1)
  std::uint32_t segment;  // kSplitNone for the face's own sides
  std::uint32_t cycle = kSplitNone;
};

// The halfedges leaving a node: the face's side, if any, and the segments.
struct SplitNode {
  std::uint32_t outSide = kSplitNone;
  std::array<std::uint32_t, 2> outSegments{kSplitNone, kSplitNone};
  std::uint32_t segmentCount = 0;
};

// Its halfedges are a run of the graph's list of halfedges in cycle order.
struct SplitCycle {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  bool alongSides = false;
  bool clockwise = false;
  std::uint32_t region = kSplitNone;  // for a clockwise loop, the piece it lies in
  PolygonEarClipping::Point2 low{};   // the rounded box of its nodes
  PolygonEarClipping::Point2 high{};
};

double splitDistance(const PolygonEarClipping::Point2& p, const PolygonEarClipping::Point2& a,
                     const PolygonEarClipping::Point2& b) {
  const double dx = b[0] - a[0];
  const double dy = b[1] - a[1];
  const double length = dx * dx + dy * dy;
  const double along = length > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length, 0.0, 1.0) : 0.0;
  return std::hypot(p[0] - a[0] - along * dx, p[1] - a[1] - along * dy);
}

// The tables of one split, whose buffers the next split reuses.
struct SplitTables {
  std::vector<SplitHalfedge> halfedges;
  std::vector<SplitCycle> cycles;
  std::vector<std::uint32_t> order;  // the halfedges of each cycle in turn
  std::vector<SplitNode> nodes;
  std::vector<std::uint32_t> pieceOfCycle;
  std::vector<int> inside;
  std::vector<double> areas;
  std::vector<char> turned;
  CutFacePlanarGraph::Split split;
};

class SplitGraph {
 public:
  SplitGraph(const CutFacePlanarGraph::Face& face, const std::vector<CutFacePlanarGraph::Segment>& segments,
             SplitTables& tables)
      : face_(face),
        segments_(segments),
        tables_(tables),
        halfedges_(tables.halfedges),
        cycles_(tables.cycles),
        order_(tables.order),
        nodes_(tables.nodes) {
    halfedges_.clear();
    cycles_.clear();
    order_.clear();
  }

  // The pieces into `result`, whose loops keep their buffers from the last face.
  void pieces(std::vector<CutFacePlanarGraph::Piece>& result) {
    build();
    trace();
    nestLoops();
    const std::vector<int>& inside = pieceInside();
    std::vector<std::uint32_t>& pieceOfCycle = tables_.pieceOfCycle;
    pieceOfCycle.assign(cycles_.size(), kSplitNone);
    std::size_t count = 0;
    for (std::uint32_t c = 0; c < cycles_.size(); ++c) {
      if (cycles_[c].clockwise) continue;
      pieceOfCycle[c] = static_cast<std::uint32_t>(count);
      if (count == result.size()) result.emplace_back();
      CutFacePlanarGraph::Piece& piece = result[count++];
      loopOf(c, piece.outline);
      piece.holes.clear();
      piece.inside = inside[c];
    }
    result.resize(count);
    for (std::uint32_t c = 0; c < cycles_.size(); ++c) {
      if (!cycles_[c].clockwise) continue;
      std::vector<CutFacePlanarGraph::Loop>& holes = result[pieceOfCycle[cycles_[c].region]].holes;
      loopOf(c, holes.emplace_back());
    }
  }

 private:
  static void fail(MeshBooleanFailure failure) { throw SplitFailure{failure}; }

  void build() {
    const std::size_t nodeCount = face_.points.size();
    if (nodeCount < 3 || face_.nodeEdges.size() != nodeCount) fail(MeshBooleanFailure::inconsistentCrossings);
    std::size_t sides = 3;
    for (const auto& nodes : face_.sideNodes) sides += nodes.size();
    halfedges_.reserve(sides + 2 * segments_.size());
    nodes_.assign(nodeCount, SplitNode{});
    for (std::uint32_t k = 0; k < 3; ++k) {
      int inside = face_.cornerInside[k];
      std::uint32_t from = k;
      for (const std::uint32_t to : face_.sideNodes[k]) {
        addSide(from, to, inside);
        from = to;
        inside ^= 1;
      }
      if (inside != face_.cornerInside[(k + 1) % 3]) fail(MeshBooleanFailure::inconsistentCrossings);
      addSide(from, (k + 1) % 3, inside);
    }
    for (std::uint32_t s = 0; s < segments_.size(); ++s) {
      const std::uint32_t u = segments_[s].from;
      const std::uint32_t v = segments_[s].to;
      if (u == v) continue;  // between two crossings at one point
      if (u < 3 || v < 3 || u >= nodeCount || v >= nodeCount) fail(MeshBooleanFailure::inconsistentCrossings);
      const auto h = static_cast<std::uint32_t>(halfedges_.size());
      halfedges_.push_back({u, v, h + 1, -1, s});
      halfedges_.push_back({v, u, h, -1, s});
      addSegment(u, h);
      addSegment(v, h + 1);
    }
    // Where the other surface passes through: one segment leaves each crossing on a side, and two
    // meet at each crossing inside the face.
    for (std::size_t n = 3; n < nodeCount; ++n) {
      if (nodes_[n].segmentCount != (nodes_[n].outSide != kSplitNone ? 1U : 2U)) {
        fail(MeshBooleanFailure::inconsistentCrossings);
      }
    }
  }

  void addSegment(std::uint32_t from, std::uint32_t h) {
    SplitNode& node = nodes_[from];
    if (node.segmentCount == 2) fail(MeshBooleanFailure::inconsistentCrossings);
    node.outSegments[node.segmentCount++] = h;
  }

  void addSide(std::uint32_t from, std::uint32_t to, int inside) {
    if (from >= nodes_.size() || to >= nodes_.size() || nodes_[from].outSide != kSplitNone) {
      fail(MeshBooleanFailure::inconsistentCrossings);
    }
    nodes_[from].outSide = static_cast<std::uint32_t>(halfedges_.size());
    halfedges_.push_back({from, to, kSplitNone, inside, kSplitNone});
  }

  // The piece lies left of its boundary: arriving along a side at a crossing, the way turns into the
  // face along the segment there; arriving along that segment it goes on along the side; inside the
  // face it goes on along the other segment.
  std::uint32_t following(std::uint32_t h) const {
    const SplitHalfedge& he = halfedges_[h];
    const std::uint32_t n = he.to;
    const SplitNode& node = nodes_[n];
    if (node.outSide != kSplitNone) return he.segment == kSplitNone && n >= 3 ? node.outSegments[0] : node.outSide;
    const auto& out = node.outSegments;
    return out[0] != he.reverse ? out[0] : out[1];
  }

  void trace() {
    order_.reserve(halfedges_.size());
    cycles_.reserve(halfedges_.size());
    for (std::uint32_t h = 0; h < halfedges_.size(); ++h) {
      if (halfedges_[h].cycle != kSplitNone) continue;
      SplitCycle cycle;
      cycle.first = static_cast<std::uint32_t>(order_.size());
      const auto index = static_cast<std::uint32_t>(cycles_.size());
      std::uint32_t g = h;
      for (; halfedges_[g].cycle == kSplitNone; g = following(g)) {
        halfedges_[g].cycle = index;
        order_.push_back(g);
        ++cycle.count;
        cycle.alongSides = cycle.alongSides || halfedges_[g].segment == kSplitNone;
      }
      // Each halfedge follows exactly one other, so the way comes back to where it started.
      if (g != h) fail(MeshBooleanFailure::inconsistentCrossings);
      cycles_.push_back(std::move(cycle));
    }
    // A loop of segments is traced once each way; the two run opposite.
    std::vector<char>& turned = tables_.turned;
    turned.assign(cycles_.size(), 0);
    for (std::uint32_t c = 0; c < cycles_.size(); ++c) {
      SplitCycle& cycle = cycles_[c];
      if (cycle.alongSides || turned[c] != 0) continue;
      const std::uint32_t twin = halfedges_[halfedges_[order_[cycle.first]].reverse].cycle;
      cycle.clockwise = turns(cycle) < 0;
      cycles_[twin].clockwise = !cycle.clockwise;
      turned[c] = turned[twin] = 1;
    }
  }

  // The direction from a crossing inside the face into the other surface's face `other`, along the
  // cut of that face: the edge's projection, along the edge through the crossing, onto this face.
  // Seen along the face's normal, x is counter-clockwise of y by less than a half turn when
  // det(x, y, edge) has the sign of the edge's way through the face.
  struct Leaving {
    const CutFacePlanarGraph::Point* edgeFrom;
    const CutFacePlanarGraph::Point* edgeTo;
    const CutFacePlanarGraph::Point* into;  // the corner of `other` off the edge
    int through;                            // the sign of normal · edge
  };

  Leaving leaving(std::uint32_t node, std::uint32_t segment) const {
    const auto& [p, q] = face_.nodeEdges[node];
    const auto& corners = face_.corners;
    Leaving result{&p, &q, nullptr,
                   PerturbedPredicates::determinant(corners[0], corners[1], corners[0], corners[2], p, q)};
    int onEdge = 0;
    for (const auto& corner : segments_[segment].other) {
      if (corner != p && corner != q) {
        result.into = &corner;
      } else {
        ++onEdge;
      }
    }
    // The face must hold the edge, and the edge must pass through this face's plane.
    if (onEdge != 2 || result.into == nullptr || result.through == 0) fail(MeshBooleanFailure::inconsistentCrossings);
    return result;
  }

  // The sign of (r1 - r0) × x seen along the face's normal, x leaving as given.
  static int sideOf(const CutFacePlanarGraph::Point& r0, const CutFacePlanarGraph::Point& r1, const Leaving& x) {
    return PerturbedPredicates::determinant(r0, r1, *x.edgeFrom, *x.into, *x.edgeFrom, *x.edgeTo) * x.through;
  }

  // How many times a loop of segments turns counter-clockwise (+1) or clockwise (-1): the number of
  // times its direction passes the direction of the face's first side, counted with the sense of
  // each turn. Each direction is counter-clockwise of that side by less than a half turn (class 1),
  // clockwise (-1), along it (2) or against it (-2); a direction along the side's line takes its
  // class from the one before it and the turn between them, turns being less than a half turn.
  int turns(const SplitCycle& cycle) const {
    const std::span<const std::uint32_t> halfedges = halfedgesOf(cycle);
    const std::size_t m = halfedges.size();
    const auto& r0 = face_.corners[0];
    const auto& r1 = face_.corners[1];
    // For each segment of the loop: its class, and the turn from it to the next.
    std::vector<int> classOf(m, 0);
    std::vector<int> turnAfter(m, 0);
    for (std::size_t j = 0; j < m; ++j) {
      const SplitHalfedge& arriving = halfedges_[halfedges[j]];
      const std::size_t next = (j + 1) % m;
      const Leaving back = leaving(arriving.to, arriving.segment);
      const Leaving ahead = leaving(arriving.to, halfedges_[halfedges[next]].segment);
      // The way in runs opposite to `back`.
      turnAfter[j] = -PerturbedPredicates::orient(*back.edgeFrom, *back.into, *ahead.into, *back.edgeTo) * back.through;
      classOf[next] = sideOf(r0, r1, ahead);
    }
    const auto known = std::find_if(classOf.begin(), classOf.end(), [](int c) { return c != 0; });
    if (known == classOf.end()) fail(MeshBooleanFailure::inconsistentCrossings);
    const auto start = static_cast<std::size_t>(known - classOf.begin());
    for (std::size_t step = 0; step + 1 < m; ++step) {
      const std::size_t j = (start + step) % m;
      const std::size_t next = (j + 1) % m;
      if (classOf[next] != 0) continue;
      const int turn = turnAfter[j];
      if (turn == 0) {
        classOf[next] = classOf[j];
      } else if (classOf[j] == 1 || classOf[j] == -1) {
        classOf[next] = turn == -classOf[j] ? 2 : -2;
      } else {
        fail(MeshBooleanFailure::inconsistentCrossings);  // a half turn
      }
    }
    // Counted on the halves [0, π) and [π, 2π) of the circle.
    const auto upper = [](int c) { return c == 1 || c == 2; };
    int count = 0;
    for (std::size_t j = 0; j < m; ++j) {
      const std::size_t next = (j + 1) % m;
      if (upper(classOf[j]) == upper(classOf[next])) continue;
      if (turnAfter[j] == 0) fail(MeshBooleanFailure::inconsistentCrossings);
      if (!upper(classOf[j]) && turnAfter[j] > 0) ++count;
      if (upper(classOf[j]) && turnAfter[j] < 0) --count;
    }
    if (count != 1 && count != -1) fail(MeshBooleanFailure::inconsistentCrossings);
    return count;
  }

  std::span<const std::uint32_t> halfedgesOf(const SplitCycle& cycle) const {
    return {order_.data() + cycle.first, cycle.count};
  }

  void loopOf(std::uint32_t c, CutFacePlanarGraph::Loop& loop) const {
    loop.clear();
    for (const std::uint32_t h : halfedgesOf(cycles_[c])) loop.push_back(halfedges_[h].from);
  }

  double area(const SplitCycle& cycle) const {
    double sum = 0.0;
    for (const std::uint32_t h : halfedgesOf(cycle)) {
      const auto& p = face_.points[halfedges_[h].from];
      const auto& q = face_.points[halfedges_[h].to];
      sum += p[0] * q[1] - p[1] * q[0];
    }
    return sum / 2;
  }

  // Whether the rounded point lies inside the cycle, by the crossings of a ray towards +x. Points off
  // by less than half the margin leave the answer as it is unless a side passes within the margin;
  // then nothing is said.
  std::optional<bool> encloses(const SplitCycle& cycle, const CutFacePlanarGraph::Point2& p, double margin) const {
    if (p[0] < cycle.low[0] - margin || p[0] > cycle.high[0] + margin || p[1] < cycle.low[1] - margin ||
        p[1] > cycle.high[1] + margin) {
      return false;
    }
    bool inside = false;
    for (const std::uint32_t h : halfedgesOf(cycle)) {
      const auto& a = face_.points[halfedges_[h].from];
      const auto& b = face_.points[halfedges_[h].to];
      if (splitDistance(p, a, b) <= margin) return std::nullopt;
      if ((a[1] > p[1]) != (b[1] > p[1])) {
        const double x = a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
        if (x > p[0]) inside = !inside;
      }
    }
    return inside;
  }

  // Each clockwise loop lies in the smallest piece around it. Loops touch nothing, so they are apart
  // from every other cycle by more than rounding unless the configuration is near-degenerate; a
  // node of the loop whose test is that close is not used, and a loop with no such node is refused,
  // unless one piece is all it can lie in.
  void nestLoops() {
    double extent = 0.0;
    for (const auto& p : face_.points) extent = std::max({extent, std::abs(p[0]), std::abs(p[1])});
    const double margin = 1e-12 * extent;
    std::vector<double>& areas = tables_.areas;
    areas.assign(cycles_.size(), 0.0);
    for (std::uint32_t c = 0; c < cycles_.size(); ++c) {
      SplitCycle& cycle = cycles_[c];
      if (cycle.clockwise) continue;
      areas[c] = area(cycle);
      cycle.low = cycle.high = face_.points[halfedges_[order_[cycle.first]].from];
      for (const std::uint32_t h : halfedgesOf(cycle)) {
        const auto& p = face_.points[halfedges_[h].from];
        for (int i = 0; i < 2; ++i) {
          cycle.low[i] = std::min(cycle.low[i], p[i]);
          cycle.high[i] = std::max(cycle.high[i], p[i]);
        }
      }
    }
    for (SplitCycle& hole : cycles_) {
      if (!hole.clockwise) continue;
      const std::uint32_t twin = halfedges_[halfedges_[order_[hole.first]].reverse].cycle;
      // The loop lies in some piece of the face: where only one piece is not its own inside, it lies
      // in that one, however near that piece's outline its points are drawn (a loop laid out round a
      // contact a hair from the face's side).
      std::uint32_t only = kSplitNone;
      std::size_t candidates = 0;
      for (std::uint32_t c = 0; c < cycles_.size(); ++c) {
        if (cycles_[c].clockwise || c == twin) continue;
        only = c;
        ++candidates;
      }
      if (candidates == 1) {
        hole.region = only;
        continue;
      }
      bool decided = false;
      for (const std::uint32_t h : halfedgesOf(hole)) {
        if (decided) break;
        const auto& probe = face_.points[halfedges_[h].from];
        std::uint32_t region = kSplitNone;
        bool certain = true;
        for (std::uint32_t c = 0; c < cycles_.size() && certain; ++c) {
          if (cycles_[c].clockwise || c == twin) continue;
          const std::optional<bool> in = encloses(cycles_[c], probe, margin);
          if (!in) {
            certain = false;
          } else if (*in && (region == kSplitNone || areas[c] < areas[region])) {
            region = c;
          }
        }
        if (certain) {
          if (region == kSplitNone) fail(MeshBooleanFailure::triangulation);
          hole.region = region;
          decided = true;
        }
      }
      if (!decided) fail(MeshBooleanFailure::triangulation);
    }
  }

  // Inside (1) or outside (0) the other operand, per cycle (a hole takes its piece's): known along
  // the face's sides, and flipping across each segment, where the other surface passes.
  const std::vector<int>& pieceInside() {
    const auto pieceOf = [&](std::uint32_t c) { return cycles_[c].clockwise ? cycles_[c].region : c; };
    std::vector<int>& inside = tables_.inside;
    inside.assign(cycles_.size(), -1);
    for (std::uint32_t c = 0; c < cycles_.size(); ++c) {
      for (const std::uint32_t h : halfedgesOf(cycles_[c])) {
        const int known = halfedges_[h].inside;
        if (known == -1) continue;
        int& piece = inside[pieceOf(c)];
        if (piece != -1 && piece != known) fail(MeshBooleanFailure::inconsistentCrossings);
        piece = known;
      }
    }
    for (bool changed = true; changed;) {
      changed = false;
      for (std::uint32_t c = 0; c < cycles_.size(); ++c) {
        for (const std::uint32_t h : halfedgesOf(cycles_[c])) {
          const std::uint32_t r = halfedges_[h].reverse;
          if (r == kSplitNone) continue;
          int& here = inside[pieceOf(c)];
          const int there = inside[pieceOf(halfedges_[r].cycle)];
          if (there == -1) continue;
          if (here == -1) {
            here = 1 - there;
            changed = true;
          } else if (here == there) {
            fail(MeshBooleanFailure::inconsistentCrossings);
          }
        }
      }
    }
    for (std::uint32_t c = 0; c < cycles_.size(); ++c) {
      if (inside[pieceOf(c)] == -1) fail(MeshBooleanFailure::inconsistentCrossings);
      inside[c] = inside[pieceOf(c)];
    }
    return inside;
  }

  const CutFacePlanarGraph::Face& face_;
  const std::vector<CutFacePlanarGraph::Segment>& segments_;
  SplitTables& tables_;
  std::vector<SplitHalfedge>& halfedges_;
  std::vector<SplitCycle>& cycles_;
  std::vector<std::uint32_t>& order_;
  std::vector<SplitNode>& nodes_;
};

}  // namespace

struct CutFacePlanarGraph::Tables : SplitTables {};

CutFacePlanarGraph::CutFacePlanarGraph() : tables_(std::make_unique<Tables>()) {}

CutFacePlanarGraph::~CutFacePlanarGraph() = default;

const CutFacePlanarGraph::Split& CutFacePlanarGraph::split(const Face& face, const std::vector<Segment>& segments) {
  Split& result = tables_->split;
  result.failure = MeshBooleanFailure::none;
  try {
    SplitGraph(face, segments, *tables_).pieces(result.pieces);
  } catch (const SplitFailure& failure) {
    result.failure = failure.failure;
    result.pieces.clear();
  }
  return result;
}

}  // namespace zelto::meshlib
