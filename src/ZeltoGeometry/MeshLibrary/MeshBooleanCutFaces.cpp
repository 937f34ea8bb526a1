// The assembly of the Boolean core's result: each kept face whole, and each cut face split along
// its segments, its kept pieces triangulated, over the kept vertices and the new ones.

#include "ZeltoGeometry/MeshLibrary/MeshBooleanCore.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/CutFacePlanarGraph.hpp"
#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"
#include "ZeltoGeometry/MeshLibrary/PolygonEarClipping.hpp"

namespace zelto::meshlib::detail {

namespace {

// A place that two distinct corners claim (see CoreEvaluation::fileCrossingsOnCorners).
constexpr std::uint64_t kCoreNoCorner = std::numeric_limits<std::uint64_t>::max();

}  // namespace

inline std::uint32_t CoreEvaluation::vertexOutput(std::uint32_t o, std::uint32_t vertex) {
  std::uint32_t& index = vertexOutput_[o][vertex];
  if (index == kCoreNone) {
    index = static_cast<std::uint32_t>(result_.vertices.size());
    result_.vertices.push_back(operands_[o].point(vertex));
  }
  return index;
}

// A crossing within a few units in the last place of a corner of its edge or face rounds onto
// it: the piece between them has no size in doubles (drawn, it turns either way, and no ear cuts
// it), so the crossing is that corner's vertex, in the faces of both operands alike. Each such
// place is filed with its corner; a place that two distinct corners would claim is left to the
// crossings.
void CoreEvaluation::fileCrossingsOnCorners() {
  cornerAt_.clear();
  const auto file = [this](const CorePoint& point, std::uint32_t o, std::uint32_t vertex) {
    if (!coreIsNear(operands_[o].point(vertex), point)) return;
    const std::uint64_t corner = (static_cast<std::uint64_t>(o) << 32) | vertex;
    const auto [at, inserted] = cornerAt_.try_emplace(point, corner);
    if (!inserted && at->second != corner) at->second = kCoreNoCorner;
  };
  for (std::uint32_t c = 0; c < crossings_.size(); ++c) {
    const CoreCrossing& crossing = crossings_[c];
    if (crossingRoot_[c] != c) continue;
    const std::uint32_t o = crossing.edgeOperand;
    for (const std::uint32_t v : operands_[o].edges[crossing.edge]) file(crossing.point, o, v);
    for (const std::uint32_t v : operands_[1 - o].mesh->triangles[crossing.face]) file(crossing.point, 1 - o, v);
  }
}

// The corner vertex a crossing at this place rounds onto, if any (see fileCrossingsOnCorners).
inline std::optional<std::uint64_t> CoreEvaluation::cornerAt(const CorePoint& point) const {
  const auto found = cornerAt_.find(point);
  if (found == cornerAt_.end() || found->second == kCoreNoCorner) return std::nullopt;
  return found->second;
}

// New vertices that round to one place are one vertex: the pieces between them had no size to
// hold in doubles, and are left out where the face is split.
inline std::uint32_t CoreEvaluation::crossingOutput(std::uint32_t c) {
  std::uint32_t& index = crossings_[c].output;
  if (index == kCoreNone) {
    const CorePoint& point = crossings_[c].point;
    const auto [at, inserted] = madeAt_.try_emplace(point, kCoreNone);
    if (!inserted) {
      joinedOutputs_.push_back(at->second);
    } else if (const std::optional<std::uint64_t> corner = cornerAt(point)) {
      at->second = vertexOutput(static_cast<std::uint32_t>(*corner >> 32), static_cast<std::uint32_t>(*corner));
      joinedOutputs_.push_back(at->second);
    } else {
      at->second = static_cast<std::uint32_t>(result_.vertices.size());
      result_.vertices.push_back(point);
    }
    index = at->second;
  }
  return index;
}

inline void CoreEvaluation::emit(std::uint32_t o, std::array<std::uint32_t, 3> triangle) {
  if (flips(o)) std::swap(triangle[1], triangle[2]);
  result_.triangles.push_back(triangle);
}

void CoreEvaluation::assembleFaces(std::uint32_t o) {
  const CoreOperand& x = operands_[o];
  const std::vector<CoreSegment>& segments = segments_[o];
  std::size_t next = 0;
  for (std::uint32_t f = 0; f < x.mesh->triangles.size(); ++f) {
    const std::size_t begin = next;
    while (next < segments.size() && segments[next].face == f) ++next;
    const auto& t = x.mesh->triangles[f];
    if (begin == next) {
      // An uncut face: its corners share one side (a crossing on a side would have cut it).
      if (keeps(o, inside_[o][t[0]])) emit(o, {vertexOutput(o, t[0]), vertexOutput(o, t[1]), vertexOutput(o, t[2])});
      continue;
    }
    assembleCutFace(o, f, begin, next);
  }
}

// The face split along its segments into pieces (see CutFacePlanarGraph); the kept pieces are
// triangulated. Kept out of line: inlined into the loop over all faces, it pushes that loop's own
// small steps (each vertex's output) out of line, which costs more than this call.
[[gnu::noinline]] void CoreEvaluation::assembleCutFace(std::uint32_t o, std::uint32_t f, std::size_t begin,
                                                       std::size_t end) {
  const auto& t = operands_[o].mesh->triangles[f];
  const std::vector<std::uint32_t>& nodeCrossing = cutFaceGraph(o, f, begin, end);
  // A crossing's room is taken along its own edge only. Where that edge passes a side of this
  // face a hair off it (a corner a unit in the last place off the other's), the crossings on
  // the edge are at one place there, and the step can carry the crossing through the face's side;
  // the face is then laid out again with a step far below that hair. So is a face whose pieces
  // turn over at the crossings' own places: the step passed a feature of the face smaller than
  // itself (steps of 1e-8 that earlier retries left), and the piece would fold over its
  // neighbours. Faces where nothing touches take the crossings where they are, and so fail for
  // good.
  constexpr std::array<double, 3> kShares{1.0, 0x1p-32, 0x1p-64};
  std::vector<std::array<std::uint32_t, 3>>& pieces = cutPieces_;
  for (std::size_t attempt = 0;; ++attempt) {
    const MeshBooleanFailure failure = splitCutFace(o, f, nodeCrossing, kShares[attempt], pieces);
    if (failure == MeshBooleanFailure::none) {
      if (!touching_ || attempt + 1 == kShares.size() || !hasFoldedPiece(o, f, nodeCrossing, pieces)) break;
      continue;
    }
    if (!touching_ || attempt + 1 == kShares.size()) throw CoreFailure{failure};
  }
  for (const auto& piece : pieces) {
    std::array<std::uint32_t, 3> corners{};
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t n = piece[k];
      corners[k] = n < 3 ? vertexOutput(o, t[n]) : crossingOutput(nodeCrossing[n]);
    }
    emit(o, corners);
  }
}

