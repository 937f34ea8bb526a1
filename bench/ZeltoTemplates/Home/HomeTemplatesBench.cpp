// The household templates' defaults from stored values to a mesh, as the application regenerates
// them after each edit: validation, build and meshing through the catalogue descriptor. Release
// targets: the phone stand within 40 ms, the door stop 30 ms, the funnel 80 ms and the planter
// with its saucer 250 ms.

#include <benchmark/benchmark.h>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Home/DoorStop.hpp"
#include "ZeltoTemplates/Home/Funnel.hpp"
#include "ZeltoTemplates/Home/PhoneStand.hpp"
#include "ZeltoTemplates/Home/Planter.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace {

using namespace zelto;

template <class T>
void defaultsToMesh(benchmark::State& state) {
  const TemplateDescriptor descriptor = TemplateDescriptor::forTemplate<T>();
  const ParameterValues values = descriptor.schema().defaults();
  const PrintProfile& profile = PrintProfile::standard();
  if (!blockingIssues(descriptor.validate(values, profile)).empty()) {
    state.SkipWithError("the defaults do not pass validation");
    return;
  }
  std::size_t triangles = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(descriptor.validate(values, profile));
    const Mesh mesh = descriptor.build(values, profile).toMesh();
    triangles = mesh.triangles.size();
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}

void phoneStand(benchmark::State& state) { defaultsToMesh<PhoneStand>(state); }
BENCHMARK(phoneStand)->Unit(benchmark::kMillisecond);

void doorStop(benchmark::State& state) { defaultsToMesh<DoorStop>(state); }
BENCHMARK(doorStop)->Unit(benchmark::kMillisecond);

void funnel(benchmark::State& state) { defaultsToMesh<Funnel>(state); }
BENCHMARK(funnel)->Unit(benchmark::kMillisecond);

// Round, five drain holes and the ribbed saucer.
void planterWithSaucer(benchmark::State& state) { defaultsToMesh<Planter>(state); }
BENCHMARK(planterWithSaucer)->Unit(benchmark::kMillisecond);

}  // namespace
