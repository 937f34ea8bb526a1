#pragma once

// What the stages of the Boolean core (see MeshBoolean.hpp) share: the operands as filed, the
// crossings, the state of one evaluation, and the few helpers that more than one stage calls. Each
// stage is a file of its own: MeshBooleanOperands, MeshBooleanCrossings, MeshBooleanLayout,
// MeshBooleanCutFaces, MeshBooleanContacts, MeshBooleanTouchingSheets and MeshBooleanChecks; what
// they share is described where it is defined. Internal to the mesh library.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <memory_resource>
#include <numeric>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZeltoFoundation/KeyTable.hpp"
#include "ZeltoGeometry/BooleanOperation.hpp"
#include "ZeltoGeometry/MeshLibrary/CutFacePlanarGraph.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshChanges.hpp"
#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"
#include "ZeltoGeometry/MeshLibrary/PolygonEarClipping.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib::detail {

using CorePoint = std::array<double, 3>;
using CoreEdge = std::array<std::uint32_t, 2>;
constexpr std::uint32_t kCoreNone = std::numeric_limits<std::uint32_t>::max();
// Coordinates beyond this make the products of the predicates' double filters overflow.
constexpr double kCoreLargestCoordinate = 1e100;

// A segment between crossings this short is one vertex. Where edges nearly meet, the segment runs
// along the edges' small angle: a few units in the last place across them are tens along them.
constexpr double kCoreShortSegmentUlps = 64.0;

// Whether two points are within `kCoreShortSegmentUlps` of each other on every axis.
inline bool coreIsNear(const std::array<double, 3>& p, const std::array<double, 3>& q) {
  for (int axis = 0; axis < 3; ++axis) {
    const double larger = std::max(std::abs(p[axis]), std::abs(q[axis]));
    const double apart = std::abs(p[axis] - q[axis]);
    // A unit in the last place of a normal number is at most 2^-52 of it: most pairs are told
    // apart without stepping to the next double.
    if (larger >= std::numeric_limits<double>::min() && apart > kCoreShortSegmentUlps * 0x1p-52 * larger) return false;
    if (apart > kCoreShortSegmentUlps * (std::nextafter(larger, INFINITY) - larger)) return false;
  }
  return true;
}

// Thrown inside one evaluation only, caught in `combine`.
struct CoreFailure {
  MeshBooleanFailure failure;
  // The operands touch where the moved one cannot grow or shrink as a whole; the other one may.
  bool movedCannotScale = false;
};

