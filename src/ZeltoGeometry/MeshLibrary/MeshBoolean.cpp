#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <memory_resource>
#include <numeric>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "ZeltoFoundation/KeyTable.hpp"
#include "ZeltoGeometry/MeshLibrary/AxisPlaneSet.hpp"
#include "ZeltoGeometry/MeshLibrary/CoplanarRetriangulation.hpp"
#include "ZeltoGeometry/MeshLibrary/CutFacePlanarGraph.hpp"
#include "ZeltoGeometry/MeshLibrary/FlatCaps.hpp"
#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshChanges.hpp"
#include "ZeltoGeometry/MeshLibrary/OppositeTriangles.hpp"
#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"
#include "ZeltoGeometry/MeshLibrary/PlaceIndex.hpp"
#include "ZeltoGeometry/MeshLibrary/PolygonEarClipping.hpp"
#include "ZeltoGeometry/MeshLibrary/StarShapedCentre.hpp"
#include "ZeltoGeometry/MeshLibrary/TouchingBoxes.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {

namespace {

using CorePoint = std::array<double, 3>;
using CoreEdge = std::array<std::uint32_t, 2>;
constexpr std::uint32_t kCoreNone = std::numeric_limits<std::uint32_t>::max();
// A place that two distinct corners claim (see CoreEvaluation::fileCrossingsOnCorners).
constexpr std::uint64_t kCoreNoCorner = std::numeric_limits<std::uint64_t>::max();
// Coordinates beyond this make the products of the predicates' double filters overflow.
constexpr double kCoreLargestCoordinate = 1e100;

// A segment between crossings this short is one vertex. Where edges nearly meet, the segment runs
// along the edges' small angle: a few units in the last place across them are tens along them.
constexpr double kCoreShortSegmentUlps = 64.0;

// The layout of crossings where operands touch (CoreEvaluation::layOutContacts): the largest step
// of growth, far above rounding and far below any feature a part is drawn with; the share of a
// crossing's room along its edge the step may take; crossings nearer than this along an edge are
// at one place (rounding apart), not apart; and the translation's weight against the growth's.
constexpr double kCoreLayoutGrowth = 0x1p-18;
constexpr double kCoreLayoutShare = 0x1p-20;
constexpr double kCoreLayoutApart = 0x1p-40;
constexpr double kCoreLayoutTranslation = 0x1p-20;

// Whether two points are within `kCoreShortSegmentUlps` of each other on every axis.
bool coreIsNear(const std::array<double, 3>& p, const std::array<double, 3>& q) {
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

CorePoint coreMinus(const CorePoint& a, const CorePoint& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

CorePoint coreCross(const CorePoint& a, const CorePoint& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double coreDot(const CorePoint& a, const CorePoint& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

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

// A point inside each connected part, for each vertex: the mean of its vertices, moved off it by
// small odd shares of the part's size, or a point the part is star-shaped about. The mean of a box or a cylinder lies
// on the lines and planes of its symmetry, where the contacts of parts drawn on a grid are; scaled about such a point,
// two crossings often stay at one place and only the translation tells them apart.
std::vector<CorePoint> coreCentres(const CoreOperand& operand) {
  const std::size_t count = operand.mesh->vertices.size();
  std::vector<std::uint32_t> part(count, kCoreNone);
  std::vector<CorePoint> sums;
  std::vector<std::uint32_t> stack;
  for (std::uint32_t seed = 0; seed < count; ++seed) {
    if (part[seed] != kCoreNone) continue;
    const auto index = static_cast<std::uint32_t>(sums.size());
    CorePoint sum{0, 0, 0};
    double members = 0;
    MeshBox box;
    part[seed] = index;
    stack.push_back(seed);
    while (!stack.empty()) {
      const std::uint32_t v = stack.back();
      stack.pop_back();
      for (int i = 0; i < 3; ++i) sum[i] += operand.point(v)[i];
      ++members;
      box.add(operand.point(v));
      for (std::uint32_t k = operand.vertexEdgeStart[v]; k < operand.vertexEdgeStart[v + 1]; ++k) {
        const CoreEdge& e = operand.edges[operand.vertexEdges[k]];
        const std::uint32_t w = e[0] == v ? e[1] : e[0];
        if (part[w] == kCoreNone) {
          part[w] = index;
          stack.push_back(w);
        }
      }
    }
    constexpr std::array<double, 3> kOffCentre{0.071, 0.113, 0.097};
    CorePoint centre{};
    for (int i = 0; i < 3; ++i) centre[i] = sum[i] / members + kOffCentre[i] * (box.max[i] - box.min[i]);
    sums.push_back(centre);
  }
  // A part not star-shaped about that point (a fillet, an inner corner) often is about another:
  // the contacts are then still decided by a growth of the whole part.
  std::vector<std::vector<std::uint32_t>> faces(sums.size());
  for (std::uint32_t f = 0; f < operand.mesh->triangles.size(); ++f) {
    faces[part[operand.mesh->triangles[f][0]]].push_back(f);
  }
  for (std::size_t p = 0; p < sums.size(); ++p) {
    if (const std::optional<CorePoint> centre = StarShapedCentre::find(*operand.mesh, faces[p], sums[p])) {
      sums[p] = *centre;
    }
  }
  std::vector<CorePoint> centres(count);
  for (std::size_t v = 0; v < count; ++v) centres[v] = sums[part[v]];
  return centres;
}

// Each side of the faces under its lower vertex (a counting sort), as one key: the higher vertex,
// then whether the side runs up from the lower one, then the face and the side (3 f + k), which order
// a small group by a plain integer sort. `end[v]` is where the group of vertex v ends. A side beyond
// the mesh or from a vertex to itself is refused. The way a side runs is in its key because checks
// read it for every side, and the face it would be read from lies anywhere in the mesh. Where `filed`
// is given, only the sides of the faces it lists (in increasing order) are filed, and the caller has
// checked every face: a large mesh is then read only where it is filed.
constexpr std::uint64_t kCoreSideRunsUp = std::uint64_t{1} << 31;
std::unique_ptr<std::uint64_t[]> coreSidesByLowerVertex(const TriangleMesh& mesh, std::vector<std::uint32_t>& end,
                                                        const std::vector<std::uint32_t>* filed = nullptr) {
  const std::size_t vertexCount = mesh.vertices.size();
  if (vertexCount >= kCoreNone || mesh.triangles.size() >= kCoreSideRunsUp / 3)
    throw CoreFailure{MeshBooleanFailure::invalidOperand};
  std::vector<std::uint32_t>& start = end;
  start.assign(vertexCount + 1, 0);
  // Every face, or the listed ones.
  const auto forEachFiled = [&mesh, filed](const auto& visit) {
    if (filed == nullptr) {
      for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) visit(f);
    } else {
      for (const std::uint32_t f : *filed) visit(f);
    }
  };
  forEachFiled([&](std::uint32_t f) {
    const auto& t = mesh.triangles[f];
    if (filed == nullptr && !isProperTriangle(t, vertexCount)) throw CoreFailure{MeshBooleanFailure::invalidOperand};
    for (std::uint32_t k = 0; k < 3; ++k) ++start[std::min(t[k], t[(k + 1) % 3]) + 1];
  });
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::unique_ptr<std::uint64_t[]> sides(new std::uint64_t[start.back()]);
  forEachFiled([&](std::uint32_t f) {
    const auto& t = mesh.triangles[f];
    for (std::uint32_t k = 0; k < 3; ++k) {
      const std::uint32_t a = t[k];
      const std::uint32_t b = t[(k + 1) % 3];
      sides[start[std::min(a, b)]++] =
          (static_cast<std::uint64_t>(std::max(a, b)) << 32) | (a < b ? kCoreSideRunsUp : 0) | (3 * f + k);
    }
  });
  return sides;
}

// The side (3 f + k) a key of coreSidesByLowerVertex stands for, and whether it runs from its lower
// vertex up.
std::uint32_t coreSideOf(std::uint64_t key) { return static_cast<std::uint32_t>(key & (kCoreSideRunsUp - 1)); }
bool coreSideRunsUp(std::uint64_t key) { return (key & kCoreSideRunsUp) != 0; }

// Sorts the few sides from one vertex in place. Most vertices have a handful, for which std::sort
// moves each new least key down with a call to memmove; fans of many slivers still take std::sort.
void coreSortSides(std::uint64_t* begin, std::uint64_t* end) {
  constexpr std::ptrdiff_t kFewSides = 16;
  if (end - begin > kFewSides) {
    std::sort(begin, end);
    return;
  }
  for (std::uint64_t* i = begin + 1; i < end; ++i) {
    const std::uint64_t key = *i;
    std::uint64_t* j = i;
    for (; j > begin && *(j - 1) > key; --j) *j = *(j - 1);
    *j = key;
  }
}

// Files the edges of a closed, oriented manifold, which uses each edge exactly twice, once in each
// direction: `edges` ordered by (lower vertex, higher vertex) and the edge of each face's sides.
// Anything else is refused. Where `filed` is given, the mesh is known to be such a manifold and only
// the faces it lists get their edges: a side whose other face is not filed stands alone.
void coreFileEdges(const TriangleMesh& mesh, std::vector<CoreEdge>& edges,
                   std::vector<std::array<std::uint32_t, 3>>& faceEdges,
                   const std::vector<std::uint32_t>* filed = nullptr) {
  std::vector<std::uint32_t> start;
  const std::unique_ptr<std::uint64_t[]> sides = coreSidesByLowerVertex(mesh, start, filed);
  const std::size_t vertexCount = mesh.vertices.size();
  faceEdges.resize(mesh.triangles.size());
  edges.clear();
  edges.reserve(filed == nullptr ? 3 * mesh.triangles.size() / 2 : start.back());
  std::uint32_t begin = 0;
  for (std::uint32_t low = 0; low < vertexCount; ++low) {
    const std::uint32_t end = start[low];
    coreSortSides(sides.get() + begin, sides.get() + end);
    if (filed == nullptr && (end - begin) % 2 != 0) throw CoreFailure{MeshBooleanFailure::invalidOperand};
    for (std::uint32_t i = begin; i < end;) {
      const std::uint64_t x = sides[i];
      const auto high = static_cast<std::uint32_t>(x >> 32);
      const auto edge = static_cast<std::uint32_t>(edges.size());
      edges.push_back({low, high});
      faceEdges[coreSideOf(x) / 3][coreSideOf(x) % 3] = edge;
      const bool paired = i + 1 < end && static_cast<std::uint32_t>(sides[i + 1] >> 32) == high;
      if (!paired) {
        if (filed == nullptr) throw CoreFailure{MeshBooleanFailure::invalidOperand};
        ++i;
        continue;
      }
      const std::uint64_t y = sides[i + 1];
      const bool third = i + 2 < end && static_cast<std::uint32_t>(sides[i + 2] >> 32) == high;
      if (coreSideRunsUp(x) == coreSideRunsUp(y) || third) throw CoreFailure{MeshBooleanFailure::invalidOperand};
      faceEdges[coreSideOf(y) / 3][coreSideOf(y) % 3] = edge;
      i += 2;
    }
    begin = end;
  }
}

// The boxes of the mesh's connected parts, where it has more than one and no more than a few (each
// face then meets a few boxes at most); otherwise none.
std::vector<MeshBox> corePartBoxes(const TriangleMesh& mesh) {
  constexpr std::size_t kMostParts = 8;
  const std::vector<std::uint32_t> part = vertexParts(mesh);
  std::vector<std::uint32_t> slot(mesh.vertices.size(), kCoreNone);
  std::vector<MeshBox> boxes;
  for (const auto& t : mesh.triangles) {
    for (const std::uint32_t v : t) {
      std::uint32_t& at = slot[part[v]];
      if (at == kCoreNone) {
        if (boxes.size() == kMostParts) return {};
        at = static_cast<std::uint32_t>(boxes.size());
        boxes.emplace_back();
      }
      boxes[at].add(mesh.vertices[v]);
    }
  }
  if (boxes.size() < 2) boxes.clear();
  return boxes;
}

// Whether the box meets `near`'s box and, where it has part boxes, one of them.
bool coreMeetsOperand(const MeshBox& box, const CoreOperand& near) {
  if (!box.meets(near.box)) return false;
  return near.partBoxes.empty() || std::any_of(near.partBoxes.begin(), near.partBoxes.end(),
                                               [&box](const MeshBox& part) { return box.meets(part); });
}

// The faces of a closed, oriented manifold whose box meets the operand `near`, with their boxes,
// into `operand`, and the box of the whole. A face with all its corners beyond one side of `near`'s
// box misses it: its box is not made.
void coreFileNearFaces(CoreOperand& operand, const CoreOperand& nearOperand) {
  const MeshBox& near = nearOperand.box;
  const TriangleMesh& mesh = *operand.mesh;
  const std::size_t vertexCount = mesh.vertices.size();
  std::vector<unsigned char> beyond;
  near.sidesBeyondEach(mesh.vertices, beyond);
  // The box of the whole is that of the corners: of the vertices some face uses.
  std::vector<char> used(vertexCount, 0);
  operand.nearFaces.emplace();
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    const auto& t = mesh.triangles[f];
    used[t[0]] = used[t[1]] = used[t[2]] = 1;
    if (MeshBox::beyondOneSide(beyond, t)) continue;
    const MeshBox box = MeshBox::ofTriangle(mesh, t);
    if (!coreMeetsOperand(box, nearOperand)) continue;
    operand.nearFaces->push_back(f);
    operand.faceBoxes.push_back(box);
  }
  for (std::size_t v = 0; v < vertexCount; ++v) {
    if (used[v] != 0) operand.box.add(mesh.vertices[v]);
  }
}

// An operand with its edges filed; where `near` (the other operand) is given, the mesh is the core's
// own earlier result (a closed, oriented manifold of proper triangles, whose points lie within the
// range the core takes) and only the faces whose box touches `near`'s box, or one of its part boxes,
// get their edges and their boxes (see CoreOperand::faceBoxes). A large operand that a small one
// meets is then read in full only to find the faces near it.
CoreOperand coreOperand(const TriangleMesh& mesh, bool moved, const CoreOperand* near = nullptr) {
  CoreOperand operand;
  operand.mesh = &mesh;
  operand.moved = moved;
  if (near == nullptr) {
    for (const CorePoint& p : mesh.vertices) {
      for (const double x : p) {
        if (!(std::abs(x) <= kCoreLargestCoordinate)) throw CoreFailure{MeshBooleanFailure::invalidOperand};
      }
    }
    coreFileEdges(mesh, operand.edges, operand.faceEdges);
    operand.faceBoxes = MeshBox::ofFaces(mesh);
    operand.box = MeshBox::around(operand.faceBoxes);
  } else {
    coreFileNearFaces(operand, *near);
    coreFileEdges(mesh, operand.edges, operand.faceEdges, &*operand.nearFaces);
  }
  const std::size_t vertexCount = mesh.vertices.size();
  std::vector<std::uint32_t> degree(vertexCount + 1, 0);
  for (const CoreEdge& e : operand.edges) {
    ++degree[e[0] + 1];
    ++degree[e[1] + 1];
  }
  std::partial_sum(degree.begin(), degree.end(), degree.begin());
  operand.vertexEdgeStart = degree;
  operand.vertexEdges.resize(operand.edges.size() * 2);
  for (std::uint32_t e = 0; e < operand.edges.size(); ++e) {
    operand.vertexEdges[degree[operand.edges[e][0]]++] = e;
    operand.vertexEdges[degree[operand.edges[e][1]]++] = e;
  }
  return operand;
}

// What only the step δ decided in one segment-triangle test: a segment end exactly in the
// triangle's plane, or the segment's line exactly through the line of some of its sides.
struct CoreContact {
  bool plane = false;
  int ends = 0;  // bit 0: p in the plane, bit 1: q
  int sides = 0;
  int side = -1;  // the last such side, k from corner k to corner k + 1
  int sideMask = 0;
};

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

double coreSquaredLength(const CorePoint& a, const CorePoint& b) {
  const CorePoint d = coreMinus(b, a);
  return coreDot(d, d);
}

bool coreIsFlat(const std::vector<CorePoint>& vertices, const std::array<std::uint32_t, 3>& t) {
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
bool coreIsExactlyFlat(const std::vector<CorePoint>& vertices, const std::array<std::uint32_t, 3>& t) {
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

using CoreSideKey = std::uint64_t;  // a triangle and one of its sides: 4 * triangle + side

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

class CoreEvaluation {
 public:
  // `firstProven`: the first operand is known to be a closed, oriented manifold, and only its faces
  // near the second are filed.
  CoreEvaluation(BooleanOperation operation, const TriangleMesh& first, const TriangleMesh& second, bool firstProven)
      : operation_(operation) {
    operands_[1] = coreOperand(second, true);
    if (firstProven) operands_[1].partBoxes = corePartBoxes(second);
    operands_[0] = coreOperand(first, false, firstProven ? &operands_[1] : nullptr);
  }

  std::vector<std::uint32_t> newVertices() const {
    std::vector<std::uint32_t> made;
    for (std::uint32_t c = 0; c < crossings_.size(); ++c) {
      if (crossings_[c].output != kCoreNone && crossingRoot_[c] == c) made.push_back(crossings_[c].output);
    }
    made.insert(made.end(), parted_.begin(), parted_.end());
    made.insert(made.end(), aroundVanished_.begin(), aroundVanished_.end());
    std::sort(made.begin(), made.end());
    made.erase(std::unique(made.begin(), made.end()), made.end());
    return made;
  }

  // Whether zipping met a strip it had zipped before (see CoreFlatZipper::turnedBack).
  bool zipTurnedBack() const { return zipTurnedBack_; }

  TriangleMesh run() {
    findCrossings();
    // Where the operands touch exactly, only a moved operand that grows (union, difference) or
    // shrinks (intersection) as a whole merges the contact or cuts through it as users expect.
    if (touching_ && !movesAsAWhole()) throw CoreFailure{MeshBooleanFailure::touchingContact, true};
    for (std::uint32_t o = 0; o < 2; ++o) classifyVertices(o);
    fileCrossingsOnCorners();
    vertexOutput_[0].assign(operands_[0].mesh->vertices.size(), kCoreNone);
    vertexOutput_[1].assign(operands_[1].mesh->vertices.size(), kCoreNone);
    // Room for every vertex the result can hold, and for the operands' faces: grown one by one, the
    // result's arrays were copied a dozen times per call.
    result_.vertices.reserve(operands_[0].mesh->vertices.size() + operands_[1].mesh->vertices.size() +
                             crossings_.size());
    result_.triangles.reserve(operands_[0].mesh->triangles.size() + operands_[1].mesh->triangles.size());
    for (std::uint32_t o = 0; o < 2; ++o) assembleFaces(o);
    listAroundVanishedCrossings();
    // Where the operands touched, the infinitely small growth leaves vertices at one place and
    // pieces of no size, which are settled; elsewhere new vertices that round to one place must
    // still leave one fan around them.
    if (touching_) {
      settleContacts();
    } else {
      zipFlatStrips();
      checkJoinedVertices();
    }
    return std::move(result_);
  }

 private:
  // A crossing that no kept piece holds as a vertex of its own rounded onto a corner, or lay in a
  // hole or piece of no size in doubles: the faces there are kept whole, and may touch or cross
  // where no vertex was made. The kept vertices of its edge and face are checked instead.
  void listAroundVanishedCrossings() {
    for (std::uint32_t c = 0; c < crossings_.size(); ++c) {
      const CoreCrossing& crossing = crossings_[c];
      if (crossing.output != kCoreNone || crossingRoot_[c] != c) continue;
      const std::uint32_t o = crossing.edgeOperand;
      for (const std::uint32_t v : operands_[o].edges[crossing.edge]) {
        if (vertexOutput_[o][v] != kCoreNone) aroundVanished_.push_back(vertexOutput_[o][v]);
      }
      for (const std::uint32_t v : operands_[1 - o].mesh->triangles[crossing.face]) {
        if (vertexOutput_[1 - o][v] != kCoreNone) aroundVanished_.push_back(vertexOutput_[1 - o][v]);
      }
    }
  }

  // The moved operand grows for a union or a difference (so that it overlaps what it touches) and
  // shrinks for an intersection (so that shared faces bound the common part).
  int growth() const { return operation_ == BooleanOperation::intersect ? -1 : 1; }

  const CorePoint& centreOf(std::uint32_t movedVertex) {
    if (operands_[1].centres.empty()) operands_[1].centres = coreCentres(operands_[1]);
    return operands_[1].centres[movedVertex];
  }

  PerturbedPredicates::Motion motionOf(std::uint32_t movedVertex) { return {growth(), centreOf(movedVertex)}; }

  // Most tests are decided without the step, and only a contact needs the moved part's centre.
  // `ends`: the ends' orientations to the plane a b c where they are known already.
  bool segmentCrosses(const CorePoint& p, const CorePoint& q, const CorePoint& a, const CorePoint& b,
                      const CorePoint& c, bool segmentMoves, std::uint32_t movedVertex, CoreContact& contact,
                      std::optional<std::array<int, 2>> ends = std::nullopt) {
    const bool crosses = coreSegmentCrosses(p, q, a, b, c, segmentMoves, PerturbedPredicates::Motion{}, contact, ends);
    if (!contact.plane && contact.sides == 0) return crosses;
    contact = {};
    return coreSegmentCrosses(p, q, a, b, c, segmentMoves, motionOf(movedVertex), contact, ends);
  }

  // Scaling a part about its centre moves its whole surface outward (or inward) only where each
  // face plane shows its outside to the centre: true of convex parts, the usual tools and cutters.
  bool movesAsAWhole() {
    const CoreOperand& moved = operands_[1];
    for (const auto& t : moved.mesh->triangles) {
      const CorePoint& centre = centreOf(t[0]);
      if (PerturbedPredicates::orient(moved.point(t[0]), moved.point(t[1]), moved.point(t[2]), centre) >= 0) {
        return false;
      }
    }
    return true;
  }

  // Where the operands touch, crossings that the infinitely small growth told apart are at one
  // place, and a cut face's pieces between them have no area. Each cut face is therefore split
  // where the crossings would be with a small real step of growth, seen from its own operand (the
  // moved one scaled back); the result still takes the rounded points themselves. The step follows
  // the order of the perturbation's terms: each crossing at a contact moves along its edge at its
  // first-order rate, by no more than a small share of its room there, so that a face's plane
  // never passes a point or edge a hair off it (earlier cuts leave those), which the infinitely
  // small step does not pass either.
  const CorePoint& layoutOf(std::uint32_t n) const { return faceLayout_[n]; }

  // How fast a crossing at a contact moves along its edge as the moved operand grows, to first
  // order in the step: the growth's term, or where the growth leaves the face's plane in place (it
  // passes through the centre), the translation's, which the predicates rank below it.
  double layoutRate(std::uint32_t c) {
    const CoreCrossing& crossing = crossings_[c];
    const CoreOperand& x = operands_[crossing.edgeOperand];
    const CoreOperand& y = operands_[1 - crossing.edgeOperand];
    const auto& t = y.mesh->triangles[crossing.face];
    const CorePoint& p = x.point(x.edges[crossing.edge][0]);
    const CorePoint& q = x.point(x.edges[crossing.edge][1]);
    const CorePoint& a = y.point(t[0]);
    const CorePoint normal = coreCross(coreMinus(y.point(t[1]), a), coreMinus(y.point(t[2]), a));
    const double across = coreDot(normal, coreMinus(p, q));
    if (across == 0.0 || !std::isfinite(across)) return 0.0;
    // Growing the edge's operand moves the plane's offset from the edge one way, growing the
    // face's operand moves it the other way.
    const double way = crossing.edgeOperand == 1 ? 1.0 : -1.0;
    const CorePoint offset = coreMinus(a, centreOf(crossing.edgeOperand == 1 ? x.edges[crossing.edge][0] : t[0]));
    double rate = way * growth() * coreDot(normal, offset) / across;
    if (rate == 0.0) {
      // δ = (ε², ε³, ε⁴): its first component along the plane's normal decides, an order below
      // the growth.
      const double length = std::max({std::abs(offset[0]), std::abs(offset[1]), std::abs(offset[2]), 1.0});
      int axis = 0;
      while (axis < 2 && normal[axis] == 0.0) ++axis;
      rate = way * kCoreLayoutTranslation * length * normal[axis] / across;
    }
    // Far-out coordinates can overflow; such a crossing then stays where it is.
    return std::isfinite(rate) ? rate : 0.0;
  }

  // The largest step for each crossing at a contact: a small share of its room along its edge, up
  // to the nearest end or crossing that lies apart from it in the way it moves.
  void limitLayoutSteps() {
    std::vector<double> places;
    for (std::uint32_t o = 0; o < 2; ++o) {
      for (std::uint32_t e = 0; e + 1 < edgeCrossings_[o].start.size(); ++e) {
        const std::span<const std::uint32_t> list = edgeCrossings_[o].of(e);
        if (list.empty()) continue;
        places.assign({0.0, 1.0});
        for (const std::uint32_t c : list) places.push_back(crossings_[c].t);
        std::sort(places.begin(), places.end());
        for (const std::uint32_t c : list) {
          const double rate = layoutRates_[c];
          if (rate == 0.0) continue;
          const double at = crossings_[c].t;
          double room = 1.0;
          if (rate > 0) {
            const auto next = std::upper_bound(places.begin(), places.end(), at + kCoreLayoutApart);
            if (next != places.end()) room = *next - at;
          } else {
            const auto next = std::lower_bound(places.begin(), places.end(), at - kCoreLayoutApart);
            if (next != places.begin()) room = at - *std::prev(next);
          }
          layoutSteps_[c] = std::min(kCoreLayoutGrowth, kCoreLayoutShare * room / std::abs(rate));
        }
      }
    }
  }

  // The crossing's place after a step of growth, seen from operand `o`: along its edge in the
  // edge's operand, scaled by the growth in the other (forth into the first operand, back into
  // the moved one).
  CorePoint layoutPoint(std::uint32_t o, std::uint32_t c, double step) {
    const CoreCrossing& crossing = crossings_[c];
    if (!crossing.touching) return crossing.point;
    const CoreOperand& x = operands_[crossing.edgeOperand];
    const CorePoint& p = x.point(x.edges[crossing.edge][0]);
    const CorePoint& q = x.point(x.edges[crossing.edge][1]);
    const double along = std::clamp(crossing.t + step * layoutRates_[c], 0.0, 1.0);
    CorePoint onEdge = crossing.point;
    if (along != crossing.t) {
      onEdge = {p[0] + along * (q[0] - p[0]), p[1] + along * (q[1] - p[1]), p[2] + along * (q[2] - p[2])};
    }
    if (o == crossing.edgeOperand) return onEdge;
    const auto& t = operands_[1 - crossing.edgeOperand].mesh->triangles[crossing.face];
    const CorePoint& centre = centreOf(crossing.edgeOperand == 1 ? x.edges[crossing.edge][0] : t[0]);
    const double g = growth() * step;
    const double scale = crossing.edgeOperand == 1 ? g : -g / (1 + g);
    CorePoint other{};
    for (int i = 0; i < 3; ++i) other[i] = onEdge[i] + scale * (onEdge[i] - centre[i]);
    return other;
  }

  void layOutContacts() {
    layoutRates_.assign(crossings_.size(), 0.0);
    layoutSteps_.assign(crossings_.size(), kCoreLayoutGrowth);
    // A crossing in general position is where it is; only those at a contact are spread, so
    // that the spreading cannot pass a small feature of the operands elsewhere.
    for (std::uint32_t c = 0; c < crossings_.size(); ++c) {
      if (crossings_[c].touching) layoutRates_[c] = layoutRate(c);
    }
    limitLayoutSteps();
    // Nearly in order along each edge, for `orderAlongEdge`.
    double step = kCoreLayoutGrowth;
    for (const double limit : layoutSteps_) step = std::min(step, limit);
    layoutAlong_.resize(crossings_.size());
    for (std::uint32_t c = 0; c < crossings_.size(); ++c) layoutAlong_[c] = crossings_[c].t + step * layoutRates_[c];
  }

  // The nodes of a cut face at their places in its layout: one step for the whole face, the
  // smallest its crossings allow, so that crossings the infinitely small growth told apart keep
  // its order.
  // `share` scales that step down where it still passes a feature of the face (see
  // `assembleCutFace`).
  void layOutFace(std::uint32_t o, const std::vector<std::uint32_t>& nodeCrossing, double share) {
    faceLayout_.resize(nodeCrossing.size());
    double step = kCoreLayoutGrowth;
    if (touching_) {
      for (std::size_t n = 3; n < nodeCrossing.size(); ++n) step = std::min(step, layoutSteps_[nodeCrossing[n]]);
    }
    step *= share;
    for (std::size_t n = 3; n < nodeCrossing.size(); ++n) {
      faceLayout_[n] = touching_ ? layoutPoint(o, nodeCrossing[n], step) : crossings_[nodeCrossing[n]].point;
    }
  }

  // What the infinitely small growth leaves where the operands touched: vertices at one place,
  // triangles without area and walls of no thickness. One vertex is kept per place (and per edge
  // shorter than rounding at a made vertex), triangles with a corner twice and pairs of opposite
  // triangles go, and strips of flat triangles are zipped (see CoreFlatZipper). What is left is
  // checked as any result is.
  void settleContacts() {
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
      const bool merged = same[t[0]] != t[0] || same[t[1]] != t[1] || same[t[2]] != t[2] || joined[t[0]] ||
                          joined[t[1]] || joined[t[2]];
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

  // Whether an edge whose ends lie strictly off a face's plane (their orientations `ends`, both
  // non-zero) surely misses the face: both ends on one side, or the edge's box apart from the
  // face's. The test would find no crossing then and note no contact: no end is in the plane, the
  // face is not flat (an end is strictly off its plane), and an edge passing through the plane is
  // parallel to none of its sides; boxes apart by a real gap stay apart under the infinitely small
  // motion. Neither the test nor its filing is needed. `box` is the face's.
  bool apart(std::uint32_t edgeOperand, std::uint32_t edge, const MeshBox& box, const std::array<int, 2>& ends) const {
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
  std::uint32_t* untested(std::uint32_t edgeOperand, std::uint32_t edge, std::uint32_t face, std::uint32_t& known) {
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
  std::uint32_t crossing(std::uint32_t edgeOperand, std::uint32_t edge, std::uint32_t face, const MeshBox& faceBox,
                         const std::optional<std::array<int, 2>>& ends) {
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

  void findCrossings() {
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
          const std::uint32_t c =
              crossing(1, b.faceEdges[fb][k], fa, a.faceBoxes[boxOfA], coreSideEnds(tb, sidesOfB, k));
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
  void joinEdgeContacts() {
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
  void joinNearEdgeContacts() {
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
  bool rayPassesBy(std::uint32_t o, std::uint32_t vertex) const {
    const CorePoint& v = operands_[o].point(vertex);
    const CoreOperand& other = operands_[1 - o];
    const auto outside = [&v](const MeshBox& box) { return box.sidesBeyond(v) != 0; };
    return outside(other.box) ||
           (!other.partBoxes.empty() && std::all_of(other.partBoxes.begin(), other.partBoxes.end(), outside));
  }

  // Whether the vertex lies inside the other operand: the parity of the crossings of a segment
  // from it straight up to above the other operand.
  int rayInside(std::uint32_t o, std::uint32_t vertex) {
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
  void classifyVertices(std::uint32_t o) {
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

  std::uint32_t vertexOutput(std::uint32_t o, std::uint32_t vertex) {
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
  void fileCrossingsOnCorners() {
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
  std::optional<std::uint64_t> cornerAt(const CorePoint& point) const {
    const auto found = cornerAt_.find(point);
    if (found == cornerAt_.end() || found->second == kCoreNoCorner) return std::nullopt;
    return found->second;
  }

  // New vertices that round to one place are one vertex: the pieces between them had no size to
  // hold in doubles, and are left out where the face is split.
  std::uint32_t crossingOutput(std::uint32_t c) {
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

  // Without a contact, a made point can still round onto an operand's edge that runs along the
  // other operand's face within a rounding error: the pieces between them are flat, as where
  // operands touch.
  void zipFlatStrips() {
    std::vector<char> made(result_.vertices.size(), 0);
    for (const CoreCrossing& crossing : crossings_) {
      if (crossing.output != kCoreNone) made[crossing.output] = 1;
    }
    CoreFlatZipper zipper(result_.vertices, result_.triangles, made);
    if (zipper.run()) result_.triangles = OppositeTriangles::removed(std::move(result_.triangles), zipper.outlined());
    zipTurnedBack_ = zipTurnedBack_ || zipper.turnedBack();
  }

  // Around a vertex where rounding joined new vertices the surface must still be one disc: where it
  // is not, two sheets meet at that point and the contact is not the core's to decide.
  void checkJoinedVertices() const {
    if (joinedOutputs_.empty()) return;
    std::unordered_map<std::uint32_t, std::vector<std::array<std::uint32_t, 2>>> fans;
    for (const std::uint32_t v : joinedOutputs_) fans[v];
    for (const auto& t : result_.triangles) {
      for (int k = 0; k < 3; ++k) {
        const auto it = fans.find(t[k]);
        if (it != fans.end()) it->second.push_back({t[(k + 1) % 3], t[(k + 2) % 3]});
      }
    }
    for (auto& [vertex, fan] : fans) {
      // The opposite sides of the triangles around the vertex must close into one loop.
      std::sort(fan.begin(), fan.end());
      std::size_t steps = 0;
      std::uint32_t at = fan.empty() ? kCoreNone : fan.front()[0];
      for (; steps < fan.size(); ++steps) {
        const auto next = std::lower_bound(fan.begin(), fan.end(), std::array<std::uint32_t, 2>{at, 0});
        if (next == fan.end() || (*next)[0] != at || (next + 1 != fan.end() && (*(next + 1))[0] == at)) break;
        at = (*next)[1];
        if (at == fan.front()[0]) {
          ++steps;
          break;
        }
      }
      if (fan.empty() || steps != fan.size() || at != fan.front()[0]) {
        throw CoreFailure{MeshBooleanFailure::touchingContact};
      }
    }
  }

  void emit(std::uint32_t o, std::array<std::uint32_t, 3> triangle) {
    if (flips(o)) std::swap(triangle[1], triangle[2]);
    result_.triangles.push_back(triangle);
  }

  void assembleFaces(std::uint32_t o) {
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
  [[gnu::noinline]] void assembleCutFace(std::uint32_t o, std::uint32_t f, std::size_t begin, std::size_t end) {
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
  bool hasFoldedPiece(std::uint32_t o, std::uint32_t f, const std::vector<std::uint32_t>& nodeCrossing,
                      const std::vector<std::array<std::uint32_t, 3>>& pieces) const {
    const CoreOperand& x = operands_[o];
    const auto& t = x.mesh->triangles[f];
    const CorePoint normal =
        coreCross(coreMinus(x.point(t[1]), x.point(t[0])), coreMinus(x.point(t[2]), x.point(t[0])));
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
  MeshBooleanFailure splitCutFace(std::uint32_t o, std::uint32_t f, const std::vector<std::uint32_t>& nodeCrossing,
                                  double share, std::vector<std::array<std::uint32_t, 3>>& pieces) {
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
  const std::vector<std::uint32_t>& cutFaceGraph(std::uint32_t o, std::uint32_t f, std::size_t begin, std::size_t end) {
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
  const std::vector<std::uint32_t>& nodesAtOnePlace(std::uint32_t o, std::uint32_t f,
                                                    const std::vector<std::uint32_t>& nodeCrossing) {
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
  static void joinNodesOnOneCorner(std::vector<std::pair<std::uint64_t, std::uint32_t>>& onCorners,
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
  void drawCutFace(std::uint32_t o, std::uint32_t f, const std::vector<std::uint32_t>& nodeCrossing,
                   const std::vector<std::uint32_t>& same) {
    const CoreOperand& x = operands_[o];
    const auto& t = x.mesh->triangles[f];
    const CorePoint normal =
        coreCross(coreMinus(x.point(t[1]), x.point(t[0])), coreMinus(x.point(t[2]), x.point(t[0])));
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
  void orderAlongEdge(std::uint32_t o, std::uint32_t edge, std::span<std::uint32_t> list) {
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

// Whether each side filed by coreSidesByLowerVertex between vertices that `checked` takes is met
// once each way. The sides under each lower vertex need no order here: each higher vertex is marked
// with the group it was last met in, each way.
template <class Checked>
bool coreSidesPaired(std::size_t vertexCount, const std::vector<std::uint32_t>& end, const std::uint64_t* sides,
                     Checked checked) {
  std::vector<std::uint32_t> metForward(vertexCount, kCoreNone);
  std::vector<std::uint32_t> metBackward(vertexCount, kCoreNone);
  std::uint32_t begin = 0;
  for (std::uint32_t low = 0; low < vertexCount; ++low) {
    for (std::uint32_t i = begin; i < end[low]; ++i) {
      if (!checked(low, static_cast<std::uint32_t>(sides[i] >> 32))) continue;
      std::uint32_t& met = coreSideRunsUp(sides[i]) ? metForward[sides[i] >> 32] : metBackward[sides[i] >> 32];
      if (met == low) return false;  // a second side one way
      met = low;
    }
    for (std::uint32_t i = begin; i < end[low]; ++i) {
      const auto high = static_cast<std::uint32_t>(sides[i] >> 32);
      if (checked(low, high) && (metForward[high] != low || metBackward[high] != low)) return false;
    }
    begin = end[low];
  }
  return true;
}

// Every edge used by exactly two faces, once in each direction. Where `changes` are those of this
// mesh from a closed manifold, only the edges from changed vertices are looked at: every other edge
// is that manifold's.
bool coreIsClosedManifold(const TriangleMesh& mesh, const MeshChanges* changes = nullptr) {
  std::vector<std::uint32_t> end;
  std::unique_ptr<std::uint64_t[]> sides;
  if (changes != nullptr && !changes->allProper()) return false;
  try {
    sides = coreSidesByLowerVertex(mesh, end, changes != nullptr ? &changes->facesAtChange() : nullptr);
  } catch (const CoreFailure&) {
    return false;
  }
  if (changes == nullptr) {
    return coreSidesPaired(mesh.vertices.size(), end, sides.get(), [](std::uint32_t, std::uint32_t) { return true; });
  }
  // Only the faces around changed vertices are filed: an edge between two unchanged ones may have a
  // face that is not, and is left out.
  const std::vector<char>& changed = changes->changed();
  return coreSidesPaired(mesh.vertices.size(), end, sides.get(), [&changed](std::uint32_t low, std::uint32_t high) {
    return changed[low] != 0 || changed[high] != 0;
  });
}

// A triangle without area: where operands touched, the moved operand can leave two surfaces at
// one place, and rounding can lay a point it made onto an edge (a cap, see FlatCaps). Decided
// exactly: a thin triangle of an operand whose cross product rounds to zero is still a triangle.
// Where `changes` are from a core's result, which has no such triangle, only the faces at changed
// vertices are looked at.
bool coreHasFlatTriangle(const TriangleMesh& mesh, const MeshChanges* changes = nullptr) {
  const auto flat = [&mesh](const auto& t) { return coreIsExactlyFlat(mesh.vertices, t); };
  if (changes == nullptr) return std::any_of(mesh.triangles.begin(), mesh.triangles.end(), flat);
  return std::any_of(changes->facesAtChange().begin(), changes->facesAtChange().end(),
                     [&](std::uint32_t f) { return flat(mesh.triangles[f]); });
}

// Whether a connected part of the mesh that holds one of `made` encloses no volume (see
// enclosesNothing). A part without a made vertex is an operand's own, passed through untouched.
bool coreHasShellOfNoThickness(const TriangleMesh& mesh, const std::vector<std::uint32_t>& made) {
  const std::vector<std::uint32_t> part = vertexParts(mesh);
  const auto root = [&part](std::uint32_t v) { return part[v]; };
  std::unordered_map<std::uint32_t, std::pair<double, MeshBox>> parts;
  for (const auto& t : mesh.triangles) {
    auto& [volume, box] = parts[root(t[0])];
    const CorePoint& a = mesh.vertices[t[0]];
    const CorePoint& b = mesh.vertices[t[1]];
    const CorePoint& c = mesh.vertices[t[2]];
    volume += coreDot(a, coreCross(b, c)) / 6;
    box.add(a);
    box.add(b);
    box.add(c);
  }
  return std::any_of(made.begin(), made.end(), [&](std::uint32_t v) {
    const auto found = parts.find(root(v));
    return found != parts.end() && enclosesNothing(found->second.first, found->second.second);
  });
}

TriangleMesh coreJoined(const std::vector<const TriangleMesh*>& meshes) {
  TriangleMesh joined;
  for (const TriangleMesh* mesh : meshes) {
    const auto offset = static_cast<std::uint32_t>(joined.vertices.size());
    joined.vertices.insert(joined.vertices.end(), mesh->vertices.begin(), mesh->vertices.end());
    for (const auto& t : mesh->triangles) joined.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
  }
  return joined;
}

// `second` with each vertex that lies within a few units in the last place of a vertex of `first`
// on every axis moved onto it, or nothing when no vertex moves. Two computations of one corner
// (a rounded outline built twice) differ by that much, and the contact of faces that nearly share
// an edge is then decided at one end and laid out across the whole edge: the pieces of the faces
// there are drawn without size. Welded, the contact is exact and settled as any other. Where two
// vertices would land on one, nothing is welded: the operand would be pinched there.
std::optional<TriangleMesh> coreWeldedOnto(const TriangleMesh& first, const TriangleMesh& second) {
  MeshBox box;
  for (const CorePoint& v : second.vertices) {
    if (std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2])) box.add(v);
  }
  if (box.isEmpty()) return std::nullopt;
  const double largest = std::max({std::abs(box.min[0]), std::abs(box.min[1]), std::abs(box.min[2]),
                                   std::abs(box.max[0]), std::abs(box.max[1]), std::abs(box.max[2])});
  if (!(largest <= kCoreLargestCoordinate)) return std::nullopt;  // refused as an operand anyway
  // Cells far wider than any reach, so that a vertex nearly always looks in its own cell only.
  const double cell = std::max(1024 * AxisPlaneSet::snapReach(largest), std::numeric_limits<double>::min());
  const auto cellOf = [cell](const CorePoint& v) {
    return CorePoint{std::floor(v[0] / cell), std::floor(v[1] / cell), std::floor(v[2] / cell)};
  };
  // The tables' nodes come from one arena: a call files a node for nearly every vertex near the
  // other operand, each of which the heap would allocate and free on its own.
  std::pmr::monotonic_buffer_resource arena;
  std::pmr::unordered_map<CorePoint, std::uint32_t, CorePointHash> firstInCell(&arena);
  std::vector<std::uint32_t> nextInCell(first.vertices.size(), kCoreNone);
  for (std::uint32_t v = 0; v < first.vertices.size(); ++v) {
    const CorePoint& p = first.vertices[v];
    bool near = true;
    for (int axis = 0; axis < 3; ++axis) {
      near = near && box.min[axis] - cell <= p[axis] && p[axis] <= box.max[axis] + cell;
    }
    if (!near) continue;
    const auto [at, inserted] = firstInCell.try_emplace(cellOf(p), v);
    if (!inserted) {
      nextInCell[v] = at->second;
      at->second = v;
    }
  }
  if (firstInCell.empty()) return std::nullopt;
  std::optional<TriangleMesh> welded;
  std::pmr::unordered_map<std::uint32_t, std::uint32_t> weldedOnto(&arena);
  for (std::uint32_t w = 0; w < second.vertices.size(); ++w) {
    const CorePoint& p = second.vertices[w];
    if (!(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))) continue;
    const CorePoint home = cellOf(p);
    std::optional<std::uint32_t> match;
    // The cell of the vertex and, on an axis where it lies within reach of a cell's side, the
    // cell beyond.
    for (int k = 0; k < 8 && !match; ++k) {
      CorePoint look = home;
      bool used = true;
      for (int axis = 0; axis < 3; ++axis) {
        if ((k >> axis & 1) == 0) continue;
        const double low = home[axis] * cell;
        if (p[axis] - low <= AxisPlaneSet::snapReach(p[axis])) {
          look[axis] = home[axis] - 1;
        } else if (low + cell - p[axis] <= AxisPlaneSet::snapReach(p[axis])) {
          look[axis] = home[axis] + 1;
        } else {
          used = false;
        }
      }
      if (!used) continue;
      const auto at = firstInCell.find(look);
      for (std::uint32_t v = at == firstInCell.end() ? kCoreNone : at->second; v != kCoreNone; v = nextInCell[v]) {
        const CorePoint& q = first.vertices[v];
        bool within = true;
        for (int axis = 0; axis < 3; ++axis) {
          within = within && std::abs(p[axis] - q[axis]) <=
                                 AxisPlaneSet::snapReach(std::max(std::abs(p[axis]), std::abs(q[axis])));
        }
        if (within) {
          match = v;
          break;
        }
      }
    }
    if (!match || first.vertices[*match] == p) continue;
    if (!weldedOnto.try_emplace(*match, w).second) return std::nullopt;
    if (!welded) welded = second;
    welded->vertices[w] = first.vertices[*match];
  }
  // A vertex of `second` already at the place another one was moved to would be pinched as well.
  if (welded) {
    std::pmr::unordered_map<CorePoint, std::uint32_t, CorePointHash> movedTo(&arena);
    for (const auto& [v, moved] : weldedOnto) movedTo.emplace(first.vertices[v], moved);
    for (std::uint32_t w = 0; w < second.vertices.size(); ++w) {
      const auto at = movedTo.find(second.vertices[w]);
      if (at != movedTo.end() && at->second != w) return std::nullopt;
    }
  }
  return welded;
}

// Groups of meshes whose boxes are pairwise apart, in input order: each group is one mesh, a group of
// several joined into one in `joined`.
std::vector<const TriangleMesh*> coreApartGroups(const std::vector<const TriangleMesh*>& meshes,
                                                 std::vector<TriangleMesh>& joined) {
  std::vector<std::vector<const TriangleMesh*>> groups;
  std::vector<std::vector<MeshBox>> boxes;
  for (const TriangleMesh* mesh : meshes) {
    const MeshBox box = MeshBox::of(*mesh);
    std::size_t g = 0;
    for (; g < groups.size(); ++g) {
      if (std::none_of(boxes[g].begin(), boxes[g].end(), [&box](const MeshBox& other) { return box.touches(other); })) {
        break;
      }
    }
    if (g == groups.size()) {
      groups.emplace_back();
      boxes.emplace_back();
    }
    groups[g].push_back(mesh);
    boxes[g].push_back(box);
  }
  std::vector<const TriangleMesh*> steps;
  joined.clear();
  joined.reserve(groups.size());
  for (const auto& group : groups) {
    if (group.size() > 1) joined.push_back(coreJoined(group));
    steps.push_back(group.size() > 1 ? &joined.back() : group.front());
  }
  return steps;
}

// `second` is the operand that moves; `firstProven` as for CoreEvaluation. Where `notedFrom` is
// given, a core's result (a closed manifold with no flat triangle), the result notes where it changed
// from it (see MeshBooleanOutcome::nearChanges).
MeshBooleanOutcome coreCombined(BooleanOperation operation, const TriangleMesh& first, const TriangleMesh& second,
                                bool firstProven, const TriangleMesh* notedFrom, bool& movedCannotScale) {
  MeshBooleanOutcome outcome;
  try {
    const std::optional<TriangleMesh> welded = coreWeldedOnto(first, second);
    CoreEvaluation evaluation(operation, first, welded ? *welded : second, firstProven);
    outcome.mesh = evaluation.run();
    if (evaluation.zipTurnedBack() && coreHasShellOfNoThickness(outcome.mesh, evaluation.newVertices())) {
      throw CoreFailure{MeshBooleanFailure::touchingContact};
    }
    outcome.newVertices = evaluation.newVertices();
    CoplanarRetriangulation::around(outcome.mesh, outcome.newVertices);
  } catch (const CoreFailure& failure) {
    outcome.failure = failure.failure;
    movedCannotScale = failure.movedCannotScale;
    outcome.mesh = {};
    return outcome;
  }
  // Every edge between vertices where the result did not change is one of `notedFrom`'s, and every
  // face there one of its faces: the result is looked at only where it changed.
  std::optional<MeshChanges> changes;
  if (notedFrom != nullptr && !outcome.mesh.triangles.empty()) changes.emplace(outcome.mesh, *notedFrom);
  const MeshChanges* const changed = changes ? &*changes : nullptr;
  if (!outcome.mesh.triangles.empty() && !coreIsClosedManifold(outcome.mesh, changed)) {
    outcome.failure = MeshBooleanFailure::inconsistentCrossings;
  } else if (coreHasFlatTriangle(outcome.mesh, changed)) {
    // A cap that rounding laid onto an edge goes without moving the surface; the checks then look
    // at the fan of its middle corner as at a vertex the core made.
    if (!FlatCaps::flipAway(outcome.mesh, outcome.newVertices)) outcome.failure = MeshBooleanFailure::touchingContact;
    changes.reset();
  }
  if (outcome.failure != MeshBooleanFailure::none) {
    outcome.mesh = {};
    outcome.newVertices.clear();
  } else if (changes) {
    outcome.nearChanges = changes->near(outcome.mesh);
  }
  return outcome;
}

// The core's result, the operands swapped where that helps (see MeshBoolean::combine).
MeshBooleanOutcome coreCombinedEitherWay(BooleanOperation operation, const TriangleMesh& first,
                                         const TriangleMesh& second, const TriangleMesh* proven,
                                         const TriangleMesh* notedFrom) {
  bool movedCannotScale = false;
  // A union or an intersection is the same with the roles swapped. The smaller operand is moved
  // first: it is usually a tool, which grows as a whole, where the body it meets seldom does; where
  // the moved one cannot grow as a whole and touches the other, the other is moved instead.
  const bool swap = operation != BooleanOperation::subtract && second.triangles.size() > first.triangles.size();
  const TriangleMesh& kept = swap ? second : first;
  const TriangleMesh& moved = swap ? first : second;
  MeshBooleanOutcome outcome = coreCombined(operation, kept, moved, &kept == proven, notedFrom, movedCannotScale);
  bool secondCannotScale = movedCannotScale && &moved == &second;
  if (movedCannotScale && operation != BooleanOperation::subtract) {
    movedCannotScale = false;
    outcome = coreCombined(operation, moved, kept, &moved == proven, notedFrom, movedCannotScale);
    secondCannotScale = secondCannotScale || (movedCannotScale && &kept == &second);
  }
  outcome.secondCannotScale = outcome.failure != MeshBooleanFailure::none && secondCannotScale;
  return outcome;
}

}  // namespace

MeshBooleanOutcome MeshBoolean::combine(BooleanOperation operation, const TriangleMesh& first,
                                        const TriangleMesh& second, const TriangleMesh* proven) {
  const bool provenIsOperand = proven == &first || proven == &second;
  return coreCombinedEitherWay(operation, first, second, proven, provenIsOperand ? proven : nullptr);
}

namespace {

// Whether the core failed to lay out a contact in doubles, where a step moved apart may be laid out.
bool coreLaidOutApart(MeshBooleanFailure failure) {
  return failure == MeshBooleanFailure::touchingContact || failure == MeshBooleanFailure::triangulation ||
         failure == MeshBooleanFailure::inconsistentCrossings;
}

// The steps with the largest first, the others in their order: each other step then meets it, or
// the results made from it, which are proven, and only the faces near that step are read. Started
// from a small step, the large one would meet the union of the others unproven, read in full.
std::vector<const TriangleMesh*> coreLargestFirst(std::vector<const TriangleMesh*> steps) {
  const auto largest = std::max_element(steps.begin(), steps.end(), [](const TriangleMesh* a, const TriangleMesh* b) {
    return a->triangles.size() < b->triangles.size();
  });
  if (largest != steps.end()) std::rotate(steps.begin(), largest, largest + 1);
  return steps;
}

// `first` combined with each step in turn; each result is the core's own, proven for the next step.
// Where there are several steps, one that fails to be laid out is taken moved apart (see
// MeshBoolean::StepApart): the steps made before it stand.
MeshBooleanOutcome coreSteps(BooleanOperation operation, const TriangleMesh& first,
                             const std::vector<const TriangleMesh*>& steps, const TriangleMesh* proven,
                             const MeshBoolean::StepApart* apart) {
  if (steps.empty()) {
    // Nothing to combine: still refuse what could not have been combined.
    return MeshBoolean::combine(BooleanOperation::add, first, TriangleMesh{}, proven);
  }
  const bool movesApart = apart != nullptr && steps.size() > 1;
  // New vertices of earlier steps are told by their place in later results.
  std::vector<CorePoint> made;
  MeshBooleanOutcome outcome;
  const TriangleMesh* current = &first;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TriangleMesh* step = steps[i];
    const TriangleMesh* provenHere = current == &outcome.mesh ? current : proven;
    // The last step's result is the call's, which the caller compares with the proven operand: the
    // core notes its changes from that, and spares its checks where nothing changed. Earlier steps'
    // changes would cost more than the checks they spare.
    const TriangleMesh* notedFrom = i + 1 == steps.size() ? proven : nullptr;
    MeshBooleanOutcome next = coreCombinedEitherWay(operation, *current, *step, provenHere, notedFrom);
    for (int attempt = 0; movesApart && coreLaidOutApart(next.failure) && !next.secondCannotScale; ++attempt) {
      const std::optional<TriangleMesh> moved = (*apart)(*step, attempt);
      if (!moved) break;
      next = coreCombinedEitherWay(operation, *current, *moved, provenHere, notedFrom);
      if (next.failure == MeshBooleanFailure::none) ++next.stepsApart;
    }
    if (next.failure != MeshBooleanFailure::none) return next;
    next.stepsApart += outcome.stepsApart;
    outcome = std::move(next);
    current = &outcome.mesh;
    for (const std::uint32_t v : outcome.newVertices) made.push_back(outcome.mesh.vertices[v]);
  }
  if (steps.size() > 1) {
    std::sort(made.begin(), made.end());
    outcome.newVertices.clear();
    for (std::uint32_t v = 0; v < outcome.mesh.vertices.size(); ++v) {
      if (std::binary_search(made.begin(), made.end(), outcome.mesh.vertices[v])) outcome.newVertices.push_back(v);
    }
  }
  return outcome;
}

}  // namespace

MeshBooleanOutcome MeshBoolean::evaluate(BooleanOperation operation, const std::vector<const TriangleMesh*>& operands,
                                         const TriangleMesh* proven, const StepApart* apart) {
  if (operands.empty()) return {};
  // Only an operand is known to be proven.
  if (std::find(operands.begin(), operands.end(), proven) == operands.end()) proven = nullptr;
  // Steps in turn: the first, or the union of the first group, then each further operand or group. A
  // union or an intersection starts from its largest step.
  std::vector<TriangleMesh> joined;
  if (operation == BooleanOperation::subtract) {
    return coreSteps(operation, *operands.front(), coreApartGroups({operands.begin() + 1, operands.end()}, joined),
                     proven, apart);
  }
  const bool intersect = operation == BooleanOperation::intersect;
  const std::vector<const TriangleMesh*> steps =
      coreLargestFirst(intersect ? operands : coreApartGroups(operands, joined));
  MeshBooleanOutcome outcome = coreSteps(operation, *steps.front(), {steps.begin() + 1, steps.end()}, proven, apart);
  if (intersect) return outcome;
  // Where an addition touches a part that cannot grow as a whole, the additions each moved onto
  // another part may still be decided: a body with a hollow and the small pieces added to it
  // (fillets, ledges, tabs), usually star-shaped each. The largest parts are tried as that base
  // first, a few at most. (With two parts, `combine` has already tried both ways.)
  constexpr std::size_t kCoreOtherBases = 3;
  std::vector<std::size_t> bases(steps.size() > 2 ? steps.size() - 1 : 0);
  std::iota(bases.begin(), bases.end(), std::size_t{1});
  std::stable_sort(bases.begin(), bases.end(), [&steps](std::size_t a, std::size_t b) {
    return steps[a]->triangles.size() > steps[b]->triangles.size();
  });
  for (std::size_t k = 0; k < bases.size() && k < kCoreOtherBases; ++k) {
    if (outcome.failure != MeshBooleanFailure::touchingContact) break;
    std::vector<const TriangleMesh*> others = steps;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(bases[k]));
    outcome = coreSteps(operation, *steps[bases[k]], others, proven, apart);
  }
  return outcome;
}

}  // namespace zelto::meshlib
