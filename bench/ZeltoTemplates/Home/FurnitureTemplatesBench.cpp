// The furniture templates' defaults from stored values to a mesh, as the application regenerates
// them after each edit: validation, build and meshing through the catalogue descriptor. Release
// targets: the foot within 80 ms, the riser 50 ms and the handle 50 ms.

#include <benchmark/benchmark.h>

#include "../Support/TemplateBench.hpp"

#include "ZeltoTemplates/Home/FurnitureFoot.hpp"
#include "ZeltoTemplates/Home/FurnitureHandle.hpp"
#include "ZeltoTemplates/Home/FurnitureRiser.hpp"

namespace {

using namespace zelto;

// Round and tapered, countersunk, counterbored and with its felt recess.
void furnitureFoot(benchmark::State& state) { bench::validateBuildAndMeshDefaults<FurnitureFoot>(state); }
BENCHMARK(furnitureFoot)->Unit(benchmark::kMillisecond);

void furnitureRiser(benchmark::State& state) { bench::validateBuildAndMeshDefaults<FurnitureRiser>(state); }
BENCHMARK(furnitureRiser)->Unit(benchmark::kMillisecond);

void furnitureHandle(benchmark::State& state) { bench::validateBuildAndMeshDefaults<FurnitureHandle>(state); }
BENCHMARK(furnitureHandle)->Unit(benchmark::kMillisecond);

}  // namespace
