// Speed of the mesh adapter's Booleans on typical workloads. Each iteration builds the Boolean
// from ready primitives and reads one measure, which forces the evaluation. CPU time is that of
// the whole process: large batches spread over threads, and the machine may be shared. Run pinned
// to one core (taskset -c N) and judge by medians of repetitions.
//
// Each workload reports its result's triangle count and, through the Boolean tally (see
// BooleanTallyReport.hpp), the calls left to corefinement by cause and where the time went.
//
// The fastest mesh library we compare with (native, single-threaded, its v3 release), on one core,
// milliseconds per workload:
//   union of two 128-segment spheres (SphereUnion)             37.1
//   210 × 210 plate − 100 holes, one batch (Grid10Batch)         138
//   420 × 420 plate − 400 holes (Grid20Batch)                    635
//   the 100 holes one at a time (Grid10OneAtATime)               133
//   the calls of the 6 × 6 Gridfinity bin, replayed              193  (GridfinityBinBench: the
//                                                                      Booleans of its build)
//   4 × 4 union of rounded feet (RoundedFeet)                   13.8
//   200-step random chain, lazy (RandomChain/200/lazy)           334  (3,490 triangles)
//   200-step random chain, each step (RandomChain/200/eachStep)  372  (3,646 triangles)
// RandomChains runs the chains of seeds 1 to 8 (no reference figures).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

#include "BooleanTallyReport.hpp"

#include "../../../tests/ZeltoGeometry/MeshLibrary/Support/RandomChainPiece.hpp"

namespace {

using namespace zelto;
using bench::TallyReport;
using randomChain::randomPiece;

struct Solids {
  std::vector<zb_solid*> items;
  ~Solids() {
    for (zb_solid* s : items) zb_release(s);
  }
  zb_solid* keep(zb_solid* s) {
    items.push_back(s);
    return s;
  }
};

void SphereUnion(benchmark::State& state) {
  Solids solids;
  zb_solid* a = solids.keep(zb_sphere(10, 128));
  zb_solid* b = solids.keep(zb_translate(solids.keep(zb_sphere(10, 128)), 5, 3, 2));
  const TallyReport tally(state);
  for (auto _ : state) {
    zb_solid* result = zb_boolean(a, b, zbAdd);
    benchmark::DoNotOptimize(zb_volume(result));
    state.counters["triangles"] = static_cast<double>(zb_triangle_count(result));
    zb_release(result);
  }
}
BENCHMARK(SphereUnion)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A plate of n × n holes of 8 mm on a 21 mm pitch, subtracted in one batch or one at a time.
void DrilledPlate(benchmark::State& state, int n, bool oneAtATime) {
  Solids solids;
  zb_solid* plate = solids.keep(zb_cube(21.0 * n, 21.0 * n, 3, false));
  zb_solid* hole = solids.keep(zb_cylinder(5, 4, 4, 48, false));
  std::vector<const zb_solid*> list{plate};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) list.push_back(solids.keep(zb_translate(hole, 10.5 + 21.0 * i, 10.5 + 21.0 * j, -1)));
  }
  const TallyReport tally(state);
  for (auto _ : state) {
    zb_solid* result = nullptr;
    if (oneAtATime) {
      result = zb_boolean(list[0], list[1], zbSubtract);
      for (std::size_t k = 2; k < list.size(); ++k) {
        zb_solid* next = zb_boolean(result, list[k], zbSubtract);
        zb_release(result);
        result = next;
      }
    } else {
      result = zb_batch_boolean(list.data(), static_cast<std::int32_t>(list.size()), zbSubtract);
    }
    zb_mesh* mesh = zb_mesh_create(result);
    benchmark::DoNotOptimize(zb_mesh_triangle_count(mesh));
    state.counters["triangles"] = zb_mesh_triangle_count(mesh);
    zb_mesh_release(mesh);
    zb_release(result);
  }
}
BENCHMARK_CAPTURE(DrilledPlate, Grid10Batch, 10, false)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrilledPlate, Grid20Batch, 20, false)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrilledPlate, Grid10OneAtATime, 10, true)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A 4 × 4 union of 42 × 42 × 5 rounded squares (hull of four corner cylinders) on a 41.5 mm pitch.
std::vector<const zb_solid*> roundedFeet(Solids& solids) {
  std::vector<const zb_solid*> corners;
  for (double x : {4.0, 38.0}) {
    for (double y : {4.0, 38.0})
      corners.push_back(solids.keep(zb_translate(solids.keep(zb_cylinder(5, 4, 4, 32, false)), x, y, 0)));
  }
  zb_solid* foot = solids.keep(zb_batch_hull(corners.data(), 4));
  std::vector<const zb_solid*> feet;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) feet.push_back(solids.keep(zb_translate(foot, 41.5 * i, 41.5 * j, 0)));
  }
  return feet;
}

