// The household templates' defaults from stored values to a mesh, as the application regenerates
// them after each edit: validation, build and meshing through the catalogue descriptor. Release
// targets: the phone stand within 40 ms, the door stop 30 ms, the funnel 80 ms and the planter
// with its saucer 250 ms.

#include <benchmark/benchmark.h>

#include "../Support/TemplateBench.hpp"

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Home/DoorStop.hpp"
#include "ZeltoTemplates/Home/Funnel.hpp"
#include "ZeltoTemplates/Home/PhoneStand.hpp"
#include "ZeltoTemplates/Home/Planter.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace {

using namespace zelto;

void phoneStand(benchmark::State& state) { bench::validateBuildAndMeshDefaults<PhoneStand>(state); }
BENCHMARK(phoneStand)->Unit(benchmark::kMillisecond);

void doorStop(benchmark::State& state) { bench::validateBuildAndMeshDefaults<DoorStop>(state); }
BENCHMARK(doorStop)->Unit(benchmark::kMillisecond);

void funnel(benchmark::State& state) { bench::validateBuildAndMeshDefaults<Funnel>(state); }
BENCHMARK(funnel)->Unit(benchmark::kMillisecond);

// Round, five drain holes and the ribbed saucer.
void planterWithSaucer(benchmark::State& state) { bench::validateBuildAndMeshDefaults<Planter>(state); }
BENCHMARK(planterWithSaucer)->Unit(benchmark::kMillisecond);

}  // namespace
