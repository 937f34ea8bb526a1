// Planning of a Boolean batch and the choice between the fast and the exact pass. The passes live
// in translation units of their own, each instantiating CGAL's corefinement for one kernel.

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ZeltoGeometry/MeshLibrary/AxisPlaneSet.hpp"
#include "ZeltoGeometry/MeshLibrary/BooleanTally.hpp"
#include "ZeltoGeometry/MeshLibrary/ExactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/FlatVertexRemoval.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/InsideOutParts.hpp"
#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"
#include "ZeltoGeometry/MeshLibrary/ScaledOperands.hpp"
#include "ZeltoGeometry/MeshLibrary/SubtractionGrid.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"
#include "ZeltoGeometry/MeshLibrary/WorkingMemory.hpp"

namespace zelto::meshlib {

namespace {

constexpr std::int32_t statusInvalidConstruction = 11;

bool isEmptyOperand(const BooleanOperand& operand) { return operand.mesh->triangles.empty(); }

// An operand that is the result as it stands.
BooleanOutcome outcomeOf(const BooleanOperand& operand) {
  return {{*operand.mesh, 0}, operand.exact, operand.crossingFree};
}

// The operands that matter, or a result found without any corefinement.
struct Plan {
  std::optional<BooleanOutcome> answer;
  std::vector<const BooleanOperand*> operands;
};

Plan planOf(BooleanOperation operation, const std::vector<BooleanOperand>& operands) {
  Plan plan;
  if (operands.empty()) {
    plan.answer = BooleanOutcome{};
    return plan;
  }
  switch (operation) {
    case BooleanOperation::subtract: {
      const BooleanOperand& base = operands.front();
      if (isEmptyOperand(base)) {
        plan.answer = BooleanOutcome{};
        return plan;
      }
      plan.operands.push_back(&base);
      for (std::size_t i = 1; i < operands.size(); ++i) {
        // A cutter outside the base's box removes nothing.
        if (!isEmptyOperand(operands[i]) && operands[i].box.overlapsInside(base.box))
          plan.operands.push_back(&operands[i]);
      }
      if (plan.operands.size() == 1) plan.answer = outcomeOf(base);
      return plan;
    }
    case BooleanOperation::intersect: {
      MeshBox common = operands.front().box;
      for (const auto& operand : operands) {
        if (isEmptyOperand(operand)) {
          plan.answer = BooleanOutcome{};
          return plan;
        }
        for (int i = 0; i < 3; ++i) {
          common.min[i] = std::max(common.min[i], operand.box.min[i]);
          common.max[i] = std::min(common.max[i], operand.box.max[i]);
        }
        plan.operands.push_back(&operand);
      }
      // No common interior: nothing of volume is left.
      for (int i = 0; i < 3; ++i) {
        if (!(common.min[i] < common.max[i])) {
          plan.answer = BooleanOutcome{};
          return plan;
        }
      }
      if (plan.operands.size() == 1) plan.answer = outcomeOf(operands.front());
      return plan;
    }
    case BooleanOperation::add:
      break;
  }
  for (const auto& operand : operands) {
    if (!isEmptyOperand(operand)) plan.operands.push_back(&operand);
  }
  if (plan.operands.empty()) plan.answer = BooleanOutcome{};
  if (plan.operands.size() == 1) {
    plan.answer = outcomeOf(*plan.operands.front());
  }
  return plan;
}

// The operands with each cutter of a subtraction moved onto the base's axis-aligned faces it stops a
// few units in the last place short of (a film that thin is never meant) and, where asked, split at
// their planes, so that it meets those faces at vertices of its own and corefinement need not
// construct them. Snapping and splitting move points by a few units in the last place at most: a
// cutter free of crossings stays so.
class CuttersOnFaces {
 public:
  enum class Split { no, yes };

  CuttersOnFaces(BooleanOperation operation, const std::vector<const BooleanOperand*>& given, Split split)
      : operands(given) {
    if (operation != BooleanOperation::subtract || given.empty()) return;
    std::vector<AxisPlaneSet::Cutter> cutters;
    for (std::size_t i = 1; i < given.size(); ++i) cutters.push_back({given[i]->mesh, given[i]->box});
    const AxisPlaneSet faces = AxisPlaneSet::facesFor(*given.front()->mesh, cutters, split == Split::yes);
    if (faces.empty()) return;
    meshes_.reserve(given.size());
    operands_.reserve(given.size());
    for (std::size_t i = 1; i < given.size(); ++i) {
      TriangleMesh snapped = faces.snapped(*given[i]->mesh, given[i]->box);
      meshes_.push_back(split == Split::yes ? faces.split(snapped, given[i]->box) : std::move(snapped));
      operands_.push_back({&meshes_.back(), given[i]->box, nullptr, given[i]->crossingFree});
      operands[i] = &operands_.back();
    }
  }
  CuttersOnFaces(const CuttersOnFaces&) = delete;
  CuttersOnFaces& operator=(const CuttersOnFaces&) = delete;

  std::vector<const BooleanOperand*> operands;

