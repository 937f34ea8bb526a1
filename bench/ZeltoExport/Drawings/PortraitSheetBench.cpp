// The spiral portrait's drawing sheet with the form's defaults and the drawn face: the composition
// (views, hidden lines, sections) and the whole PDF as the export writes it.
// Release target: the whole PDF within 300 ms on one core.

#include <benchmark/benchmark.h>

#include "ZeltoExport/Drawings/DrawingText.hpp"
#include "ZeltoExport/Drawings/SheetDrawing.hpp"
#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Home/SpiralPortrait.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace {

using namespace zelto;

struct Part {
  Mesh mesh;
  DrawingInfo info;
};

Part defaultPortrait() {
  const TemplateDescriptor portrait = descriptor<SpiralPortrait>();
  const PrintProfile profile = PrintProfile::standard();
  const SpiralPortrait::Parameters parameters = SpiralPortrait::examples().front();
  Part made{portrait.build(portrait.schema().defaults(), profile).toMesh(), {}};
  made.info.title = "Portrait en spirale";
  made.info.material = "PLA";
  made.info.generator = "Zelto";
  made.info.dimensions = SpiralPortrait::dimensions(parameters, profile);
  made.info.sectionPlane = SpiralPortrait::sectionPlane(parameters, profile)->value;
  return made;
}

void compositionOfTheDefaultPortrait(benchmark::State& state) {
  const Part portrait = defaultPortrait();
  for (auto _ : state) {
    const TechnicalDrawing::Sheet sheet(portrait.mesh, portrait.info, fontTextWidth);
    benchmark::DoNotOptimize(sheet.scale);
  }
  state.counters["triangles"] = static_cast<double>(portrait.mesh.triangles.size());
}
BENCHMARK(compositionOfTheDefaultPortrait)->Unit(benchmark::kMillisecond);

void pdfOfTheDefaultPortrait(benchmark::State& state) {
  const Part portrait = defaultPortrait();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = TechnicalDrawing::pdf(portrait.mesh, portrait.info).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(pdfOfTheDefaultPortrait)->Unit(benchmark::kMillisecond);

}  // namespace
