// The first stage of the Boolean core: where each edge of one operand crosses a face of the other,
// joined into segments along the faces, and on which side of the other operand each vertex lies.

#include "ZeltoGeometry/MeshLibrary/MeshBooleanCore.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"
#include "ZeltoGeometry/MeshLibrary/TouchingBoxes.hpp"

namespace zelto::meshlib::detail {

namespace {

// Where the line p q meets the line u v, which it does exactly: on p q, with the coordinates either
// line keeps taken exactly, the same for each crossing this meeting gives.
CorePoint coreMeetingPoint(const CorePoint& p, const CorePoint& q, const CorePoint& u, const CorePoint& v) {
  const CorePoint d = coreMinus(q, p);
  const CorePoint e = coreMinus(v, u);
  const CorePoint n = coreCross(d, e);
  const double squared = coreDot(n, n);
  const double along = squared > 0 ? std::clamp(coreDot(coreCross(coreMinus(u, p), e), n) / squared, 0.0, 1.0) : 0.0;
  CorePoint point{p[0] + along * d[0], p[1] + along * d[1], p[2] + along * d[2]};
  for (int axis = 0; axis < 3; ++axis) {
    if (p[axis] == q[axis]) point[axis] = p[axis];
    if (u[axis] == v[axis]) point[axis] = u[axis];
  }
  return point;
}

// Whether the segment p q crosses the triangle a b c, the segment or else the triangle moved by δ.
// `ends` holds the ends' orientations to the plane, filled in on the first try of a pair and reused
// by a second try with another motion.
bool coreSegmentCrosses(const CorePoint& p, const CorePoint& q, const CorePoint& a, const CorePoint& b,
                        const CorePoint& c, bool segmentMoves, const PerturbedPredicates::Motion& motion,
                        CoreContact& contact, std::optional<std::array<int, 2>>& ends) {
  if (!ends)
    ends = std::array<int, 2>{PerturbedPredicates::orient(a, b, c, p), PerturbedPredicates::orient(a, b, c, q)};
  const bool pInPlane = (*ends)[0] == 0;
  const bool qInPlane = (*ends)[1] == 0;
  // The side of a point in the plane depends on the plane and the motion alone: a segment lying in
  // the plane (faces in one plane, as where solids stand side by side) asks once for both ends.
  const int sp = pInPlane ? PerturbedPredicates::sideOfPlaneFromIt(a, b, c, segmentMoves, motion) : (*ends)[0];
  const int sq =
      qInPlane ? (pInPlane ? sp : PerturbedPredicates::sideOfPlaneFromIt(a, b, c, segmentMoves, motion)) : (*ends)[1];
  if (sp == 0 || sq == 0) throw CoreFailure{MeshBooleanFailure::degenerateFace};
  contact.ends = (pInPlane ? 1 : 0) | (qInPlane ? 2 : 0);
  contact.plane = contact.plane || pInPlane || qInPlane;
  if (sp == sq) return false;
  const std::array<const CorePoint*, 4> corners{&a, &b, &c, &a};
  int first = 0;
  for (int k = 0; k < 3; ++k) {
    const CorePoint& u = *corners[k];
    const CorePoint& v = *corners[k + 1];
    bool onLine = false;
    const int s = segmentMoves ? PerturbedPredicates::orientMovedEdge(u, v, p, q, motion, &onLine)
                               : PerturbedPredicates::orientMovedEdge(p, q, u, v, motion, &onLine);
    if (s == 0) throw CoreFailure{MeshBooleanFailure::degenerateFace};
    if (onLine) {
      ++contact.sides;
      contact.side = k;
      contact.sideMask |= 1 << k;
    }
    if (k == 0) {
      first = s;
    } else if (s != first) {
      return false;
    }
  }
  return true;
}

// Whether three orientations to a plane are all positive or all negative.
bool coreStrictlyOnOneSide(const std::array<int, 3>& sides) {
  return sides[0] != 0 && sides[0] == sides[1] && sides[1] == sides[2];
}

// The orientations of the ends of side k of face t (from corner k to corner k + 1), lower vertex
// first as edges hold them, from those of its corners.
std::array<int, 2> coreSideEnds(const std::array<std::uint32_t, 3>& t, const std::array<int, 3>& sides,
                                std::uint32_t k) {
  const std::uint32_t next = (k + 1) % 3;
  return t[k] < t[next] ? std::array<int, 2>{sides[k], sides[next]} : std::array<int, 2>{sides[next], sides[k]};
}

}  // namespace

// Most tests are decided without the step, and only a contact needs the moved part's centre.
// `ends`: the ends' orientations to the plane a b c where they are known already.
inline bool CoreEvaluation::segmentCrosses(const CorePoint& p, const CorePoint& q, const CorePoint& a,
                                           const CorePoint& b, const CorePoint& c, bool segmentMoves,
                                           std::uint32_t movedVertex, CoreContact& contact,
                                           std::optional<std::array<int, 2>> ends) {
  const bool crosses = coreSegmentCrosses(p, q, a, b, c, segmentMoves, PerturbedPredicates::Motion{}, contact, ends);
  if (!contact.plane && contact.sides == 0) return crosses;
  contact = {};
  return coreSegmentCrosses(p, q, a, b, c, segmentMoves, motionOf(movedVertex), contact, ends);
}

// Scaling a part about its centre moves its whole surface outward (or inward) only where each
// face plane shows its outside to the centre: true of convex parts, the usual tools and cutters.
bool CoreEvaluation::movesAsAWhole() {
  const CoreOperand& moved = operands_[1];
  for (const auto& t : moved.mesh->triangles) {
    const CorePoint& centre = centreOf(t[0]);
    if (PerturbedPredicates::orient(moved.point(t[0]), moved.point(t[1]), moved.point(t[2]), centre) >= 0) {
      return false;
    }
  }
  return true;
}

// Whether an edge whose ends lie strictly off a face's plane (their orientations `ends`, both
// non-zero) surely misses the face: both ends on one side, or the edge's box apart from the
// face's. The test would find no crossing then and note no contact: no end is in the plane, the
// face is not flat (an end is strictly off its plane), and an edge passing through the plane is
// parallel to none of its sides; boxes apart by a real gap stay apart under the infinitely small
// motion. Neither the test nor its filing is needed. `box` is the face's.
inline bool CoreEvaluation::apart(std::uint32_t edgeOperand, std::uint32_t edge, const MeshBox& box,
                                  const std::array<int, 2>& ends) const {
  if (ends[0] == 0 || ends[1] == 0) return false;
  if (ends[0] == ends[1]) return true;
  const CoreOperand& x = operands_[edgeOperand];
  const CorePoint& p = x.point(x.edges[edge][0]);
  const CorePoint& q = x.point(x.edges[edge][1]);
  unsigned meets = 1;
  for (int axis = 0; axis < 3; ++axis) {
    meets &= static_cast<unsigned>(std::max(p[axis], q[axis]) >= box.min[axis]) &
             static_cast<unsigned>(std::min(p[axis], q[axis]) <= box.max[axis]);
  }
  return meets == 0;
}

// The place of the crossing of an edge of one operand with a face of the other, or nullptr
// where that pair was tested before (its crossing, or none, then in `known`). Pairs come in the
// order of the first operand's faces, so an edge of the second meets a face of the first only
// while that face's pairs come: remembering the last face per edge is enough. An edge of the
// first operand meets a face again from its other face, much later: those are filed.
inline std::uint32_t* CoreEvaluation::untested(std::uint32_t edgeOperand, std::uint32_t edge, std::uint32_t face,
                                               std::uint32_t& known) {
  if (edgeOperand == 1) {
    if (lastFaceTested_[edge] == face) {
      known = lastCrossing_[edge];
      return nullptr;
    }
    lastFaceTested_[edge] = face;
    lastCrossing_[edge] = kCoreNone;
    return &lastCrossing_[edge];
  }
  const auto [tested, inserted] = testedOfFirst_.insert((static_cast<std::uint64_t>(edge) << 32) | face, kCoreNone);
  known = *tested;
  return inserted ? tested : nullptr;
}

// The crossing of an edge of one operand with a face of the other, whose box is `faceBox`, tested
// once; `ends` as for segmentCrosses.
inline std::uint32_t CoreEvaluation::crossing(std::uint32_t edgeOperand, std::uint32_t edge, std::uint32_t face,
                                              const MeshBox& faceBox, const std::optional<std::array<int, 2>>& ends) {
  if (ends && apart(edgeOperand, edge, faceBox, *ends)) return kCoreNone;
  std::uint32_t known = kCoreNone;
  std::uint32_t* const tested = untested(edgeOperand, edge, face, known);
  if (tested == nullptr) return known;
  const CoreOperand& x = operands_[edgeOperand];
  const CoreOperand& y = operands_[1 - edgeOperand];
  const CorePoint& p = x.point(x.edges[edge][0]);
  const CorePoint& q = x.point(x.edges[edge][1]);
  const auto& t = y.mesh->triangles[face];
  const CorePoint& a = y.point(t[0]);
  const CorePoint& b = y.point(t[1]);
  const CorePoint& c = y.point(t[2]);
  CoreContact contact;
  const bool crosses =
      segmentCrosses(p, q, a, b, c, x.moved, edgeOperand == 1 ? x.edges[edge][0] : t[0], contact, ends);
  // A point exactly in a face's plane, or an edge exactly through a corner: only the growth or
  // shrinking of the moved operand decided it, and the result is settled afterwards.
  if (contact.plane) touching_ = true;
  if (!crosses) return kCoreNone;
  if (contact.sides > 1) touching_ = true;
  // The point is rounded from doubles; its place in the topology was decided exactly above.
  // Where the edge ends in the face's plane or passes through the face's corner, it is that
  // end or corner exactly: the step that told the two apart is infinitely small.
  double along = 0.0;
  CorePoint point{};
  if (contact.ends != 0) {
    along = contact.ends == 1 ? 0.0 : 1.0;
    point = contact.ends == 1 ? p : q;
  } else {
    const CorePoint normal = coreCross(coreMinus(b, a), coreMinus(c, a));
    const double dp = coreDot(normal, coreMinus(p, a));
    const double dq = coreDot(normal, coreMinus(q, a));
    along = dp != dq ? dp / (dp - dq) : 0.5;
    along = std::clamp(along, 0.0, 1.0);
    point = {p[0] + along * (q[0] - p[0]), p[1] + along * (q[1] - p[1]), p[2] + along * (q[2] - p[2])};
    if (contact.sides > 1) {
      // Sides k and k + 1 meet at corner k + 1.
      const int corner = contact.sideMask == 3 ? 1 : contact.sideMask == 6 ? 2 : 0;
      point = y.point(t[corner]);
    }
  }
  if (contact.sides == 1 && contact.ends == 0) {
    // Where the two edges meet: the same point for every crossing the contact gives.
    const CoreEdge& side = y.edges[y.faceEdges[face][contact.side]];
    point = edgeOperand == 0 ? coreMeetingPoint(p, q, y.point(side[0]), y.point(side[1]))
                             : coreMeetingPoint(y.point(side[0]), y.point(side[1]), p, q);
  } else {
    // On a face across an axis the point takes the face's coordinate exactly, so that the
    // pieces of that face stay in one plane for the next operation.
    for (int axis = 0; axis < 3; ++axis) {
      if (a[axis] == b[axis] && b[axis] == c[axis]) point[axis] = a[axis];
    }
  }
  const auto made = static_cast<std::uint32_t>(crossings_.size());
  *tested = made;
  crossings_.push_back({edgeOperand, edge, face, along, point, kCoreNone, contact.plane || contact.sides > 0});
  crossingRoot_.push_back(made);
  if (contact.sides == 1 && contact.ends == 0) {
    // The edge passes exactly through a side of the face: an edge of each operand meets at one
    // point, which δ splits into this crossing and one of the other edge through a face of this
    // one's. Both are that point, filed under the pair of edges (first operand's edge first).
    const std::uint32_t other = y.faceEdges[face][contact.side];
    const std::uint64_t pair = edgeOperand == 0 ? (static_cast<std::uint64_t>(edge) << 32) | other
                                                : (static_cast<std::uint64_t>(other) << 32) | edge;
    edgeContacts_[pair].push_back(made);
  }
  return made;
}

void CoreEvaluation::findCrossings() {
  const CoreOperand& a = operands_[0];
  const CoreOperand& b = operands_[1];
  // The pairs of faces, one of each operand, whose boxes touch, in order: the first operand's face
  // by its place among its boxes (see CoreOperand::faceBoxes).
  const auto pairs = TouchingBoxes::pairs(a.faceBoxes, b.faceBoxes);
  // Each edge is asked about with each face its two faces' boxes touch, mostly twice: some two
  // or three keys per pair, filed once.
  testedOfFirst_.reserve(2 * pairs.size());
  lastFaceTested_.assign(b.edges.size(), kCoreNone);
  lastCrossing_.resize(b.edges.size());
  // The sides of the second operand's vertices to the plane of the first operand's face whose
  // pairs are coming: the same vertex comes with many faces of that one.
  sideToFace_.assign(b.mesh->vertices.size(), {kCoreNone, 0});
  // Each face's plane is made once: the second operand's as its pairs first come, the first's
  // for its run of pairs.
  std::vector<std::optional<PerturbedPredicates::Plane>> planesOfB(b.mesh->triangles.size());
  std::optional<PerturbedPredicates::Plane> planeOfA;
  std::uint32_t planeOfAFace = kCoreNone;
  for (const auto& [boxOfA, fb] : pairs) {
    const std::uint32_t fa = a.nearFaces ? (*a.nearFaces)[boxOfA] : boxOfA;
    const auto& ta = a.mesh->triangles[fa];
    const auto& tb = b.mesh->triangles[fb];
    std::optional<PerturbedPredicates::Plane>& planeOfB = planesOfB[fb];
    if (!planeOfB) planeOfB.emplace(b.point(tb[0]), b.point(tb[1]), b.point(tb[2]));
    std::array<int, 3> sidesOfA{};
    for (int k = 0; k < 3; ++k) sidesOfA[k] = planeOfB->side(a.point(ta[k]));
    std::array<int, 3> sidesOfB{};
    for (int k = 0; k < 3; ++k) {
      std::pair<std::uint32_t, int>& known = sideToFace_[tb[k]];
      if (known.first != fa) {
        if (planeOfAFace != fa) {
          planeOfA.emplace(a.point(ta[0]), a.point(ta[1]), a.point(ta[2]));
          planeOfAFace = fa;
        }
        known = {fa, planeOfA->side(b.point(tb[k]))};
      }
      sidesOfB[k] = known.second;
    }
    std::array<std::uint32_t, 6> found{};
    std::size_t count = 0;
    // A face whose corners all lie strictly on one side of the other's plane has no edge that
    // crosses it or ends in it: those tests would find nothing and note no contact.
    if (!coreStrictlyOnOneSide(sidesOfA)) {
      for (std::uint32_t k = 0; k < 3; ++k) {
        const std::uint32_t c = crossing(0, a.faceEdges[fa][k], fb, b.faceBoxes[fb], coreSideEnds(ta, sidesOfA, k));
        if (c != kCoreNone) found[count++] = c;
      }
    }
    if (!coreStrictlyOnOneSide(sidesOfB)) {
      for (std::uint32_t k = 0; k < 3; ++k) {
        const std::uint32_t c = crossing(1, b.faceEdges[fb][k], fa, a.faceBoxes[boxOfA], coreSideEnds(tb, sidesOfB, k));
        if (c != kCoreNone) found[count++] = c;
      }
    }
    if (count == 0) continue;
    // Two triangles in general position meet along one segment.
    if (count != 2) throw CoreFailure{MeshBooleanFailure::inconsistentCrossings};
    segments_[0].push_back({fa, found[0], found[1], fb});
    segments_[1].push_back({fb, found[0], found[1], fa});
  }
  joinEdgeContacts();
  joinNearEdgeContacts();
  for (std::uint32_t o = 0; o < 2; ++o) {
    std::sort(segments_[o].begin(), segments_[o].end(),
              [](const CoreSegment& x, const CoreSegment& y) { return x.face < y.face; });
    std::vector<std::uint32_t> onEdges;
    for (std::uint32_t c = 0; c < crossings_.size(); ++c) {
      if (crossings_[c].edgeOperand == o) onEdges.push_back(c);
    }
    edgeCrossings_[o].crossings = coreByKey(
        onEdges, operands_[o].edges.size(), [this](std::uint32_t c) { return crossings_[c].edge; },
        edgeCrossings_[o].start);
  }
  // Nearly in order for `orderAlongEdge`, which puts each list in exact order: crossings that
  // touching contacts put at one place along an edge come in the order of the layout.
  if (touching_) {
    layOutContacts();
  }
  for (std::uint32_t o = 0; o < 2; ++o) {
    for (std::uint32_t e = 0; e + 1 < edgeCrossings_[o].start.size(); ++e) {
      if (edgeCrossings_[o].countOf(e) < 2) continue;
      const std::span<std::uint32_t> list = edgeCrossings_[o].of(e);
      std::sort(list.begin(), list.end(), [this](std::uint32_t x, std::uint32_t y) {
        const CoreCrossing& cx = crossings_[x];
        const CoreCrossing& cy = crossings_[y];
        if (cx.t != cy.t && !touching_) return cx.t < cy.t;
        if (touching_ && layoutAlong_[x] != layoutAlong_[y]) return layoutAlong_[x] < layoutAlong_[y];
        return cx.face < cy.face;
      });
    }
  }
}

// Two edges meeting exactly give one crossing of each through a face of the other's, joined by
// a segment of no length: one vertex, at the place computed along the first operand's edge.
inline void CoreEvaluation::joinEdgeContacts() {
  for (const auto& [pair, list] : edgeContacts_) {
    if (list.size() != 2 || crossings_[list[0]].edgeOperand == crossings_[list[1]].edgeOperand) {
      // The growth took the edges apart, and one or both cross a face there: crossings at the
      // same point, merged with the rest of what touches.
      touching_ = true;
      continue;
    }
    const std::uint32_t kept = crossings_[list[0]].edgeOperand == 0 ? list[0] : list[1];
    const std::uint32_t joined = kept == list[0] ? list[1] : list[0];
    crossingRoot_[joined] = kept;
    crossings_[joined].point = crossings_[kept].point;
  }
}

// Each segment runs from the crossing of an edge of one operand to that of an edge of the other
// where the faces' sides are those edges. Edges that pass within a few units in the last place
// of each other (a corner computed twice) give a segment that short, whose ends rounding can put
// either way round: its ends are one vertex, as where the edges meet exactly.
inline void CoreEvaluation::joinNearEdgeContacts() {
  for (const CoreSegment& segment : segments_[0]) {
    const bool firstKept = crossings_[segment.from].edgeOperand == 0;
    const std::uint32_t kept = firstKept ? segment.from : segment.to;
    const std::uint32_t joined = firstKept ? segment.to : segment.from;
    const CoreCrossing& a = crossings_[kept];
    const CoreCrossing& b = crossings_[joined];
    if (a.edgeOperand != 0 || b.edgeOperand != 1 || a.touching || b.touching) continue;
    if (crossingRoot_[joined] != joined || a.point == b.point || !coreIsNear(a.point, b.point)) continue;
    crossingRoot_[joined] = kept;
    crossings_[joined].point = a.point;
  }
}

// Whether the vertex lies outside the other operand's box, or all its part boxes: beside or above
// one, where its ray meets nothing, or below it, where the ray enters and leaves as often.
inline bool CoreEvaluation::rayPassesBy(std::uint32_t o, std::uint32_t vertex) const {
  const CorePoint& v = operands_[o].point(vertex);
  const CoreOperand& other = operands_[1 - o];
  const auto outside = [&v](const MeshBox& box) { return box.sidesBeyond(v) != 0; };
  return outside(other.box) ||
         (!other.partBoxes.empty() && std::all_of(other.partBoxes.begin(), other.partBoxes.end(), outside));
}

// Whether the vertex lies inside the other operand: the parity of the crossings of a segment
// from it straight up to above the other operand.
inline int CoreEvaluation::rayInside(std::uint32_t o, std::uint32_t vertex) {
  const CoreOperand& x = operands_[o];
  const CoreOperand& y = operands_[1 - o];
  const CorePoint& v = x.point(vertex);
  const MeshBox& box = y.box;
  if (rayPassesBy(o, vertex)) return 0;
  const double top = std::max(box.max[2], v[2]);
  const CorePoint w{v[0], v[1], top + std::max(1.0, std::abs(top))};
  // The ray misses a face whose corners all lie beside it on one side, or all below its start: told
  // by the face's box, or by its corners where only the near faces have a box (see
  // CoreOperand::faceBoxes).
  const bool boxed = !y.nearFaces;
  std::vector<unsigned char>& beside = besideRay_;
  if (!boxed) {
    const MeshBox ray{{v[0], v[1], v[2]}, {v[0], v[1], HUGE_VAL}};
    ray.sidesBeyondEach(y.mesh->vertices, beside);
  }
  const auto missed = [&](std::uint32_t f, const std::array<std::uint32_t, 3>& t) {
    if (!boxed) return MeshBox::beyondOneSide(beside, t);
    const MeshBox& fb = y.faceBoxes[f];
    return v[0] < fb.min[0] || v[0] > fb.max[0] || v[1] < fb.min[1] || v[1] > fb.max[1] || v[2] > fb.max[2];
  };
  int parity = 0;
  for (std::uint32_t f = 0; f < y.mesh->triangles.size(); ++f) {
    const auto& t = y.mesh->triangles[f];
    if (missed(f, t)) continue;
    // The ray's own contacts are of no matter: δ decides them consistently.
    CoreContact ignored;
    if (segmentCrosses(v, w, y.point(t[0]), y.point(t[1]), y.point(t[2]), x.moved, o == 1 ? vertex : t[0], ignored)) {
      parity ^= 1;
    }
  }
  return parity;
}

// Sides of all vertices: one ray per connected part, then along the edges, flipping at each
// crossing. Disagreement means some decision contradicted another.
//
// A vertex whose ray passes the other operand by is outside it at once. A large operand has most
// of its vertices so, and the walk then goes only from the others; an edge between two such
// vertices agrees with them unless an odd number of crossings lies on it.
void CoreEvaluation::classifyVertices(std::uint32_t o) {
  const CoreOperand& x = operands_[o];
  std::vector<int>& inside = inside_[o];
  inside.assign(x.mesh->vertices.size(), -1);
  for (std::uint32_t v = 0; v < inside.size(); ++v) {
    if (rayPassesBy(o, v)) inside[v] = 0;
  }
  for (const CoreCrossing& crossing : crossings_) {
    if (crossing.edgeOperand != o || (edgeCrossings_[o].countOf(crossing.edge) & 1U) == 0) continue;
    const CoreEdge& e = x.edges[crossing.edge];
    if (inside[e[0]] == 0 && inside[e[1]] == 0) throw CoreFailure{MeshBooleanFailure::inconsistentCrossings};
  }
  std::vector<std::uint32_t> stack;
  for (std::uint32_t seed = 0; seed < inside.size(); ++seed) {
    if (inside[seed] != -1 || x.vertexEdgeStart[seed] == x.vertexEdgeStart[seed + 1]) continue;
    inside[seed] = rayInside(o, seed);
    stack.push_back(seed);
    while (!stack.empty()) {
      const std::uint32_t v = stack.back();
      stack.pop_back();
      for (std::uint32_t k = x.vertexEdgeStart[v]; k < x.vertexEdgeStart[v + 1]; ++k) {
        const std::uint32_t e = x.vertexEdges[k];
        const std::uint32_t w = x.edges[e][0] == v ? x.edges[e][1] : x.edges[e][0];
        const int side = inside[v] ^ static_cast<int>(edgeCrossings_[o].countOf(e) & 1U);
        if (inside[w] == -1) {
          inside[w] = side;
          stack.push_back(w);
        } else if (inside[w] != side) {
          throw CoreFailure{MeshBooleanFailure::inconsistentCrossings};
        }
      }
    }
  }
}

}  // namespace zelto::meshlib::detail