 private:
  std::vector<TriangleMesh> meshes_;
  std::vector<BooleanOperand> operands_;
};

// Whether a pass that fails on the operands as given may take them again from their rounded meshes.
enum class Retry { inDoubles, no };

// What may decide a call of plain operands that corefinement in doubles could not, before the exact
// pass is paid for; nothing where it cannot either.
using BeforeExactPass = std::function<std::optional<BooleanOutcome>()>;

BooleanOutcome runPasses(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands,
                         ResultVertices vertices, Retry retry = Retry::inDoubles,
                         const BeforeExactPass& beforeExact = {});

// The batch again, from the operands' double meshes, each checked in full for crossings. Rounding
// may have parted what crossed in exact coordinates; an operand that still crosses itself is
// checked by corefinement near the cuts, and refused there if it crosses itself where it is cut.
BooleanOutcome runPassesInDoubles(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands,
                                  ResultVertices vertices) {
  std::vector<BooleanOperand> rounded;
  rounded.reserve(operands.size());
  for (const BooleanOperand* operand : operands) {
    rounded.push_back({operand->mesh, operand->box, nullptr, InexactBooleanPass::isFreeOfCrossings(*operand->mesh)});
  }
  std::vector<const BooleanOperand*> pointers;
  pointers.reserve(rounded.size());
  for (const BooleanOperand& operand : rounded) pointers.push_back(&operand);
  return runPasses(operation, pointers, vertices, Retry::no);
}

// The fast pass, or the exact pass where the fast one cannot be trusted. Corefinement takes operands
// known to be free of crossings without checking them; where one crosses itself after all, it may
// stop on constraints that cross inside a face, which CGAL reports as a standard exception. The fast
// pass then hands over to the exact pass, and the exact pass, like a refusal of exact operands, to
// the operands' double meshes (once); a failure there passes on.
BooleanOutcome runPasses(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands,
                         ResultVertices vertices, Retry retry, const BeforeExactPass& beforeExact) {
  // Operands that only exist exactly go straight to the exact pass.
  const bool exactOperands = anyExact(operands);
  if (!exactOperands) {
    // Cutters meet the base's square faces at vertices of their own rather than at nodes that
    // corefinement constructs exactly; the exact pass takes the cutters as they are.
    const CuttersOnFaces fast(operation, operands, CuttersOnFaces::Split::yes);
    // The fast pass checks the surface around every point it rounded: with operands free of
    // crossings, so is its result.
    try {
      if (std::optional<TriangleMesh> mesh = InexactBooleanPass::run(operation, fast.operands, vertices)) {
        return {{std::move(*mesh), 0}, nullptr, allCrossingFree(operands)};
      }
    } catch (const std::exception&) {
      // The exact pass decides, as for any result the fast pass cannot vouch for.
    }
    if (beforeExact) {
      if (std::optional<BooleanOutcome> outcome = beforeExact()) return std::move(*outcome);
    }
  }
  const BooleanTally::Scope stage(BooleanTally::Stage::exactPass);
  std::optional<ExactBooleanPass::Result> exact;
  try {
    exact = ExactBooleanPass::run(operation, operands);
  } catch (const MeshRefusal&) {
    if (retry == Retry::no || !exactOperands) throw;
  } catch (const std::exception&) {
    if (retry == Retry::no) throw;
  }
  if (!exact) return runPassesInDoubles(operation, operands, vertices);
  // The result goes back to doubles at once, mended where rounding collapsed features smaller than
  // a rounding step. Exact coordinates are kept only where that fails: they grow with every
  // operation, and every later operation on them pays for it.
  if (InexactBooleanPass::roundSoundly(exact->mesh, exact->roundedVertices, vertices)) exact->exact.reset();
  return {{std::move(exact->mesh), 0}, std::move(exact->exact), exact->crossingFree};
}

// ---- The flat Boolean core, tried before corefinement ----
// The core's results are closed, oriented surfaces (it refuses any other) of proper triangles and
// points within the range it takes, and removing flat vertices within rounding keeps them so: the
// crossing check need not prove it again, nor read the whole mesh to see that it can read it.
constexpr auto kCoreSurface = LocalCrossingCheck::Surface::closedReadable;

// Whether a core's result, or its lean form, is sound around `around`: the vertices the core made,
// or those that stand for them, and those that collapses within rounding went onto. Only their faces
// moved from where the exact result has them (a collapse by exact signs covers what it covered), so
// only there can rounding have made the surface cross itself, into a face near them or anywhere
// else.
bool isSoundAroundMoved(const TriangleMesh& mesh, const std::vector<std::uint32_t>& around,
                        std::vector<std::uint32_t>* wrong = nullptr) {
  return LocalCrossingCheck::isSoundAround(mesh, around, wrong, kCoreSurface, LocalCrossingCheck::Near::aroundOnly);
}

bool isSoundCoreResult(const MeshBooleanOutcome& outcome) {
  return isSoundAroundMoved(outcome.mesh, outcome.newVertices);
}

// Whether the core's result as it stands crosses itself where its lean form was found to: two of
// the wrong faces that the removal left as they were (the same corners in the same turn) meet
// wrongly, one of them around a vertex the core made. Both checks find that pair, and a lean form
// that spares the wrong faces keeps it: neither can be taken.
bool crossesAsItStands(const MeshBooleanOutcome& outcome, const TriangleMesh& lean,
                       const std::vector<std::uint32_t>& wrong) {
  using Corners = std::array<std::array<double, 3>, 3>;
  // A face's corners from the least, in turn: one key for the face however it is numbered.
  const auto cornersOf = [](const TriangleMesh& mesh, const std::array<std::uint32_t, 3>& t) {
    const Corners corners{mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]};
    const auto least = std::min_element(corners.begin(), corners.end()) - corners.begin();
    return Corners{corners[least], corners[(least + 1) % 3], corners[(least + 2) % 3]};
  };
  std::vector<Corners> wrongCorners;
  for (const std::uint32_t f : wrong) wrongCorners.push_back(cornersOf(lean, lean.triangles[f]));
  std::sort(wrongCorners.begin(), wrongCorners.end());
  std::vector<std::uint32_t> made = outcome.newVertices;
  std::sort(made.begin(), made.end());
  std::vector<std::uint32_t> kept;
  std::vector<std::uint32_t> keptMade;
  for (std::uint32_t f = 0; f < outcome.mesh.triangles.size(); ++f) {
    const auto& t = outcome.mesh.triangles[f];
    if (!std::binary_search(wrongCorners.begin(), wrongCorners.end(), cornersOf(outcome.mesh, t))) continue;
    kept.push_back(f);
    if (std::any_of(t.begin(), t.end(),
                    [&made](std::uint32_t v) { return std::binary_search(made.begin(), made.end(), v); }))
      keptMade.push_back(f);
  }
  return !keptMade.empty() && !LocalCrossingCheck::isSoundAmong(outcome.mesh, keptMade, kept);
}

// The core's result without the vertices that carry no shape, where it is sound. The core rounds
// the points it makes on the operands' edges and in their faces: many then lie a hair off their line
// or plane, where exact signs keep them, and every later call would pay for their faces; where it
// cuts within rounding of a vertex or along an edge, it makes vertices a hair from others, with
// needles between them. Within rounding they go too, onto a near neighbour for the latter, where
// the volume stays within a billionth (exact collapses keep it as it is) and the result is sound
// around the vertices the core made and the faces that changed: one check for both. Where the check
// finds wrong faces, the removal is made again with no collapse beyond exact signs reaching them,
// then also with no vertex going onto a near neighbour (needles around one may fold against a
// surface close by), where the core's result as it stands is sound: where it is not, the surface
// crosses itself where nothing went onto a near neighbour as well. Nothing where that fails too;
// `sound` then tells whether the core's result as it stands is sound. An operand with no vertex
// left to go (`thinned`) is thinned again only where the core changed it. The lean result comes
// with the vertices the core made, or those that stand for them where they went.
struct LeanResult {
  TriangleMesh mesh;
  std::vector<std::uint32_t> around;
  // Where it was thinned from `thinned`: the vertices that may have faces `thinned` lacks (see
  // FlatVertexRemoval::runWithinRounding).
  std::optional<std::vector<std::uint32_t>> reshaped;
};

std::optional<LeanResult> leanSoundResult(const MeshBooleanOutcome& outcome, const TriangleMesh* thinned, bool& sound) {
  constexpr double kVolumeShare = 1e-9;
  std::optional<double> volumeBefore;
  FlatVertexRemoval::Leeway leeway;
  FlatVertexRemoval::Removed last;
  std::vector<std::uint32_t> wrong;
  std::optional<bool> soundAsItStands;
  for (int attempt = 0; attempt < 3; ++attempt) {
    TriangleMesh lean = outcome.mesh;
    std::vector<std::uint32_t> around = outcome.newVertices;
    std::optional<std::vector<std::uint32_t>> reshaped;
    const FlatVertexRemoval::Removed removed = FlatVertexRemoval::runWithinRounding(
        lean, around, thinned, leeway, &reshaped, outcome.nearChanges ? &*outcome.nearChanges : nullptr);
    if (removed.vertices == 0) {
      sound = isSoundCoreResult(outcome);
      if (!sound) return std::nullopt;
      return LeanResult{std::move(lean), std::move(around), std::move(reshaped)};
    }
    // Where sparing the wrong faces changed nothing, they are found again.
    if (attempt == 1 && removed.vertices == last.vertices && removed.near == last.near) break;
    last = removed;
    if (removed.tolerated == 0) {
      if (!isSoundAroundMoved(lean, around)) break;
      sound = true;
      return LeanResult{std::move(lean), std::move(around), std::move(reshaped)};
    }
    if (!volumeBefore) volumeBefore = volumeOf(outcome.mesh);
    if (!(std::abs(removed.volume) <= kVolumeShare * std::abs(*volumeBefore))) break;
    if (isSoundAroundMoved(lean, around, attempt == 0 ? &wrong : nullptr)) {
      sound = true;
      return LeanResult{std::move(lean), std::move(around), std::move(reshaped)};
    }
    if (attempt == 0 && !wrong.empty()) {
      if (crossesAsItStands(outcome, lean, wrong)) {
        sound = false;
        return std::nullopt;
      }
      for (const std::uint32_t f : wrong) {
        for (const std::uint32_t v : lean.triangles[f]) leeway.spared.push_back(lean.vertices[v]);
      }
      std::sort(leeway.spared.begin(), leeway.spared.end());
    } else if (attempt == 1 && removed.near > 0) {
      soundAsItStands = isSoundCoreResult(outcome);
      if (!*soundAsItStands) break;
      leeway.nearNeighbours = false;
    } else {
      break;
    }
  }
  // The removal within rounding may be all that spoiled it.
  sound = soundAsItStands ? *soundAsItStands : isSoundCoreResult(outcome);
  return std::nullopt;
}

BooleanTally::HandOff handOffFor(MeshBooleanFailure failure) {
  switch (failure) {
    case MeshBooleanFailure::invalidOperand:
      return BooleanTally::HandOff::invalidOperand;
    case MeshBooleanFailure::degenerateFace:
      return BooleanTally::HandOff::degenerateFace;
    case MeshBooleanFailure::inconsistentCrossings:
      return BooleanTally::HandOff::inconsistentCrossings;
    case MeshBooleanFailure::triangulation:
      return BooleanTally::HandOff::triangulation;
    case MeshBooleanFailure::touchingContact:
    case MeshBooleanFailure::none:
      break;
  }
  return BooleanTally::HandOff::touchingContact;
}

// The core's result where it is sound or can be made so, or why it is not taken: the core's result
// is its exact result with the vertices it made rounded, so the repair that parts and mends the
// rounded vertices of the exact pass's results applies to it as well. Cutters are snapped as for the
// fast pass but not split: the core decides contacts on the base's planes itself and collapses the
// points it makes on straight rims, while vertices of a split cutter on those planes would each be a
// contact to settle (a drilled plate took almost twice as long).
struct CoreAttempt {
  std::optional<TriangleMesh> mesh;
  BooleanTally::HandOff cause = BooleanTally::HandOff::touchingContact;
  bool thinned = false;     // no vertex of `mesh` can go within rounding
  bool partsBound = false;  // every part of `mesh` bounds something (see InsideOutParts)
  // The core's result as it stands, where its rounding was left to mend (see Mend).
  std::optional<MeshBooleanOutcome> unmended = std::nullopt;
};

// When a core's result whose rounding made it cross itself is mended: at once, or only where the
// core apart fails (see flatCoreOutcome).
enum class Mend { now, afterApart };

// The core's result whose rounding made it cross itself, mended where it can be.
CoreAttempt mendedAttempt(MeshBooleanOutcome outcome, ResultVertices vertices) {
  using HandOff = BooleanTally::HandOff;
  {
    const BooleanTally::Scope stage(BooleanTally::Stage::repairs);
    if (!InexactBooleanPass::roundSoundly(outcome.mesh, outcome.newVertices, vertices)) {
      return {std::nullopt, HandOff::unsoundRounding};
    }
  }
  const BooleanTally::Scope stage(BooleanTally::Stage::checks);
  if (hasPinchedVertex(outcome.mesh)) return {std::nullopt, HandOff::pinchedVertex};
  return {std::move(outcome.mesh), HandOff::count};
}

// How far the core apart moves operands, in turn: a hair, then ten, then a hundred (see
// coreApartAttempt).
constexpr std::array<double, 3> kApartAmounts{ScaledOperands::hair, ScaledOperands::tenHairs,
                                              ScaledOperands::hundredHairs};

// A step of the core's batch moved apart as the core apart moves an operand: its parts scaled about
// points they are star-shaped about, where that leaves it free of crossings.
std::optional<TriangleMesh> stepMovedApart(BooleanOperation operation, const TriangleMesh& step, int attempt) {
  if (attempt < 0 || attempt >= static_cast<int>(kApartAmounts.size())) return std::nullopt;
  std::optional<TriangleMesh> moved = ScaledOperands::scaled(
      step, MeshBox::of(step), operation, ScaledOperands::About::starCentres, kApartAmounts[attempt]);
  if (!moved || !InexactBooleanPass::isFreeOfCrossings(*moved)) return std::nullopt;
  return moved;
}

// The first operand with no vertex left to go within rounding, if any.
const BooleanOperand* thinnedOf(const std::vector<const BooleanOperand*>& operands) {
  const auto thinned =
      std::find_if(operands.begin(), operands.end(), [](const BooleanOperand* operand) { return operand->thinned; });
  return thinned == operands.end() ? nullptr : *thinned;
}

CoreAttempt coreAttempt(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands,
                        ResultVertices vertices, Mend mend = Mend::now) {
  using HandOff = BooleanTally::HandOff;
  using Stage = BooleanTally::Stage;
  const auto refused = [](HandOff cause) { return CoreAttempt{std::nullopt, cause}; };
  MeshBooleanOutcome outcome;
  // An operand thinned by an earlier call is the core's own result: a closed, oriented manifold. The
  // others lie in `others`.
  const BooleanOperand* const thinned = thinnedOf(operands);
  const TriangleMesh* const proven = thinned != nullptr ? thinned->mesh : nullptr;
  MeshBox others;
  {
    const BooleanTally::Scope stage(Stage::core);
    const CuttersOnFaces prepared(operation, operands, CuttersOnFaces::Split::no);
    std::vector<const TriangleMesh*> meshes;
    meshes.reserve(operands.size());
    for (const BooleanOperand* operand : prepared.operands) {
      meshes.push_back(operand->mesh);
      if (operand->mesh != proven) others.add(MeshBox::of(*operand->mesh));
    }
    const MeshBoolean::StepApart apart = [operation](const TriangleMesh& step, int attempt) {
      return stepMovedApart(operation, step, attempt);
    };
    outcome = MeshBoolean::evaluate(operation, meshes, proven, &apart);
  }
  if (outcome.failure != MeshBooleanFailure::none) return refused(handOffFor(outcome.failure));
  BooleanTally::movedStepsApart(outcome.stepsApart);
  // Where faces of the operands lie within rounding of each other's planes, the core can close a
  // piece it should have dropped into a part of its own that bounds nothing (inside out in no solid,
  // or facing outward inside one), and miss that volume elsewhere. Such a part holds vertices the
  // core made. Every part is looked at, on the lean result where there is one, but those that a proven
  // operand none of whose parts bounds nothing kept whole away from the others: where none bounds
  // nothing, the call need not look again (see BooleanEngine::evaluate).
  std::optional<LeanResult> lean;
  bool sound = false;
  InsideOutParts::Found found = InsideOutParts::Found::none;
  {
    const BooleanTally::Scope stage(Stage::checks);
    lean = leanSoundResult(outcome, proven, sound);
    // A step moved apart reaches a hair beyond the box of what it was: every part is looked at.
    const MeshBox* const changed =
        thinned != nullptr && thinned->partsBound && outcome.stepsApart == 0 ? &others : nullptr;
    found = lean ? InsideOutParts::find(lean->mesh, lean->around, changed)
                 : InsideOutParts::find(outcome.mesh, outcome.newVertices, changed);
    if (found == InsideOutParts::Found::holding) return refused(HandOff::partBoundingNothing);
  }
  if (!lean && !sound) {
    if (mend == Mend::now) return mendedAttempt(std::move(outcome), vertices);
    CoreAttempt left = refused(HandOff::unsoundRounding);
    left.unmended = std::move(outcome);
    return left;
  }
  {
    const BooleanTally::Scope stage(Stage::repairs);
    if (lean) {
      outcome.mesh = std::move(lean->mesh);
    } else {
      FlatVertexRemoval::run(outcome.mesh);
    }
  }
  // A result whose fans meet at one vertex (the operands touching corner to corner) could not be
  // taken by corefinement in a later call; corefinement's exact pass parts such points now. A lean
  // result thinned from a proven operand, which has none, can have one only where its faces are not
  // that operand's: a closed mesh whose vertex has only faces of one fan of another has that whole
  // fan.
  {
    const BooleanTally::Scope stage(Stage::checks);
    const std::vector<std::uint32_t>* reshaped = lean && lean->reshaped ? &*lean->reshaped : nullptr;
    if (hasPinchedVertex(outcome.mesh, reshaped)) return refused(HandOff::pinchedVertex);
  }
  return {std::move(outcome.mesh), HandOff::count, lean.has_value(),
          lean.has_value() && found == InsideOutParts::Found::none};
}

// Whether the core failed to lay out a contact of the operands in doubles, where operands scaled
// apart may be laid out. A result it made that rounding or the operands' contacts left unsound
// (pinched, bounding nothing, crossing itself) is an exact decision of the contact that only
// rounding spoiled: corefinement takes it as it is, where operands moved apart by a hair would move
// the result as far (decideBatch says when the core apart comes after all).
bool laidOutApart(BooleanTally::HandOff cause) {
  using HandOff = BooleanTally::HandOff;
  return cause == HandOff::touchingContact || cause == HandOff::triangulation ||
         cause == HandOff::inconsistentCrossings;
}

// The call decided by the core once more with the operands but one scaled apart by a hair, each
// part about a point it is star-shaped about so that all its faces move outward, as a call
// corefinement refuses is (see withContactsApart): a contact of the operands within rounding becomes
// an overlap or a gap far wider than a rounding step. Where the core fails a hair apart, ten hairs
// (still far below anything a printer draws) leave the pieces wider still, and a hundred clear the
// steps a hair or ten high that earlier calls moved apart left, which the smaller amounts can meet
// again: a core call costs a fraction of corefinement, which may fail as well and leave the call to
// the exact pass. No mesh where an operand has a part star-shaped about no point, or the core fails
// again.
CoreAttempt coreApartAttempt(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands,
                             ResultVertices vertices) {
  if (operands.size() < 2) return {};
  const BooleanTally::Scope stage(BooleanTally::Stage::coreApart);
  CoreAttempt again;
  for (const double amount : kApartAmounts) {
    const ScaledOperands scaled(operation, operands, ScaledOperands::About::starCentres, amount);
    std::vector<const BooleanOperand*> apart;
    for (const BooleanOperand& operand : scaled.operands()) apart.push_back(&operand);
    if (!scaled.complete() || !allCrossingFree(apart)) return {};
    again = coreAttempt(operation, apart, vertices);
    if (again.mesh) {
      BooleanTally::decidedByCoreApart();
      return again;
    }
  }
  return again;
}

// Operands with fewer triangles in all than this have the core's rounding mended, and are then
// decided by corefinement, before the core apart, where that rounding spoiled the core's result (see
// flatCoreOutcome and decideBatch).
constexpr std::size_t kCorefinedFirstBelow = 1000;

std::size_t trianglesOf(const std::vector<const BooleanOperand*>& operands) {
  std::size_t count = 0;
  for (const BooleanOperand* operand : operands) count += operand->mesh->triangles.size();
  return count;
}

// The core's result for lean results of plain, crossing-free operands; anything else goes to
// corefinement, with why in `cause`. What the core cannot take comes from operands whose surfaces
// meet within rounding of each other (faces on one plane, edges on one line, vertices on a face):
// its perturbation decides every such contact, but the pieces it cuts are then too thin for
// doubles. The call is then decided by the core apart (a core call costs a fraction of a
// corefinement).
std::optional<BooleanOutcome> flatCoreOutcome(BooleanOperation operation,
                                              const std::vector<const BooleanOperand*>& operands,
                                              ResultVertices vertices, BooleanTally::HandOff& cause, bool& apartTried) {
  using HandOff = BooleanTally::HandOff;
  const auto handOff = [&cause](HandOff why) {
    BooleanTally::handedOff(why);
    cause = why;
    return std::nullopt;
  };
  if (operands.empty()) return std::nullopt;
  if (vertices != ResultVertices::lean) return handOff(HandOff::keptVertices);
  if (anyExact(operands)) return handOff(HandOff::exactOperand);
  if (!allCrossingFree(operands)) return handOff(HandOff::uncheckedOperand);
  // On operands as large as a chain's, mending the core's rounding costs two to three times the
  // core apart, and fails one time in three or more: the core apart comes first there, and mending
  // only where it fails.
  const Mend mend = trianglesOf(operands) >= kCorefinedFirstBelow ? Mend::afterApart : Mend::now;
  CoreAttempt attempt = coreAttempt(operation, operands, vertices, mend);
  if (!attempt.mesh && (laidOutApart(attempt.cause) || attempt.unmended)) {
    HandOff cause = attempt.cause;
    std::optional<MeshBooleanOutcome> unmended = std::move(attempt.unmended);
    attempt = coreApartAttempt(operation, operands, vertices);
    apartTried = true;
    if (!attempt.mesh && unmended) {
      attempt = mendedAttempt(std::move(*unmended), vertices);
      cause = attempt.cause;
    }
    attempt.cause = cause;
  }
  if (!attempt.mesh) return handOff(attempt.cause);
  BooleanTally::decidedByCore();
  return BooleanOutcome{{std::move(*attempt.mesh), 0}, nullptr, true, attempt.thinned, attempt.partsBound};
}
// ---- end of the flat Boolean core ----

// The operands without their parts that bound nothing (see InsideOutParts), where any plain
// operand has such a part; operands with exact coordinates are kept as they are.
class SolidOperands {
 public:
  explicit SolidOperands(const std::vector<const BooleanOperand*>& operands) {
    for (const BooleanOperand* operand : operands) {
      std::optional<TriangleMesh> mesh;
      if (operand->exact == nullptr) mesh = InsideOutParts::removedFrom(*operand->mesh);
      if (!mesh) {
        operands_.push_back(*operand);
        continue;
      }
      meshes_.push_back(std::make_unique<TriangleMesh>(std::move(*mesh)));
      const TriangleMesh& kept = *meshes_.back();
      // Fewer faces of a surface free of crossings cross no more.
      operands_.push_back({&kept, MeshBox::of(kept), nullptr, operand->crossingFree});
    }
  }

