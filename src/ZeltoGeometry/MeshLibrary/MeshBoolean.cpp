// The Boolean core's entry points: one evaluation's stages in order, two operands combined (welded,
// swapped where that helps, the result checked), and many operands taken as steps.

#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory_resource>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/AxisPlaneSet.hpp"
#include "ZeltoGeometry/MeshLibrary/CoplanarRetriangulation.hpp"
#include "ZeltoGeometry/MeshLibrary/FlatCaps.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBooleanCore.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshChanges.hpp"

namespace zelto::meshlib {

namespace detail {

inline CoreEvaluation::CoreEvaluation(BooleanOperation operation, const TriangleMesh& first, const TriangleMesh& second,
                                      bool firstProven)
    : operation_(operation) {
  operands_[1] = coreOperand(second, true);
  if (firstProven) operands_[1].partBoxes = corePartBoxes(second);
  operands_[0] = coreOperand(first, false, firstProven ? &operands_[1] : nullptr);
}

inline std::vector<std::uint32_t> CoreEvaluation::newVertices() const {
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

inline TriangleMesh CoreEvaluation::run() {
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
  result_.vertices.reserve(operands_[0].mesh->vertices.size() + operands_[1].mesh->vertices.size() + crossings_.size());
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

// A crossing that no kept piece holds as a vertex of its own rounded onto a corner, or lay in a
// hole or piece of no size in doubles: the faces there are kept whole, and may touch or cross
// where no vertex was made. The kept vertices of its edge and face are checked instead.
inline void CoreEvaluation::listAroundVanishedCrossings() {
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

}  // namespace detail

using detail::CoreEvaluation;
using detail::CoreFailure;
using detail::coreHasFlatTriangle;
using detail::coreHasShellOfNoThickness;
using detail::coreIsClosedManifold;
using detail::CorePoint;
using detail::CorePointHash;
using detail::kCoreLargestCoordinate;
using detail::kCoreNone;

namespace {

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
