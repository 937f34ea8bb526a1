// Every catalogue template's form defaults from storage to a mesh, as the application regenerates a
// part after an edit: validation, build and meshing with the standard profile, one benchmark per
// template named by its identifier. Release target: each within the 80 ms the live regeneration
// waits, on one core. The same again with a profile that bevels bottom edges by 1 mm
// ("<identifier>/edge1"), the templates' costliest common option.
//
// Next to them, the largest flat ring with and without its bottom chamfer (edge radius 1 mm): the
// chamfer rebuilds the band next to the bed from the ring's section. Target: within 1 s.
//
// Large Booleans run part of their work on other threads, so the CPU time is the whole process's.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "../Support/TemplateBench.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Shapes/FlatRingShape.hpp"

namespace {

using namespace zelto;

PrintProfile withEdgeRadius(Millimeters edgeRadius) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = edgeRadius;
  return profile;
}

const bool registered = [] {
  const std::pair<std::string, PrintProfile> profiles[] = {{"", PrintProfile::standard()},
                                                           {"/edge1", withEdgeRadius(Millimeters(1))}};
  for (const auto& [suffix, profile] : profiles) {
    for (const TemplateDescriptor& descriptor : TemplateRegistry::all()) {
      benchmark::RegisterBenchmark((descriptor.id().rawValue + suffix).c_str(),
                                   [descriptor, profile](benchmark::State& state) {
                                     bench::validateBuildAndMesh(state, descriptor, descriptor.schema().defaults(),
                                                                 profile);
                                   })
          ->MeasureProcessCPUTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

// The form's defaults (15 mm hole, 3 mm thick) at its largest diameter, 300 mm.
const FlatRingShape::Parameters largestRing{Millimeters(300), Millimeters(15), Millimeters(3)};

void largestRingSharpEdges(benchmark::State& state) {
  bench::validateBuildAndMesh<FlatRingShape>(state, largestRing, withEdgeRadius(Millimeters(0)));
}
BENCHMARK(largestRingSharpEdges)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void largestRingBottomChamfer(benchmark::State& state) {
  bench::validateBuildAndMesh<FlatRingShape>(state, largestRing, withEdgeRadius(Millimeters(1)));
}
BENCHMARK(largestRingBottomChamfer)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