  bool changed() const { return !meshes_.empty(); }
  const std::vector<BooleanOperand>& operands() const { return operands_; }

 private:
  std::vector<std::unique_ptr<TriangleMesh>> meshes_;
  std::vector<BooleanOperand> operands_;
};

enum class InsideOutCheck { pending, done };
enum class ContactRetry { pending, done };

BooleanOutcome evaluateBatch(BooleanOperation operation, const std::vector<BooleanOperand>& operands,
                             ResultVertices vertices, InsideOutCheck check = InsideOutCheck::pending,
                             ContactRetry retry = ContactRetry::pending);

// A call that corefinement refuses (its result would have edges of four faces, or touch itself
// where it cannot be parted), or whose exact result rounding cannot take back to doubles (it holds
// a neck or a fin thinner than a unit in the last place), met a contact of the operands finer than
// a rounding step. Refused, the whole model fails; kept in exact coordinates, the result makes every
// later call on it run in exact arithmetic. The call is decided once more with the operands but one
// scaled by `amount`, which turns that contact into an overlap or a gap far wider than a step. The
// operands scaled must have no exact coordinates. Only a refused call may keep one that has them
// as it is: the retry then runs in exact arithmetic, which would double the time of every call of
// a model whose results stay exact.
enum class FirstAnswer { keptExact, refused };

std::optional<BooleanOutcome> withContactsApart(BooleanOperation operation, const std::vector<BooleanOperand>& operands,
                                                ResultVertices vertices, FirstAnswer first,
                                                double amount = ScaledOperands::hair) {
  if (operands.size() < 2) return std::nullopt;
  std::vector<const BooleanOperand*> pointers;
  for (const BooleanOperand& operand : operands) pointers.push_back(&operand);
  const std::size_t kept =
      first == FirstAnswer::refused ? ScaledOperands::keptOf(operation, pointers) : operands.size();
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (i != kept && operands[i].exact != nullptr) return std::nullopt;
  }
  const BooleanTally::Scope stage(BooleanTally::Stage::contactRetry);
  const ScaledOperands scaled(operation, pointers, ScaledOperands::About::boxCentre, amount);
  try {
    BooleanOutcome again =
        evaluateBatch(operation, scaled.operands(), vertices, InsideOutCheck::pending, ContactRetry::done);
    if (again.result.status == 0) return again;
  } catch (const MeshRefusal&) {
    // The first answer stands.
  }
  return std::nullopt;
}

