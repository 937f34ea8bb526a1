#pragma once

// A template's values from storage to a mesh, as the application regenerates a part after an edit:
// validation, build and meshing through the catalogue descriptor. Shared by the template benchmarks.

#include <benchmark/benchmark.h>

#include <cstddef>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto::bench {

// Times validating, building and meshing `values`; reports the mesh's triangle count. Values that do
// not pass validation skip the benchmark with an error instead of timing a failure.
inline void validateBuildAndMesh(benchmark::State& state, const TemplateDescriptor& descriptor,
                                 const ParameterValues& values,
                                 const PrintProfile& profile = PrintProfile::standard()) {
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

// The same for template T's typed parameters.
template <class T>
void validateBuildAndMesh(benchmark::State& state, const typename T::Parameters& parameters,
                          const PrintProfile& profile = PrintProfile::standard()) {
  const TemplateDescriptor descriptor = TemplateDescriptor::forTemplate<T>();
  validateBuildAndMesh(state, descriptor, ParameterValues(parameters, descriptor.schema()), profile);
}

// The same for template T's form defaults.
template <class T>
void validateBuildAndMeshDefaults(benchmark::State& state, const PrintProfile& profile = PrintProfile::standard()) {
  const TemplateDescriptor descriptor = TemplateDescriptor::forTemplate<T>();
  validateBuildAndMesh(state, descriptor, descriptor.schema().defaults(), profile);
}

}  // namespace zelto::bench
