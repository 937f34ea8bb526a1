// The heaviest plates of the catalogue from stored values to a mesh, as the application regenerates
// them: validation, build and meshing through the catalogue descriptor. The largest perforated
// plate the form allows, a plate of 400 plain holes and the largest Gridfinity baseplate.

#include <benchmark/benchmark.h>

#include "../Support/TemplateBench.hpp"

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Fixings/PerforatedPlate.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Storage/GridfinityBaseplate.hpp"

namespace {

using namespace zelto;

// 300 × 300 × 20 mm, 30 × 30 holes of 3.4 mm at 9.5 mm, each countersunk for an 8.6 mm head: the
// largest plate and hole count, with about the widest grid the plate takes.
void largestPlate(benchmark::State& state) {
  bench::validateBuildAndMesh<PerforatedPlate>(state, {300, 300, 20, 4, 30, 30, 9.5, 3.4, true, 8.6});
}
BENCHMARK(largestPlate)->Unit(benchmark::kMillisecond);

// 300 × 300 × 3 mm, 20 × 20 plain holes of 3.4 mm at 14 mm.
void fourHundredHoles(benchmark::State& state) {
  bench::validateBuildAndMesh<PerforatedPlate>(state, {300, 300, 3, 4, 20, 20, 14, 3.4, false, 6.7});
}
BENCHMARK(fourHundredHoles)->Unit(benchmark::kMillisecond);

// 8 × 8 cells, 336 mm square: 64 pockets through the plate in one batch.
void largestBaseplate(benchmark::State& state) { bench::validateBuildAndMesh<GridfinityBaseplate>(state, {8, 8}); }
BENCHMARK(largestBaseplate)->Unit(benchmark::kMillisecond);

}  // namespace