// The call decided by corefinement: a subtraction of plain operands part by part where it splits
// into parts, the whole batch otherwise.
BooleanOutcome corefinedBatch(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands,
                              ResultVertices vertices, const BeforeExactPass& beforeExact) {
  const bool plain = std::all_of(operands.begin(), operands.end(),
                                 [](const BooleanOperand* operand) { return operand->exact == nullptr; });
  if (operation == BooleanOperation::subtract && plain) {
    // The parts are joined along the vertices they share on the planes between them.
    const auto subtractPart = [](const std::vector<const BooleanOperand*>& part) {
      return runPasses(BooleanOperation::subtract, part, ResultVertices::all);
    };
    if (std::optional<BooleanOutcome> outcome = SubtractionGrid::subtract(operands, subtractPart)) {
      if (vertices == ResultVertices::lean && outcome->exact == nullptr) {
        FlatVertexRemoval::run(outcome->result.mesh);
      }
      return std::move(*outcome);
    }
  }
  return runPasses(operation, operands, vertices, Retry::inDoubles, beforeExact);
}

// The call decided by the core where it can, by corefinement otherwise.
BooleanOutcome decideBatch(BooleanOperation operation, const std::vector<BooleanOperand>& operands,
                           ResultVertices vertices, InsideOutCheck check) {
  Plan plan = planOf(operation, operands);
  if (plan.answer) return std::move(*plan.answer);
  BooleanTally::HandOff cause = BooleanTally::HandOff::count;
  bool apartTried = false;
  if (std::optional<BooleanOutcome> core = flatCoreOutcome(operation, plan.operands, vertices, cause, apartTried)) {
    return std::move(*core);
  }
  // A result of the core whose rounding could not be made sound, or that holds a part bounding
  // nothing or a pinched vertex, is an exact decision that rounding spoiled. Corefinement in doubles
  // decides it as it stands where it can (the flush cubes of a union stay exact), and costs little
  // on small operands. On a chain's results it costs several core calls and fails nine times in
  // ten, on the same contacts finer than rounding: there the core apart comes first, moving the
  // result by no more than the hair it moves the operands. Either way, it comes before the exact
  // pass, which costs several times as much.
  BeforeExactPass apart;
  if (!apartTried &&
      (cause == BooleanTally::HandOff::unsoundRounding || cause == BooleanTally::HandOff::partBoundingNothing ||
       cause == BooleanTally::HandOff::pinchedVertex)) {
    apart = [&]() -> std::optional<BooleanOutcome> {
      CoreAttempt attempt = coreApartAttempt(operation, plan.operands, vertices);
      if (!attempt.mesh) return std::nullopt;
      return BooleanOutcome{{std::move(*attempt.mesh), 0}, nullptr, true, attempt.thinned, attempt.partsBound};
    };
    if (trianglesOf(plan.operands) >= kCorefinedFirstBelow) {
      if (std::optional<BooleanOutcome> outcome = apart()) return std::move(*outcome);
      apart = {};
    }
  }
  // A part facing the wrong way for where it lies (an inside-out part in empty space, an outward
  // one inside a solid) bounds nothing, and corefinement may never return where a cut passes
  // through one: such parts go and the call is decided again, once. Looked for only once the core
  // has failed, which is where they show.
  if (check == InsideOutCheck::pending) {
    const BooleanTally::Scope stage(BooleanTally::Stage::repairs);
    const SolidOperands solid(plan.operands);
    if (solid.changed()) {
      return evaluateBatch(operation, solid.operands(), vertices, InsideOutCheck::done, ContactRetry::done);
    }
  }
  BooleanOutcome outcome;
  {
    const BooleanTally::Scope stage(BooleanTally::Stage::corefinement);
    outcome = corefinedBatch(operation, plan.operands, vertices, apart);
  }
  // Corefinement keeps whatever the operands' contacts leave, parts that bound nothing included (a
  // flat sliver facing outward inside the solid, a hollow a hair thick in empty space). They go at
  // once rather than in some later call, where a cut through one can keep corefinement from ever
  // returning. Only whole results lose them: parts of a subtraction are joined along their vertices.
  if (vertices == ResultVertices::lean && outcome.exact == nullptr) {
    const BooleanTally::Scope stage(BooleanTally::Stage::repairs);
    if (std::optional<TriangleMesh> kept = InsideOutParts::removedFrom(outcome.result.mesh)) {
      outcome.result.mesh = std::move(*kept);
    }
  }
  return outcome;
}