void RoundedFeet(benchmark::State& state) {
  Solids solids;
  const std::vector<const zb_solid*> feet = roundedFeet(solids);
  const TallyReport tally(state);
  for (auto _ : state) {
    zb_solid* result = zb_batch_boolean(feet.data(), static_cast<std::int32_t>(feet.size()), zbAdd);
    benchmark::DoNotOptimize(zb_volume(result));
    state.counters["triangles"] = static_cast<double>(zb_triangle_count(result));
    zb_release(result);
  }
}
BENCHMARK(RoundedFeet)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// `steps` random steps of the shared random chain (`randomPiece`) from `seed`, evaluated.
// `eachStep`: every result is evaluated before the next step, as a live regeneration reading each
// intermediate would; otherwise only the last, and runs of one operation become batches.
zb_solid* randomChainResult(std::uint32_t seed, std::int64_t steps, bool eachStep) {
  std::mt19937 random(seed);
  zb_solid* result = zb_translate(Solids().keep(zb_cube(4, 4, 4, false)), 2, 2, 2);
  for (std::int64_t i = 0; i < steps; ++i) {
    std::int32_t operation = zbAdd;
    zb_solid* piece = randomPiece(random, operation);
    zb_solid* next = zb_boolean(result, piece, operation);
    if (eachStep) benchmark::DoNotOptimize(zb_status(next));
    zb_release(piece);
    zb_release(result);
    result = next;
  }
  benchmark::DoNotOptimize(zb_status(result));
  return result;
}

// The chain of the reference figures: 200 steps from one seed.
void RandomChain(benchmark::State& state, bool eachStep) {
  const TallyReport tally(state);
  for (auto _ : state) {
    zb_solid* result = randomChainResult(20240611u, state.range(0), eachStep);
    state.counters["triangles"] = static_cast<double>(zb_triangle_count(result));
    zb_release(result);
  }
}
// Chains of 200 steps, run once: a run takes a second or more.
void chainRuns(benchmark::internal::Benchmark* chain) {
  chain->Arg(200)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(RandomChain, lazy, false)->Apply(chainRuns);
BENCHMARK_CAPTURE(RandomChain, eachStep, true)->Apply(chainRuns);

// The same over seeds 1 to 8, for the time of all eight chains and their mean triangle count. A
// chain's intermediate results, and with them its calls, change with any change to a Boolean: one
// seed may meet a costly call that another change would have spared it, and eight judge a change
// more fairly than one.
void RandomChains(benchmark::State& state, bool eachStep) {
  constexpr std::uint32_t kSeeds = 8;
  const TallyReport tally(state);
  for (auto _ : state) {
    double triangles = 0;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
      zb_solid* result = randomChainResult(seed, state.range(0), eachStep);
      triangles += static_cast<double>(zb_triangle_count(result));
      zb_release(result);
    }
    state.counters["triangles"] = triangles / kSeeds;
  }
}
BENCHMARK_CAPTURE(RandomChains, lazy, false)->Apply(chainRuns);
BENCHMARK_CAPTURE(RandomChains, eachStep, true)->Apply(chainRuns);

// The same workloads through the flat Boolean core, on the primitives' meshes. "handedOver" counts
// the calls left to corefinement (their time included).
const meshlib::TriangleMesh& meshOf(const zb_solid* solid) { return meshlib::resultOf(*solid).mesh; }

// `checked`: the result is taken only where it does not cross itself around its new vertices, as
// the adapter would take it.
meshlib::TriangleMesh coreOrCorefined(BooleanOperation operation, const std::vector<const meshlib::TriangleMesh*>& list,
                                      int& handedOver, bool checked = false) {
  meshlib::MeshBooleanOutcome outcome = meshlib::MeshBoolean::evaluate(operation, list);
  if (outcome.failure == meshlib::MeshBooleanFailure::none &&
      (!checked || meshlib::LocalCrossingCheck::isSoundAround(outcome.mesh, outcome.newVertices))) {
    return std::move(outcome.mesh);
  }
  ++handedOver;
  std::vector<meshlib::BooleanOperand> operands;
  for (const meshlib::TriangleMesh* mesh : list) operands.push_back({mesh, meshlib::MeshBox::of(*mesh), nullptr});
  return meshlib::BooleanEngine::evaluate(operation, operands).result.mesh;
}

void reportCore(benchmark::State& state, const meshlib::TriangleMesh& mesh, int handedOver) {
  state.counters["triangles"] = static_cast<double>(mesh.triangles.size());
  state.counters["handedOver"] = handedOver;
}

