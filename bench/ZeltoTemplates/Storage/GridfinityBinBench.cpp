// Gridfinity bins built and meshed as the application does on every change of a parameter. The
// 6 × 6 bins also report the Booleans of their build through the Boolean tally ("ms.booleans" and
// its stages, hand-offs to corefinement by cause): the fastest mesh library we compare with takes
// 193 ms on one core for the Boolean calls of a 6 × 6 bin, replayed.

#include <benchmark/benchmark.h>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/Template.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"

#include "../../ZeltoGeometry/MeshLibrary/BooleanTallyReport.hpp"

namespace {

using zelto::GridfinityBin;
using zelto::Mesh;
using zelto::PrintProfile;
using zelto::Solid;

void buildAndMesh(benchmark::State& state, const GridfinityBin::Parameters& parameters) {
  const zelto::bench::TallyReport tally(state);
  std::size_t triangles = 0;
  for (auto _ : state) {
    const Solid bin = zelto::build<GridfinityBin>(parameters, PrintProfile::standard());
    const Mesh mesh = bin.toMesh();
    triangles = mesh.triangles.size();
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}

// The form's defaults: 2 × 1 cells, 3 units high, no option.
void defaultBin(benchmark::State& state) { buildAndMesh(state, GridfinityBin::examples().front()); }
BENCHMARK(defaultBin)->Unit(benchmark::kMillisecond);

// 6 × 6 cells, the form's other defaults.
void largeBin(benchmark::State& state) {
  GridfinityBin::Parameters parameters = GridfinityBin::examples().front();
  parameters.unitsX = 6;
  parameters.unitsY = 6;
  buildAndMesh(state, parameters);
}
BENCHMARK(largeBin)->Unit(benchmark::kMillisecond);

// 6 × 6 cells, 6 units high, 144 magnet holes, 4 × 4 compartments, scoop and label ledge.
void largeBinWithEveryAddition(benchmark::State& state) {
  GridfinityBin::Parameters parameters = GridfinityBin::examples().front();
  parameters.unitsX = 6;
  parameters.unitsY = 6;
  parameters.unitsZ = 6;
  parameters.compartmentsX = 4;
  parameters.compartmentsY = 4;
  parameters.magnetHoles = true;
  parameters.scoop = true;
  parameters.labelTab = true;
  buildAndMesh(state, parameters);
}
BENCHMARK(largeBinWithEveryAddition)->Unit(benchmark::kMillisecond);

}  // namespace