// A batch refused as a whole, taken one operand at a time in its order (a subtraction's base first):
// each call meets fewer contacts at once, and a result kept exactly goes on as an exact operand.
BooleanOutcome oneAtATime(BooleanOperation operation, const std::vector<BooleanOperand>& operands,
                          ResultVertices vertices) {
  BooleanOutcome sofar = evaluateBatch(operation, {operands[0], operands[1]}, vertices);
  for (std::size_t i = 2; i < operands.size(); ++i) {
    const TriangleMesh mesh = std::move(sofar.result.mesh);
    BooleanOperand result{&mesh, MeshBox::of(mesh), sofar.exact, sofar.crossingFree, sofar.thinned};
    result.partsBound = sofar.partsBound;
    sofar = evaluateBatch(operation, {result, operands[i]}, vertices);
  }
  return sofar;
}

BooleanOutcome evaluateBatch(BooleanOperation operation, const std::vector<BooleanOperand>& operands,
                             ResultVertices vertices, InsideOutCheck check, ContactRetry retry) {
  if (retry == ContactRetry::done) return decideBatch(operation, operands, vertices, check);
  std::optional<BooleanOutcome> outcome;
  try {
    outcome = decideBatch(operation, operands, vertices, check);
  } catch (const MeshRefusal&) {
    // Refused: decided again below, or refused for good.
  }
  if (outcome && outcome->exact == nullptr) return std::move(*outcome);
  const FirstAnswer first = outcome ? FirstAnswer::keptExact : FirstAnswer::refused;
  std::optional<BooleanOutcome> apart = withContactsApart(operation, operands, vertices, first);
  if (apart && apart->exact == nullptr) return std::move(*apart);
  // Where a hair apart still keeps exact coordinates, ten hairs (still far below anything a printer
  // draws) may leave an overlap or a gap wide enough for doubles.
  if (outcome || apart) {
    std::optional<BooleanOutcome> further =
        withContactsApart(operation, operands, vertices, first, ScaledOperands::tenHairs);
    if (further && further->exact == nullptr) return std::move(*further);
  }
  if (outcome) return std::move(*outcome);
  // Refused, the whole model would fail: a result kept exactly is better, and failing that, a batch
  // is taken once more one operand at a time, each call with its own retries.
  if (apart) return std::move(*apart);
  if (operands.size() > 2) return oneAtATime(operation, operands, vertices);
  throw MeshRefusal{};
}

}  // namespace