void CoreSphereUnion(benchmark::State& state, bool checked) {
  Solids solids;
  const auto& a = meshOf(solids.keep(zb_sphere(10, 128)));
  const auto& b = meshOf(solids.keep(zb_translate(solids.keep(zb_sphere(10, 128)), 5, 3, 2)));
  for (auto _ : state) {
    int handedOver = 0;
    const auto result = coreOrCorefined(BooleanOperation::add, {&a, &b}, handedOver, checked);
    reportCore(state, result, handedOver);
  }
}
BENCHMARK_CAPTURE(CoreSphereUnion, Alone, false)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoreSphereUnion, Checked, true)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The plate and its n × n holes.
std::vector<const meshlib::TriangleMesh*> drilledPlateOperands(Solids& solids, int n) {
  zb_solid* hole = solids.keep(zb_cylinder(5, 4, 4, 48, false));
  std::vector<const meshlib::TriangleMesh*> list{&meshOf(solids.keep(zb_cube(21.0 * n, 21.0 * n, 3, false)))};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j)
      list.push_back(&meshOf(solids.keep(zb_translate(hole, 10.5 + 21.0 * i, 10.5 + 21.0 * j, -1))));
  }
  return list;
}

void CoreDrilledPlate(benchmark::State& state, int n, bool oneAtATime, bool checked) {
  Solids solids;
  const std::vector<const meshlib::TriangleMesh*> list = drilledPlateOperands(solids, n);
  for (auto _ : state) {
    int handedOver = 0;
    meshlib::TriangleMesh result;
    if (oneAtATime) {
      result = *list[0];
      for (std::size_t k = 1; k < list.size(); ++k)
        result = coreOrCorefined(BooleanOperation::subtract, {&result, list[k]}, handedOver, checked);
    } else {
      result = coreOrCorefined(BooleanOperation::subtract, list, handedOver, checked);
    }
    reportCore(state, result, handedOver);
  }
}
BENCHMARK_CAPTURE(CoreDrilledPlate, Grid10Batch, 10, false, false)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoreDrilledPlate, Grid10BatchChecked, 10, false, true)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoreDrilledPlate, Grid20Batch, 20, false, false)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoreDrilledPlate, Grid10OneAtATime, 10, true, false)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void CoreRoundedFeet(benchmark::State& state) {
  Solids solids;
  std::vector<const meshlib::TriangleMesh*> feet;
  for (const zb_solid* foot : roundedFeet(solids)) feet.push_back(&meshOf(foot));
  for (auto _ : state) {
    int handedOver = 0;
    const auto result = coreOrCorefined(BooleanOperation::add, feet, handedOver);
    reportCore(state, result, handedOver);
  }
}
BENCHMARK(CoreRoundedFeet)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void CoreRandomChain(benchmark::State& state) {
  for (auto _ : state) {
    std::mt19937 random(20240611u);
    Solids solids;
    meshlib::TriangleMesh result = meshOf(solids.keep(zb_translate(solids.keep(zb_cube(4, 4, 4, false)), 2, 2, 2)));
    int handedOver = 0;
    for (int i = 0; i < state.range(0); ++i) {
      std::int32_t operation = zbAdd;
      const auto& piece = meshOf(solids.keep(randomPiece(random, operation)));
      const auto op = operation == zbAdd
                          ? BooleanOperation::add
                          : (operation == zbSubtract ? BooleanOperation::subtract : BooleanOperation::intersect);
      result = coreOrCorefined(op, {&result, &piece}, handedOver, true);
    }
    reportCore(state, result, handedOver);
  }
}
BENCHMARK(CoreRandomChain)->Apply(chainRuns);

// The check of a core result alone: ours on doubles, or corefinement's on the same vertices.
// `plate`: the n × n drilled plate in one batch, or (0) the union of two 128-segment spheres.
void CoreResultCheck(benchmark::State& state, int plate, bool corefinements) {
  Solids solids;
  std::vector<const meshlib::TriangleMesh*> list;
  if (plate > 0) {
    list = drilledPlateOperands(solids, plate);
  } else {
    list = {&meshOf(solids.keep(zb_sphere(10, 128))),
            &meshOf(solids.keep(zb_translate(solids.keep(zb_sphere(10, 128)), 5, 3, 2)))};
  }
  const meshlib::MeshBooleanOutcome outcome =
      meshlib::MeshBoolean::evaluate(plate > 0 ? BooleanOperation::subtract : BooleanOperation::add, list);
  if (outcome.failure != meshlib::MeshBooleanFailure::none) {
    state.SkipWithError("the core handed the workload over");
    return;
  }
  bool sound = false;
  for (auto _ : state) {
    sound = corefinements ? meshlib::InexactBooleanPass::isSoundAround(outcome.mesh, outcome.newVertices)
                          : meshlib::LocalCrossingCheck::isSoundAround(outcome.mesh, outcome.newVertices);
    benchmark::DoNotOptimize(sound);
  }
  state.counters["sound"] = sound ? 1 : 0;
  state.counters["newVertices"] = static_cast<double>(outcome.newVertices.size());
  state.counters["triangles"] = static_cast<double>(outcome.mesh.triangles.size());
}
BENCHMARK_CAPTURE(CoreResultCheck, SphereUnion, 0, false)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoreResultCheck, SphereUnionByCorefinement, 0, true)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoreResultCheck, Grid10Batch, 10, false)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoreResultCheck, Grid10BatchByCorefinement, 10, true)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoreResultCheck, Grid20Batch, 20, false)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
