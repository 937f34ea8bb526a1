// The gear and the pulley from stored values to a mesh, as the application regenerates them while
// the user edits: validation, build and meshing through the catalogue descriptor. Every example,
// and the gear with the most teeth the form allows.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Mechanisms/GroovedPulley.hpp"
#include "ZeltoTemplates/Mechanisms/SpurGear.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace {

using namespace zelto;

void buildAndMesh(benchmark::State& state, const TemplateDescriptor& descriptor, const ParameterValues& values) {
  const PrintProfile& profile = PrintProfile::standard();
  if (!blockingIssues(descriptor.validate(values, profile)).empty()) {
    state.SkipWithError("the values do not pass validation");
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

template <class T>
void registerExamples(const char* name) {
  const TemplateDescriptor descriptor = TemplateDescriptor::forTemplate<T>();
  for (std::size_t i = 0; i < descriptor.examples().size(); ++i) {
    const ParameterValues values = descriptor.examples()[i];
    benchmark::RegisterBenchmark(
        (std::string(name) + "/example" + std::to_string(i + 1)).c_str(),
        [descriptor, values](benchmark::State& state) { buildAndMesh(state, descriptor, values); })
        ->Unit(benchmark::kMillisecond);
  }
}

// 150 teeth of module 1 (152 mm across) with a hub: the longest outline the form allows on a bed.
void gearOf150Teeth(benchmark::State& state) {
  const TemplateDescriptor descriptor = TemplateDescriptor::forTemplate<SpurGear>();
  const SpurGear::Parameters parameters{150, 1, 20, 8, ShaftProfile::round, 8, 0.5, true, 20, 8};
  buildAndMesh(state, descriptor, ParameterValues(parameters, descriptor.schema()));
}
BENCHMARK(gearOf150Teeth)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool registered = [] {
  registerExamples<SpurGear>("gear");
  registerExamples<GroovedPulley>("pulley");
  return true;
}();

}  // namespace