BooleanOutcome BooleanEngine::evaluate(BooleanOperation operation, const std::vector<BooleanOperand>& operands,
                                       ResultVertices vertices) {
  WorkingMemory::keepFreedBlocks();
  const BooleanTally::Scope stage(BooleanTally::Stage::engine);
  try {
    BooleanOutcome outcome = evaluateBatch(operation, operands, vertices);
    if (outcome.exact != nullptr) {
      BooleanTally::keptExact();
    } else if (vertices == ResultVertices::lean && outcome.result.status == 0 && !outcome.partsBound) {
      // Whoever decided the call, a part kept whole can bound nothing where the operands touched,
      // and a later cut through one can keep corefinement from ever returning: they go here, unless
      // the core found none in its result.
      const BooleanTally::Scope stage(BooleanTally::Stage::checks);
      if (std::optional<TriangleMesh> kept = InsideOutParts::removedFrom(outcome.result.mesh)) {
        outcome.result.mesh = std::move(*kept);
      }
    }
    return outcome;
  } catch (const MeshRefusal&) {
    BooleanTally::refused();
    return {{{}, statusInvalidConstruction}, nullptr};
  }
}

SolidResult BooleanEngine::trim(const TriangleMesh& mesh, const std::array<double, 3>& normal, double offset) {
  WorkingMemory::keepFreedBlocks();
  if (!std::isfinite(normal[0]) || !std::isfinite(normal[1]) || !std::isfinite(normal[2]) || !std::isfinite(offset)) {
    return {{}, statusInvalidConstruction};
  }
  const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  if (!(length > 0.0) || !std::isfinite(length)) {
    // No direction: 0 >= offset holds everywhere or nowhere.
    return offset <= 0.0 ? SolidResult{mesh, 0} : SolidResult{};
  }
  const std::array<double, 3> n{normal[0] / length, normal[1] / length, normal[2] / length};
  const MeshBox box = MeshBox::of(mesh);
  if (box.isEmpty()) return {};
  double lowest = 0.0;
  double highest = 0.0;
  for (int i = 0; i < 3; ++i) {
    lowest += n[i] * (n[i] >= 0 ? box.min[i] : box.max[i]);
    highest += n[i] * (n[i] >= 0 ? box.max[i] : box.min[i]);
  }
  if (lowest >= offset) return {mesh, 0};
  if (highest <= offset) return {};
  try {
    if (std::optional<TriangleMesh> result = InexactBooleanPass::trim(mesh, n, offset)) return {std::move(*result), 0};
    if (std::optional<TriangleMesh> result = ExactBooleanPass::trim(mesh, n, offset)) return {std::move(*result), 0};
    return {{}, statusInvalidConstruction};
  } catch (const MeshRefusal&) {
    return {{}, statusInvalidConstruction};
  }
}

}  // namespace zelto::meshlib