// Whether a piece, drawn at the nodes' own places rather than their layout's, turns over against
// its face.
inline bool CoreEvaluation::hasFoldedPiece(std::uint32_t o, std::uint32_t f,
                                           const std::vector<std::uint32_t>& nodeCrossing,
                                           const std::vector<std::array<std::uint32_t, 3>>& pieces) const {
  const CoreOperand& x = operands_[o];
  const auto& t = x.mesh->triangles[f];
  const CorePoint normal = coreCross(coreMinus(x.point(t[1]), x.point(t[0])), coreMinus(x.point(t[2]), x.point(t[0])));
  const auto place = [&](std::uint32_t n) -> const CorePoint& {
    return n < 3 ? x.point(t[n]) : crossings_[nodeCrossing[n]].point;
  };
  for (const auto& piece : pieces) {
    const CorePoint a = place(piece[0]);
    const CorePoint side = coreCross(coreMinus(place(piece[1]), a), coreMinus(place(piece[2]), a));
    if (coreDot(side, normal) < 0) return true;
  }
  return false;
}

// The kept pieces of the cut face triangulated, as triangles of its nodes, with its layout's
// step scaled by `share`.
inline MeshBooleanFailure CoreEvaluation::splitCutFace(std::uint32_t o, std::uint32_t f,
                                                       const std::vector<std::uint32_t>& nodeCrossing, double share,
                                                       std::vector<std::array<std::uint32_t, 3>>& pieces) {
  pieces.clear();
  layOutFace(o, nodeCrossing, share);
  const std::vector<std::uint32_t>& same = nodesAtOnePlace(o, f, nodeCrossing);
  drawCutFace(o, f, nodeCrossing, same);
  const CutFacePlanarGraph::Split& split = cutFaceGraph_.split(splitFace_, splitSegments_);
  if (split.failure != MeshBooleanFailure::none) return split.failure;

  const auto join = [&same](const PolygonEarClipping::Loop& loop, PolygonEarClipping::Loop& into) {
    into.clear();
    for (const std::uint32_t n : loop) {
      if (into.empty() || same[n] != into.back()) into.push_back(same[n]);
    }
    while (into.size() > 1 && into.back() == into.front()) into.pop_back();
  };
  PolygonEarClipping::Loop& outline = cutOutline_;
  std::vector<PolygonEarClipping::Loop>& holes = cutHoles_;
  for (const CutFacePlanarGraph::Piece& piece : split.pieces) {
    if (!keeps(o, piece.inside)) continue;
    join(piece.outline, outline);
    if (outline.size() < 3) continue;  // a piece of no size in doubles
    holes.resize(piece.holes.size());
    std::size_t holeCount = 0;
    for (const PolygonEarClipping::Loop& hole : piece.holes) {
      join(hole, holes[holeCount]);
      if (holes[holeCount].size() >= 3) ++holeCount;
    }
    holes.resize(holeCount);
    const auto triangles = PolygonEarClipping::triangulate(splitFace_.points, outline, holes);
    if (!triangles) return MeshBooleanFailure::triangulation;
    for (const auto& triangle : *triangles) pieces.push_back({triangle[0], triangle[1], triangle[2]});
  }
  return MeshBooleanFailure::none;
}

