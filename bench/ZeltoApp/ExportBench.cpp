// The export of a part of 200,000 triangles: laying it on its suggested face, then the bytes of a
// 3MF package and of a binary STL file; and the drawing of the default Gridfinity bin as PDF. Each
// reports its median over repetitions and the program's peak resident memory so far.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "ZeltoApp/Export/ExportModel.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::exportBench {

// A closed torus cut finely enough for about 200,000 triangles.
const Mesh& largeMesh() {
  static const Mesh mesh = Solid::torus(Millimeters(60), Millimeters(20), Tessellation::segments(316)).toMesh();
  return mesh;
}

ExportSource largeSource(bool suggestsATurn) {
  ExportSource source;
  source.title = "Tore";
  source.mesh = largeMesh();
  source.material = "PLA";
  if (suggestsATurn) {
    SuggestedOrientation suggestion;
    suggestion.rotationX = Degrees(90);
    suggestion.rotationY = Degrees(0);
    source.report.orientation = suggestion;
  }
  return source;
}

void reportMemory(benchmark::State& state) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["triangles"] = static_cast<double>(largeMesh().triangles.size());
}

void BM_OrientForExportWithATurn(benchmark::State& state) {
  const ExportSource source = largeSource(true);
  for (auto _ : state) {
    benchmark::DoNotOptimize(orientForExport(source.mesh, source.report, ExportOrientation::suggested));
  }
  reportMemory(state);
}
BENCHMARK(BM_OrientForExportWithATurn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ThreeMFData(benchmark::State& state) {
  const ExportSource source = largeSource(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        source.data({ExportFormat::threeMF, ExportOrientation::suggested, LengthUnit::millimeters, true}));
  }
  reportMemory(state);
}
BENCHMARK(BM_ThreeMFData)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_STLData(benchmark::State& state) {
  const ExportSource source = largeSource(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        source.data({ExportFormat::stl, ExportOrientation::suggested, LengthUnit::millimeters, true}));
  }
  reportMemory(state);
}
BENCHMARK(BM_STLData)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DrawingOfTheDefaultBin(benchmark::State& state) {
  const std::optional<TemplateDescriptor> bin = TemplateRegistry::descriptor(TemplateID("gridfinity.bin"));
  const ParameterValues values = bin->schema().defaults();
  GeneratedModel model;
  model.mesh = std::make_shared<const Mesh>(bin->build(values, PrintProfile::standard()).toMesh());
  const ExportSource source = ExportSource::make("Bac Gridfinity", bin, values, std::nullopt, model,
                                                 PrintProfile::standard(), DisplayUnit::millimeters);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        source.data({ExportFormat::drawing, ExportOrientation::suggested, LengthUnit::millimeters, true}));
  }
  reportMemory(state);
}
BENCHMARK(BM_DrawingOfTheDefaultBin)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace zelto::exportBench
