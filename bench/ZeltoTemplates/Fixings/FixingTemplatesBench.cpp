// The fixings that cost the most Booleans, from stored values to a mesh as the application
// regenerates them after each edit: validation, build and meshing of the form's defaults through the
// catalogue descriptor. Release target: 80 ms each on one core, the live regeneration's debounce.
//
// On one core (taskset -c 4) of a shared machine, CPU time, medians of 3, two runs alternating with
// the Boolean constructions they replace: angle bracket 1.1 ms (was 226 to 284), bushing 2.0 to 2.3
// (187 to 222), cable clip 1.1 (88 to 98), six cables 6.7 to 9 (475 to 524), snap clip 31 to 35
// (213 to 218). All but the snap clip are drawn face by face; the snap clip is its section
// extruded, less the tab's screw hole.

#include <benchmark/benchmark.h>

#include "../Support/TemplateBench.hpp"

#include "ZeltoTemplates/Fixings/AngleBracket.hpp"
#include "ZeltoTemplates/Fixings/Bushing.hpp"
#include "ZeltoTemplates/Fixings/CableClip.hpp"
#include "ZeltoTemplates/Fixings/SnapClip.hpp"

namespace {

using namespace zelto;

// Two legs, two holes in each, two gussets.
void angleBracket(benchmark::State& state) { bench::validateBuildAndMeshDefaults<AngleBracket>(state); }
BENCHMARK(angleBracket)->Unit(benchmark::kMillisecond);

// A flanged sleeve with its bore and bottom bevel.
void bushing(benchmark::State& state) { bench::validateBuildAndMeshDefaults<Bushing>(state); }
BENCHMARK(bushing)->Unit(benchmark::kMillisecond);

// One arch over its channel, a screw tab.
void cableClip(benchmark::State& state) { bench::validateBuildAndMeshDefaults<CableClip>(state); }
BENCHMARK(cableClip)->Unit(benchmark::kMillisecond);

// Six arches side by side.
void sixCableClip(benchmark::State& state) {
  bench::validateBuildAndMesh<CableClip>(state, {6, 6, 2, 10, MetricSize::m3});
}
BENCHMARK(sixCableClip)->Unit(benchmark::kMillisecond);

// The open ring with its lips and mounting tab.
void snapClip(benchmark::State& state) { bench::validateBuildAndMeshDefaults<SnapClip>(state); }
BENCHMARK(snapClip)->Unit(benchmark::kMillisecond);

}  // namespace