// The planar graph of a cut face, into `splitFace_` and `splitSegments_` (kept from face to face
// so that their buffers are reused). Nodes are the three corners, then crossings; the crossing of
// each node is returned.
inline const std::vector<std::uint32_t>& CoreEvaluation::cutFaceGraph(std::uint32_t o, std::uint32_t f,
                                                                      std::size_t begin, std::size_t end) {
  const CoreOperand& x = operands_[o];
  const CoreOperand& y = operands_[1 - o];
  const auto& t = x.mesh->triangles[f];
  std::vector<std::uint32_t>& nodeCrossing = cutNodeCrossing_;
  nodeCrossing.assign(3, kCoreNone);
  // The node of each crossing, kept from face to face and cleared again below for the crossings
  // of this one.
  std::vector<std::uint32_t>& nodeOf = nodeOfCrossing_;
  if (nodeOf.size() != crossings_.size()) nodeOf.assign(crossings_.size(), kCoreNone);
  const auto node = [&](std::uint32_t crossing) {
    const std::uint32_t c = crossingRoot_[crossing];
    if (nodeOf[c] == kCoreNone) {
      nodeOf[c] = static_cast<std::uint32_t>(nodeCrossing.size());
      nodeCrossing.push_back(c);
    }
    return nodeOf[c];
  };
  const auto corners = [](const CoreOperand& operand, std::uint32_t face) {
    const auto& corner = operand.mesh->triangles[face];
    return std::array<CorePoint, 3>{operand.point(corner[0]), operand.point(corner[1]), operand.point(corner[2])};
  };
  CutFacePlanarGraph::Face& face = splitFace_;
  face.corners = corners(x, f);
  for (std::uint32_t k = 0; k < 3; ++k) {
    const std::uint32_t e = x.faceEdges[f][k];
    const std::span<std::uint32_t> list = edgeCrossings_[o].of(e);
    if (ordered_[o].empty()) ordered_[o].assign(x.edges.size(), false);
    if (!ordered_[o][e]) orderAlongEdge(o, e, list);
    ordered_[o][e] = true;
    const bool forward = x.edges[e][0] == t[k];
    face.sideNodes[k].clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
      face.sideNodes[k].push_back(node(list[forward ? i : list.size() - 1 - i]));
    }
    face.cornerInside[k] = inside_[o][t[k]];
  }
  splitSegments_.clear();
  for (std::size_t s = begin; s < end; ++s) {
    const CoreSegment& segment = segments_[o][s];
    splitSegments_.push_back({node(segment.from), node(segment.to), corners(y, segment.other)});
  }
  // Crossings inside the face are where edges of the other operand pass through it.
  face.nodeEdges.assign(nodeCrossing.size(), {});
  for (std::size_t s = begin; s < end; ++s) {
    for (const std::uint32_t c : {segments_[o][s].from, segments_[o][s].to}) {
      if (crossings_[c].edgeOperand == o) continue;
      const CoreEdge& edge = y.edges[crossings_[c].edge];
      face.nodeEdges[node(c)] = {y.point(edge[0]), y.point(edge[1])};
    }
  }
  for (std::size_t n = 3; n < nodeCrossing.size(); ++n) nodeOf[nodeCrossing[n]] = kCoreNone;
  return nodeCrossing;
}

