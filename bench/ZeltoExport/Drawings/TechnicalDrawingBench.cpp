// A whole drawing sheet of a Gridfinity bin, stage by stage: the kernel's cuts, the composition,
// the rendering of a composed sheet, and the two entry points end to end. The projections, the
// measures and the margins have their own programs beside this one.

#include <benchmark/benchmark.h>

#include "DrawingBins.hpp"

#include "ZeltoExport/Drawings/CairoCanvas.hpp"
#include "ZeltoExport/Drawings/DrawingSheet.hpp"
#include "ZeltoExport/Drawings/DrawingText.hpp"
#include "ZeltoExport/Drawings/SheetDrawing.hpp"
#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/Template.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"

namespace {

using namespace zelto;

using benchmarks::defaultBin;
using benchmarks::largeBin;

struct Part {
  Mesh mesh;
  DrawingInfo info;
};

Part part(const GridfinityBin::Parameters& parameters) {
  Part made{build<GridfinityBin>(parameters, PrintProfile::standard()).toMesh(), {}};
  made.info.title = "Bac Gridfinity";
  made.info.material = "PLA";
  made.info.generator = "Zelto";
  made.info.dimensions = GridfinityBin::dimensions(parameters, PrintProfile::standard());
  return made;
}

// What the composition asks of the kernel: the solid, section A-A, the turn, the seven candidate
// B-B cuts and the part behind the plane.
void kernel(benchmark::State& state, const GridfinityBin::Parameters& parameters) {
  const Part bin = part(parameters);
  const BoundingBox box = *bin.mesh.boundingBox();
  for (auto _ : state) {
    const Solid solid(bin.mesh);
    const Profile2D section = solid.section((box.min.z.value + box.max.z.value) / 2);
    const double planeX = TechnicalDrawing::defaultPlaneX(solid, box.min.x.value, box.max.x.value);
    const Profile2D cut = TechnicalDrawing::turnedForSectionB(solid).section(planeX);
    const Vector3D size = box.size();
    const Mesh behind = solid
                            .intersection(Solid::box(box.max.x.value - planeX + 1, size.y.value + 2, size.z.value + 2)
                                              .translated((box.max.x.value + planeX + 1) / 2,
                                                          (box.min.y.value + box.max.y.value) / 2, box.min.z.value - 1))
                            .toMesh();
    benchmark::DoNotOptimize(section.contours.size() + cut.contours.size() + behind.triangles.size());
  }
  state.counters["triangles"] = static_cast<double>(bin.mesh.triangles.size());
}

void composition(benchmark::State& state, const GridfinityBin::Parameters& parameters) {
  const Part bin = part(parameters);
  for (auto _ : state) {
    const TechnicalDrawing::Sheet sheet(bin.mesh, bin.info, fontTextWidth);
    benchmark::DoNotOptimize(sheet.scale);
  }
}

void rendering(benchmark::State& state, const GridfinityBin::Parameters& parameters, bool bitmap) {
  const Part bin = part(parameters);
  const TechnicalDrawing::Sheet sheet(bin.mesh, bin.info, fontTextWidth);
  for (auto _ : state) {
    if (bitmap) {
      const RgbaImage image = CairoCanvas::image(297, 210, 6, [&](DrawingCanvas& canvas) {
        TechnicalDrawing::drawComposedSheet(sheet, bin.info, canvas, 1.0 / 6);
      });
      benchmark::DoNotOptimize(image.rgba.data());
    } else {
      const std::string pdf = CairoCanvas::pdf(
          297, 210, [&](DrawingCanvas& canvas) { TechnicalDrawing::drawComposedSheet(sheet, bin.info, canvas, 0); });
      benchmark::DoNotOptimize(pdf.data());
    }
  }
}

void wholePdf(benchmark::State& state, const GridfinityBin::Parameters& parameters) {
  const Part bin = part(parameters);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = TechnicalDrawing::pdf(bin.mesh, bin.info).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void wholeImage(benchmark::State& state, const GridfinityBin::Parameters& parameters) {
  const Part bin = part(parameters);
  for (auto _ : state) {
    const RgbaImage image = TechnicalDrawing::image(bin.mesh, bin.info, 6);
    benchmark::DoNotOptimize(image.rgba.data());
  }
}

void kernelOfTheDefaultBin(benchmark::State& state) { kernel(state, defaultBin()); }
void kernelOfA6x6x6Bin(benchmark::State& state) { kernel(state, largeBin()); }
void compositionOfTheDefaultBin(benchmark::State& state) { composition(state, defaultBin()); }
void compositionOfA6x6x6Bin(benchmark::State& state) { composition(state, largeBin()); }
void pdfRenderingOfTheDefaultBin(benchmark::State& state) { rendering(state, defaultBin(), false); }
void bitmapRenderingOfTheDefaultBin(benchmark::State& state) { rendering(state, defaultBin(), true); }
void pdfOfTheDefaultBin(benchmark::State& state) { wholePdf(state, defaultBin()); }
void imageOfTheDefaultBin(benchmark::State& state) { wholeImage(state, defaultBin()); }
void pdfOfA6x6x6Bin(benchmark::State& state) { wholePdf(state, largeBin()); }
void imageOfA6x6x6Bin(benchmark::State& state) { wholeImage(state, largeBin()); }

BENCHMARK(kernelOfTheDefaultBin)->Unit(benchmark::kMillisecond);
BENCHMARK(kernelOfA6x6x6Bin)->Unit(benchmark::kMillisecond);
BENCHMARK(compositionOfTheDefaultBin)->Unit(benchmark::kMillisecond);
BENCHMARK(compositionOfA6x6x6Bin)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfRenderingOfTheDefaultBin)->Unit(benchmark::kMillisecond);
BENCHMARK(bitmapRenderingOfTheDefaultBin)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfOfTheDefaultBin)->Unit(benchmark::kMillisecond);
BENCHMARK(imageOfTheDefaultBin)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfOfA6x6x6Bin)->Unit(benchmark::kMillisecond);
BENCHMARK(imageOfA6x6x6Bin)->Unit(benchmark::kMillisecond);

}  // namespace
