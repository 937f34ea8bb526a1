// The spiral portrait from stored values to a mesh through its descriptor bound to the drawn face.
// Release targets on one core: the defaults within 80 ms, as every template's live regeneration,
// the largest portrait (Ø 250 mm, turns 1.2 mm apart for a 0.2 mm nozzle, the longest line the
// form allows) within 2 s.

#include <benchmark/benchmark.h>

#include "../Support/TemplateBench.hpp"

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Home/SpiralPortrait.hpp"
#include "ZeltoTemplates/Model/ParameterValue.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace {

using namespace zelto;

void defaultPortrait(benchmark::State& state) {
  const TemplateDescriptor portrait = descriptor<SpiralPortrait>();
  bench::validateBuildAndMesh(state, portrait, portrait.schema().defaults());
  // What a simpler outline costs the part, outside the timing.
  state.counters["volume"] = portrait.build(portrait.schema().defaults(), PrintProfile::standard()).volume().value;
}
BENCHMARK(defaultPortrait)->Unit(benchmark::kMillisecond);

void largestPortrait(benchmark::State& state) {
  const TemplateDescriptor portrait = descriptor<SpiralPortrait>();
  ParameterValues values = portrait.schema().defaults();
  values.set("diameter", ParameterValue::length(Millimeters(250)));
  values.set("turnSpacing", ParameterValue::length(Millimeters(1.2)));
  PrintProfile fine = PrintProfile::standard();
  fine.nozzleDiameter = Millimeters(0.2);
  bench::validateBuildAndMesh(state, portrait, values, fine);
}
BENCHMARK(largestPortrait)->Unit(benchmark::kMillisecond);

}  // namespace