// For each node, the first node at its place: crossings that round to one place in space are one
// node (and one vertex, see `crossingOutput`). Crossings at a contact are at their places in the
// layout, where the growth keeps them apart.
inline const std::vector<std::uint32_t>& CoreEvaluation::nodesAtOnePlace(
    std::uint32_t o, std::uint32_t f, const std::vector<std::uint32_t>& nodeCrossing) {
  std::vector<std::uint32_t>& same = sameNode_;
  same.resize(nodeCrossing.size());
  std::iota(same.begin(), same.end(), 0U);
  const auto place = [&](std::uint32_t n) -> const CorePoint& { return layoutOf(n); };
  std::vector<std::uint32_t>& byPlace = nodesByPlace_;
  byPlace.assign(same.begin() + 3, same.end());
  std::sort(byPlace.begin(), byPlace.end(),
            [&](std::uint32_t a, std::uint32_t b) { return place(a) != place(b) ? place(a) < place(b) : a < b; });
  for (std::size_t i = 1; i < byPlace.size(); ++i) {
    if (place(byPlace[i]) == place(byPlace[i - 1])) same[byPlace[i]] = same[byPlace[i - 1]];
  }
  // Crossings that round onto a corner of the face are that corner (see crossingOutput). Where
  // the operands touch, one exactly at a corner is that corner even where the other operand has
  // a corner there too: every vertex at one place becomes one (see settleContacts).
  const auto& t = operands_[o].mesh->triangles[f];
  // Crossings that round onto one corner elsewhere (the edges leaving a corner of the other
  // operand that lies within rounding of this face) are that corner's vertex too, and so one
  // node: drawn apart, they are a unit in the last place apart along some axis, or at one point,
  // and no ear cuts the piece between them.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> onCorners;
  for (const std::uint32_t n : byPlace) {
    if (same[n] != n) {
      same[n] = same[same[n]];
      continue;
    }
    const CorePoint& point = crossings_[nodeCrossing[n]].point;
    if (place(n) != point) continue;
    const std::optional<std::uint64_t> corner = cornerAt(point);
    for (std::uint32_t k = 0; k < 3; ++k) {
      if (corner ? (*corner >> 32) == o && t[k] == static_cast<std::uint32_t>(*corner)
                 : touching_ && operands_[o].point(t[k]) == point) {
        same[n] = k;
      }
    }
    if (corner && same[n] == n) onCorners.push_back({*corner, n});
  }
  if (onCorners.size() > 1) joinNodesOnOneCorner(onCorners, same);
  return same;
}

// Each node filed as (corner, node) made the same as the lowest node on its corner. Before, each
// node maps to the first node at its place or to a corner of the face, which map to themselves.
inline void CoreEvaluation::joinNodesOnOneCorner(std::vector<std::pair<std::uint64_t, std::uint32_t>>& onCorners,
                                                 std::vector<std::uint32_t>& same) {
  std::sort(onCorners.begin(), onCorners.end());
  bool joined = false;
  for (std::size_t i = 1; i < onCorners.size(); ++i) {
    if (onCorners[i].first != onCorners[i - 1].first) continue;
    same[onCorners[i].second] = same[onCorners[i - 1].second];
    joined = true;
  }
  // A node at the place of a joined one now maps to it, one step from the lowest on the corner.
  if (joined) {
    for (std::uint32_t& s : same) s = same[s];
  }
}

