// The registry's first use, which makes every catalogue descriptor (schemas, examples converted
// and titled), and a lookup by identifier. Release targets: the first use within 50 ms, a lookup
// within 2 µs.

#include <benchmark/benchmark.h>

#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace {

using namespace zelto;

// Runs once, first in its process: the list is built once per process.
void firstCatalogueUse(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(TemplateRegistry::all().size());
  }
}
BENCHMARK(firstCatalogueUse)->Iterations(1)->Unit(benchmark::kMillisecond);

// The last entry: the longest scan.
void lookupByIdentifier(benchmark::State& state) {
  const TemplateID id("bricks.adapter");
  TemplateRegistry::all();
  for (auto _ : state) {
    benchmark::DoNotOptimize(TemplateRegistry::descriptor(id));
  }
}
BENCHMARK(lookupByIdentifier)->Unit(benchmark::kMicrosecond);

}  // namespace
