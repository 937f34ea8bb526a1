// The boxes of the storage family from stored values to a mesh as the application regenerates them
// after each edit: validation, build and meshing of the form's defaults through the catalogue
// descriptor. Release target: 80 ms each on one core, the live regeneration's debounce.
//
// On one core (taskset -c 4) of a shared machine, CPU time, medians of 3, two runs alternating with
// the former construction: hinged box 44 to 46 ms (was 806 to 895; box and lid drawn face by face
// with their knuckles, only the knuckles' clearances and the latch left as Booleans), compartment
// box 48 to 50 ms (unchanged, 46 to 50).

#include <benchmark/benchmark.h>

#include "../Support/TemplateBench.hpp"

#include "ZeltoTemplates/Storage/CompartmentBox.hpp"
#include "ZeltoTemplates/Storage/HingedBox.hpp"

namespace {

using namespace zelto;

// Box and lid side by side, five knuckles, the latch.
void hingedBox(benchmark::State& state) { bench::validateBuildAndMeshDefaults<HingedBox>(state); }
BENCHMARK(hingedBox)->Unit(benchmark::kMillisecond);

// 3 × 2 compartments and the label holder.
void compartmentBox(benchmark::State& state) { bench::validateBuildAndMeshDefaults<CompartmentBox>(state); }
BENCHMARK(compartmentBox)->Unit(benchmark::kMillisecond);

}  // namespace