// The face seen along its normal, counter-clockwise, into `splitFace_.points`: dropping the axis
// the normal leans on most, unless that draws two distinct nodes at one place (they differ only
// along that axis) and another axis does not.
inline void CoreEvaluation::drawCutFace(std::uint32_t o, std::uint32_t f,
                                        const std::vector<std::uint32_t>& nodeCrossing,
                                        const std::vector<std::uint32_t>& same) {
  const CoreOperand& x = operands_[o];
  const auto& t = x.mesh->triangles[f];
  const CorePoint normal = coreCross(coreMinus(x.point(t[1]), x.point(t[0])), coreMinus(x.point(t[2]), x.point(t[0])));
  std::array<int, 3> axes{0, 1, 2};
  std::sort(axes.begin(), axes.end(), [&](int a, int b) { return std::abs(normal[a]) > std::abs(normal[b]); });
  std::vector<PolygonEarClipping::Point2>& points = splitFace_.points;
  points.clear();
  std::vector<std::uint32_t>& byDrawing = drawingOrder_;
  byDrawing.resize(nodeCrossing.size());
  for (const int drop : axes) {
    if (normal[drop] == 0.0) break;
    int u = (drop + 1) % 3;
    int v = (drop + 2) % 3;
    if (normal[drop] < 0) std::swap(u, v);
    points.resize(nodeCrossing.size());
    for (std::size_t n = 0; n < nodeCrossing.size(); ++n) {
      const CorePoint& p = n < 3 ? x.point(t[n]) : layoutOf(n);
      points[n] = {p[u], p[v]};
    }
    std::iota(byDrawing.begin(), byDrawing.end(), 0U);
    std::sort(byDrawing.begin(), byDrawing.end(), [&](std::uint32_t a, std::uint32_t b) {
      return points[a] != points[b] ? points[a] < points[b] : same[a] < same[b];
    });
    bool distinct = true;
    for (std::size_t i = 1; i < byDrawing.size() && distinct; ++i) {
      const std::uint32_t a = byDrawing[i - 1];
      const std::uint32_t b = byDrawing[i];
      distinct = points[a] != points[b] || same[a] == same[b];
    }
    if (distinct) return;
  }
  if (points.size() != nodeCrossing.size()) throw CoreFailure{MeshBooleanFailure::degenerateFace};
}

// The crossings along an edge in exact order: rounded places along the edge can swap crossings
// that lie within rounding of each other. The first face at the edge puts the list in order, which
// then stays. Crossings at one place on the edge (a contact) are in the order the growth or
// shrinking of the moved operand gives them, the order of their layout; only where that does not
// tell them apart either are they refused.
inline void CoreEvaluation::orderAlongEdge(std::uint32_t o, std::uint32_t edge, std::span<std::uint32_t> list) {
  if (list.size() < 2) return;
  const CoreOperand& x = operands_[o];
  const CoreOperand& y = operands_[1 - o];
  const CorePoint& p = x.point(x.edges[edge][0]);
  const CorePoint& q = x.point(x.edges[edge][1]);
  const auto plane = [&](std::uint32_t c) {
    const auto& corner = y.mesh->triangles[crossings_[c].face];
    return std::array<CorePoint, 3>{y.point(corner[0]), y.point(corner[1]), y.point(corner[2])};
  };
  // The motion of the moved operand: of the edge's part, or of each face's.
  const auto motion = [&](std::uint32_t c) {
    return motionOf(x.moved ? x.edges[edge][0] : y.mesh->triangles[crossings_[c].face][0]);
  };
  const auto compare = [&](std::uint32_t a, std::uint32_t b) {
    const int order = PerturbedPredicates::compareAlongLine(p, q, plane(a), plane(b));
    if (order != 0) return order;
    return PerturbedPredicates::compareAlongLine(p, q, plane(a), plane(b), x.moved, motion(a), motion(b));
  };
  // Nearly in order already: insertion.
  for (std::size_t i = 1; i < list.size(); ++i) {
    for (std::size_t j = i; j > 0; --j) {
      const int order = compare(list[j - 1], list[j]);
      if (order == 0) throw CoreFailure{MeshBooleanFailure::touchingContact};
      if (order < 0) break;
      std::swap(list[j - 1], list[j]);
    }
  }
}

}  // namespace zelto::meshlib::detail
