// The workshop templates' defaults from stored values to a mesh, as the application regenerates them
// after each edit: validation, build and meshing through the catalogue descriptor. Release targets:
// the hex key holder with its labels within 200 ms, the spool holder 120 ms, the screw sorter
// 150 ms, and the largest sorter of the form (300 × 250 × 80, 10 × 8 compartments) 2 s.
//
// On one core (taskset -c 3) of a shared machine, CPU time: key holder 54 ms, spool holder 102 ms,
// sorter 44 ms, largest sorter 85 ms (its block less one room per compartment, in one batch).

#include <benchmark/benchmark.h>

#include "../Support/TemplateBench.hpp"

#include "ZeltoTemplates/Home/HexKeyHolder.hpp"
#include "ZeltoTemplates/Home/ScrewSorter.hpp"
#include "ZeltoTemplates/Home/SpoolHolder.hpp"

namespace {

using namespace zelto;

// Nine sockets, their sizes engraved.
void hexKeyHolder(benchmark::State& state) { bench::validateBuildAndMeshDefaults<HexKeyHolder>(state); }
BENCHMARK(hexKeyHolder)->Unit(benchmark::kMillisecond);

// Four countersunk screw holes and the hollow axle.
void spoolHolder(benchmark::State& state) { bench::validateBuildAndMeshDefaults<SpoolHolder>(state); }
BENCHMARK(spoolHolder)->Unit(benchmark::kMillisecond);

void screwSorter(benchmark::State& state) { bench::validateBuildAndMeshDefaults<ScrewSorter>(state); }
BENCHMARK(screwSorter)->Unit(benchmark::kMillisecond);

// Eighty compartments with their coves.
void largestScrewSorter(benchmark::State& state) {
  bench::validateBuildAndMesh<ScrewSorter>(state, {300, 250, 80, 10, 8, 1.2, true, 1.6, 1.6});
}
BENCHMARK(largestScrewSorter)->Unit(benchmark::kMillisecond);

}  // namespace
