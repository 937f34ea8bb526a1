#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>

#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Drawing/DrawingBoard.hpp"
#include "ZeltoApp/Drawing/DrawingPdfView.hpp"
#include "ZeltoApp/Drawing/DrawingRenderer.hpp"
#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

// The inset redraws its part after every generation, away from the user's thread; the drawing
// window repaints only what shows, however deep the zoom; the board is written at every change of
// the window's activity. Target: the inset of a part of 200,000 triangles within 3 s on one core.
namespace zelto::drawingBench {

// Widgets need an application; one for the whole program, made on first use.
QApplication& application() {
  static int argc = 1;
  static char name[] = "DrawingBench";
  static char* argv[] = {name, nullptr};
  static QApplication instance(argc, argv);
  return instance;
}

ExportSource binSource() {
  const TemplateDescriptor bin = *TemplateRegistry::descriptor(TemplateID("gridfinity.bin"));
  const ParameterValues values = bin.schema().defaults();
  const GeneratedModel model = TemplateModelGenerator::generateNow(
      GenerationRequest{Design::makeTemplate(bin, values), PrintProfile::standard(), false});
  return ExportSource::make("Bac", bin, values, std::nullopt, model, PrintProfile::standard(),
                            DisplayUnit::millimeters);
}

// A sphere of about 200,000 triangles, turned onto no face.
ExportSource largeSource() {
  ExportSource source;
  source.title = "Sphère";
  source.mesh = Solid::sphere(Millimeters(40), Tessellation::segments(448)).toMesh();
  source.material = "PLA";
  return source;
}

// What the inset's task runs: turn, info, bitmap and PDF.
void renderSteps(benchmark::State& state, const ExportSource& source) {
  state.counters["triangles"] = static_cast<double>(source.mesh.triangles.size());
  for (auto _ : state) {
    const std::optional<RenderedDrawing> drawn = renderDrawing(source);
    if (!drawn) {
      state.SkipWithError("no drawing");
      break;
    }
    benchmark::DoNotOptimize(drawn->pdf.data());
  }
}

void BM_InsetRenderOfTheDefaultBin(benchmark::State& state) { renderSteps(state, binSource()); }
void BM_InsetRenderOfALargePart(benchmark::State& state) { renderSteps(state, largeSource()); }

void BM_InsetSteps(benchmark::State& state) {
  const ExportSource source = binSource();
  const PlacedMesh placed = orientForExport(source.mesh, source.report, ExportOrientation::suggested);
  const DrawingInfo info = drawingInfo(source, placed.transform);
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        benchmark::DoNotOptimize(orientForExport(source.mesh, source.report, ExportOrientation::suggested));
        break;
      case 1:
        benchmark::DoNotOptimize(drawingInfo(source, placed.transform));
        break;
      case 2:
        benchmark::DoNotOptimize(TechnicalDrawing::image(placed.mesh, info, drawingPixelsPerMillimeter));
        break;
      default:
        benchmark::DoNotOptimize(TechnicalDrawing::pdf(placed.mesh, info));
    }
  }
  state.SetLabel(std::array{"orient", "info", "bitmap", "pdf"}[std::min<std::int64_t>(state.range(0), 3)]);
}

QByteArray sheetPdf() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageOrientation(QPageLayout::Landscape);
  QPainter painter(&writer);
  for (int line = 0; line < 200; ++line) {
    painter.drawLine(line * 40, 0, 8000 - line * 40, 5000);
  }
  painter.end();
  return bytes;
}

void BM_PdfRepaintAtTwentyTimesTheFit(benchmark::State& state) {
  application();
  DrawingPdfView view;
  view.resize(1000, 700);
  view.show(sheetPdf());
  view.zoom(20, {500, 350});
  int step = 0;
  for (auto _ : state) {
    // Each frame shows another part of the sheet, as while the user drags.
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + (++step % 2 ? 40 : -40));
    benchmark::DoNotOptimize(view.viewport()->grab());
  }
}

void BM_UnchangedBoardPublication(benchmark::State& state) {
  application();
  DrawingBoard board;
  const QImage image(1782, 1260, QImage::Format_RGBA8888);
  const QByteArray pdf(200000, 'x');
  board.setImage(image);
  board.setPdf(pdf);
  board.setTitle(QString("Bac"));
  for (auto _ : state) {
    board.setImage(image);
    board.setPdf(pdf);
    board.setTitle(QString("Bac"));
    board.setBusy(false);
  }
}

BENCHMARK(BM_InsetRenderOfTheDefaultBin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsetRenderOfALargePart)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_InsetSteps)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfRepaintAtTwentyTimesTheFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnchangedBoardPublication)->Unit(benchmark::kMicrosecond);

}  // namespace zelto::drawingBench