inline CorePoint coreMinus(const CorePoint& a, const CorePoint& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

inline CorePoint coreCross(const CorePoint& a, const CorePoint& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline double coreDot(const CorePoint& a, const CorePoint& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

struct CorePointHash {
  std::size_t operator()(const CorePoint& p) const {
    std::size_t h = 0;
    for (const double x : p) h = h * 1000003U ^ std::hash<double>{}(x);
    return h;
  }
};

// One operand with the edges its faces share.
struct CoreOperand {
  const TriangleMesh* mesh = nullptr;
  bool moved = false;
  std::vector<CoreEdge> edges;                          // (lower vertex, higher vertex)
  std::vector<std::array<std::uint32_t, 3>> faceEdges;  // side k runs from corner k to corner k + 1
  std::vector<std::uint32_t> vertexEdgeStart;           // edges around each vertex, as offsets into vertexEdges
  std::vector<std::uint32_t> vertexEdges;
  // The boxes of the faces, or of the near faces only, in their order, where those are listed.
  std::vector<MeshBox> faceBoxes;
  // Where only the faces near the other operand are filed (see coreOperand), those faces; the others
  // lie apart from it.
  std::optional<std::vector<std::uint32_t>> nearFaces;
  MeshBox box;
  // Where the operand has a few connected parts, their boxes; otherwise empty. Nothing of it lies
  // outside all of them: a batch's pieces joined as one operand reach across much of a large one that
  // only their own boxes meet.
  std::vector<MeshBox> partBoxes;
  // For the moved operand: the centre of each vertex's connected part, which it grows or shrinks
  // about.
  std::vector<CorePoint> centres;

  const CorePoint& point(std::uint32_t vertex) const { return mesh->vertices[vertex]; }
};

// The bit of a side's key that tells it runs from its lower vertex up (see coreSidesByLowerVertex).
constexpr std::uint64_t kCoreSideRunsUp = std::uint64_t{1} << 31;

// The side (3 f + k) a key of coreSidesByLowerVertex stands for, and whether it runs from its lower
// vertex up.
inline std::uint32_t coreSideOf(std::uint64_t key) { return static_cast<std::uint32_t>(key & (kCoreSideRunsUp - 1)); }
inline bool coreSideRunsUp(std::uint64_t key) { return (key & kCoreSideRunsUp) != 0; }

// What only the step δ decided in one segment-triangle test: a segment end exactly in the
// triangle's plane, or the segment's line exactly through the line of some of its sides.
struct CoreContact {
  bool plane = false;
  int ends = 0;  // bit 0: p in the plane, bit 1: q
  int sides = 0;
  int side = -1;  // the last such side, k from corner k to corner k + 1
  int sideMask = 0;
};

struct CoreCrossing {
  std::uint32_t edgeOperand;
  std::uint32_t edge;
  std::uint32_t face;
  double t;  // along the edge from its lower vertex
  CorePoint point;
  std::uint32_t output = kCoreNone;
  bool touching = false;  // only the growth or the translation decided it
};

struct CoreSegment {
  std::uint32_t face;
  std::uint32_t from;
  std::uint32_t to;
  std::uint32_t other;  // the face of the other operand
};

// The crossings on each edge of an operand: those of edge e are crossings[start[e]] to
// crossings[start[e + 1]]. One list for all: most edges of a large operand have none.
struct CoreEdgeCrossings {
  std::vector<std::uint32_t> start;
  std::vector<std::uint32_t> crossings;

  std::span<std::uint32_t> of(std::uint32_t e) {
    return {crossings.data() + start[e], crossings.data() + start[e + 1]};
  }
  std::size_t countOf(std::uint32_t e) const { return start[e + 1] - start[e]; }
};

// Below this height over its longest side, a triangle is flat: a point computed on a straight side
// (where two edges meet) comes out a rounding error off it, and the wall of no thickness it bounds
// is then a sliver of that height.
constexpr double kCoreFlatShare = 1e-12;

inline double coreSquaredLength(const CorePoint& a, const CorePoint& b) {
  const CorePoint d = coreMinus(b, a);
  return coreDot(d, d);
}

inline bool coreIsFlat(const std::vector<CorePoint>& vertices, const std::array<std::uint32_t, 3>& t) {
  const CorePoint& a = vertices[t[0]];
  const CorePoint& b = vertices[t[1]];
  const CorePoint& c = vertices[t[2]];
  const CorePoint n = coreCross(coreMinus(b, a), coreMinus(c, a));
  const double longest = std::max({coreSquaredLength(a, b), coreSquaredLength(b, c), coreSquaredLength(c, a)});
  // |n| is twice the area, the longest side times the height.
  return coreDot(n, n) <= kCoreFlatShare * kCoreFlatShare * longest * longest;
}

// Whether the triangle's corners lie on one line exactly; `coreIsFlat` first, as a filter: the
// rounding of the cross product is far below its tolerance.
inline bool coreIsExactlyFlat(const std::vector<CorePoint>& vertices, const std::array<std::uint32_t, 3>& t) {
  return coreIsFlat(vertices, t) && PerturbedPredicates::onOneLine(vertices[t[0]], vertices[t[1]], vertices[t[2]]);
}

// The items in the order of their keys (each below `keys`), those of one key in the order given: a
// counting sort. `start` gets, for each key, where its items begin (and their end at `keys`).
template <class Item, class KeyOf>
std::vector<Item> coreByKey(const std::vector<Item>& items, std::size_t keys, KeyOf keyOf,
                            std::vector<std::uint32_t>& start) {
  start.assign(keys + 1, 0);
  for (const Item& item : items) ++start[keyOf(item) + 1];
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<Item> sorted(items.size());
  std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
  for (const Item& item : items) sorted[fill[keyOf(item)]++] = item;
  return sorted;
}

using CoreSideKey = std::uint64_t;  // a triangle and one of its sides: 4 * triangle + side

// Defined and described in MeshBooleanOperands.cpp.
std::vector<CorePoint> coreCentres(const CoreOperand& operand);
std::unique_ptr<std::uint64_t[]> coreSidesByLowerVertex(const TriangleMesh& mesh, std::vector<std::uint32_t>& end,
                                                        const std::vector<std::uint32_t>* filed = nullptr);
std::vector<MeshBox> corePartBoxes(const TriangleMesh& mesh);
CoreOperand coreOperand(const TriangleMesh& mesh, bool moved, const CoreOperand* near = nullptr);

// Defined and described in MeshBooleanTouchingSheets.cpp.
std::vector<std::pair<CoreSideKey, std::uint32_t>> corePairsAtSharedEdges(
    const std::vector<CorePoint>& vertices, const std::vector<std::array<std::uint32_t, 3>>& triangles,
    const std::vector<char>& atContact, const std::vector<std::uint32_t>& contactFaces);
std::vector<std::array<std::uint32_t, 2>> coreSeparateFans(
    std::vector<CorePoint>& vertices, std::vector<std::array<std::uint32_t, 3>>& triangles,
    std::vector<std::uint32_t>& same, const std::vector<std::pair<CoreSideKey, std::uint32_t>>& pairs,
    const std::vector<char>& atContact, const std::vector<std::uint32_t>& contactFaces);
std::vector<std::uint32_t> corePartTouchingCopies(TriangleMesh& mesh, std::vector<std::array<std::uint32_t, 2>> copies,
                                                  bool& hollowsMeet);
std::vector<std::uint32_t> coreOpenSlits(TriangleMesh& mesh,
                                         const std::vector<std::pair<CoreSideKey, std::uint32_t>>& pairs);

// Defined and described in MeshBooleanChecks.cpp.
bool coreIsClosedManifold(const TriangleMesh& mesh, const MeshChanges* changes = nullptr);
bool coreHasFlatTriangle(const TriangleMesh& mesh, const MeshChanges* changes = nullptr);
bool coreHasShellOfNoThickness(const TriangleMesh& mesh, const std::vector<std::uint32_t>& made);

// One evaluation of the core, its stages in the order `run` takes them. Each member is defined and
// described in the file of its stage; those that only their own file calls are defined `inline`
// there, as they were when the class was written in one piece.
class CoreEvaluation {
 public:
  // `firstProven`: the first operand is known to be a closed, oriented manifold, and only its faces
  // near the second are filed.
  CoreEvaluation(BooleanOperation operation, const TriangleMesh& first, const TriangleMesh& second, bool firstProven);

  std::vector<std::uint32_t> newVertices() const;

  // Whether zipping met a strip it had zipped before (see CoreFlatZipper::turnedBack).
  bool zipTurnedBack() const { return zipTurnedBack_; }

  TriangleMesh run();

 private:
  // MeshBoolean.cpp
  void listAroundVanishedCrossings();

  // The moved operand grows for a union or a difference (so that it overlaps what it touches) and
  // shrinks for an intersection (so that shared faces bound the common part).
  int growth() const { return operation_ == BooleanOperation::intersect ? -1 : 1; }

  const CorePoint& centreOf(std::uint32_t movedVertex) {
    if (operands_[1].centres.empty()) operands_[1].centres = coreCentres(operands_[1]);
    return operands_[1].centres[movedVertex];
  }

  PerturbedPredicates::Motion motionOf(std::uint32_t movedVertex) { return {growth(), centreOf(movedVertex)}; }

  // MeshBooleanCrossings.cpp
  bool segmentCrosses(const CorePoint& p, const CorePoint& q, const CorePoint& a, const CorePoint& b,
                      const CorePoint& c, bool segmentMoves, std::uint32_t movedVertex, CoreContact& contact,
                      std::optional<std::array<int, 2>> ends = std::nullopt);
  bool movesAsAWhole();
  bool apart(std::uint32_t edgeOperand, std::uint32_t edge, const MeshBox& box, const std::array<int, 2>& ends) const;
  std::uint32_t* untested(std::uint32_t edgeOperand, std::uint32_t edge, std::uint32_t face, std::uint32_t& known);
  std::uint32_t crossing(std::uint32_t edgeOperand, std::uint32_t edge, std::uint32_t face, const MeshBox& faceBox,
                         const std::optional<std::array<int, 2>>& ends);
  void findCrossings();
  void joinEdgeContacts();
  void joinNearEdgeContacts();
  bool rayPassesBy(std::uint32_t o, std::uint32_t vertex) const;
  int rayInside(std::uint32_t o, std::uint32_t vertex);
  void classifyVertices(std::uint32_t o);

  // MeshBooleanLayout.cpp; a node's place in the layout of the cut face being assembled:
  const CorePoint& layoutOf(std::uint32_t n) const { return faceLayout_[n]; }
  double layoutRate(std::uint32_t c);
  void limitLayoutSteps();
  CorePoint layoutPoint(std::uint32_t o, std::uint32_t c, double step);
  void layOutContacts();
  void layOutFace(std::uint32_t o, const std::vector<std::uint32_t>& nodeCrossing, double share);

  // MeshBooleanCutFaces.cpp
  bool keeps(std::uint32_t operand, int inside) const {
    switch (operation_) {
      case BooleanOperation::add:
        return inside == 0;
      case BooleanOperation::intersect:
        return inside == 1;
      case BooleanOperation::subtract:
        return operand == 0 ? inside == 0 : inside == 1;
    }
    return false;
  }

  bool flips(std::uint32_t operand) const { return operation_ == BooleanOperation::subtract && operand == 1; }

  std::uint32_t vertexOutput(std::uint32_t o, std::uint32_t vertex);
  void fileCrossingsOnCorners();
  std::optional<std::uint64_t> cornerAt(const CorePoint& point) const;
  std::uint32_t crossingOutput(std::uint32_t c);
  void emit(std::uint32_t o, std::array<std::uint32_t, 3> triangle);
  void assembleFaces(std::uint32_t o);
  [[gnu::noinline]] void assembleCutFace(std::uint32_t o, std::uint32_t f, std::size_t begin, std::size_t end);
  bool hasFoldedPiece(std::uint32_t o, std::uint32_t f, const std::vector<std::uint32_t>& nodeCrossing,
                      const std::vector<std::array<std::uint32_t, 3>>& pieces) const;
  MeshBooleanFailure splitCutFace(std::uint32_t o, std::uint32_t f, const std::vector<std::uint32_t>& nodeCrossing,
                                  double share, std::vector<std::array<std::uint32_t, 3>>& pieces);
  const std::vector<std::uint32_t>& cutFaceGraph(std::uint32_t o, std::uint32_t f, std::size_t begin, std::size_t end);
  const std::vector<std::uint32_t>& nodesAtOnePlace(std::uint32_t o, std::uint32_t f,
                                                    const std::vector<std::uint32_t>& nodeCrossing);
  static void joinNodesOnOneCorner(std::vector<std::pair<std::uint64_t, std::uint32_t>>& onCorners,
                                   std::vector<std::uint32_t>& same);
  void drawCutFace(std::uint32_t o, std::uint32_t f, const std::vector<std::uint32_t>& nodeCrossing,
                   const std::vector<std::uint32_t>& same);
  void orderAlongEdge(std::uint32_t o, std::uint32_t edge, std::span<std::uint32_t> list);

  // MeshBooleanContacts.cpp
  void settleContacts();
  void zipFlatStrips();

  // MeshBooleanChecks.cpp
  void checkJoinedVertices() const;

  BooleanOperation operation_;
  std::array<CoreOperand, 2> operands_;
  KeyTable<std::uint32_t> testedOfFirst_;
  std::vector<std::uint32_t> lastFaceTested_;
  std::vector<std::uint32_t> lastCrossing_;
  // For each vertex of the second operand: a face of the first, and the vertex's side to its plane.
  std::vector<std::pair<std::uint32_t, int>> sideToFace_;
  std::vector<unsigned char> besideRay_;  // for rayInside: the sides of its ray each vertex lies beyond
  std::vector<CoreCrossing> crossings_;
  std::array<std::vector<CoreSegment>, 2> segments_;
  std::array<CoreEdgeCrossings, 2> edgeCrossings_;
  std::array<std::vector<int>, 2> inside_;
  std::array<std::vector<std::uint32_t>, 2> vertexOutput_;
  TriangleMesh result_;
  bool touching_ = false;
  // Where operands touch: how fast each crossing moves along its edge with the growth, the
  // largest step its room there allows, and its place along the edge after the smallest step.
  std::vector<double> layoutRates_;
  std::vector<double> layoutSteps_;
  std::vector<double> layoutAlong_;
  // The nodes of the cut face being assembled, at their places in its layout.
  std::vector<CorePoint> faceLayout_;
  // The nodes of the tables below, a few per crossing, from one arena freed with the evaluation.
  std::pmr::monotonic_buffer_resource arena_;
  // Crossings that are one point, by the pair of edges that meet there; each crossing's
  // representative (itself unless it was joined to another).
  std::pmr::unordered_map<std::uint64_t, std::vector<std::uint32_t>> edgeContacts_{&arena_};
  std::vector<std::uint32_t> crossingRoot_;
  std::pmr::unordered_map<CorePoint, std::uint32_t, CorePointHash> madeAt_{&arena_};
  std::pmr::unordered_map<CorePoint, std::uint64_t, CorePointHash> cornerAt_{&arena_};
  CutFacePlanarGraph::Face splitFace_;
  std::vector<CutFacePlanarGraph::Segment> splitSegments_;
  CutFacePlanarGraph cutFaceGraph_;
  std::vector<std::uint32_t> drawingOrder_;
  // The cut face being assembled: each node's crossing, the first node at each node's place, the
  // nodes by place, a piece's loops joined at those places, and the triangles kept.
  std::vector<std::uint32_t> cutNodeCrossing_;
  std::vector<std::uint32_t> sameNode_;
  std::vector<std::uint32_t> nodesByPlace_;
  PolygonEarClipping::Loop cutOutline_;
  std::vector<PolygonEarClipping::Loop> cutHoles_;
  std::vector<std::array<std::uint32_t, 3>> cutPieces_;
  std::vector<std::uint32_t> nodeOfCrossing_;
  std::array<std::vector<bool>, 2> ordered_;  // edges whose crossings are in exact order
  std::vector<std::uint32_t> joinedOutputs_;
  // Copies of one point moved apart where the operands' contact left the result touching itself.
  std::vector<std::uint32_t> parted_;
  std::vector<std::uint32_t> aroundVanished_;
  bool zipTurnedBack_ = false;
};

}  // namespace zelto::meshlib::detail
