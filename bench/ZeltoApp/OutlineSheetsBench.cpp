#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "ZeltoApp/Outlines/ImageOutlineViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineImportSheet.hpp"
#include "ZeltoApp/Outlines/OutlineImportViewModel.hpp"
#include "ZeltoImport/ImportLimits.hpp"

namespace zelto::outlineSheetsBench {

QApplication& application() {
  static int argc = 1;
  static char name[] = "OutlineSheetsBench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication instance(argc, argv);
  return instance;
}

// A 1024 × 1024 picture of 36 black ellipses, 12 of them with a hole, on white: 48 contours.
QByteArray largePicture() {
  QImage image(1024, 1024, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 6; ++column) {
      const QPointF centre(90 + 165 * column, 90 + 165 * row);
      QPainterPath shape;
      shape.addEllipse(centre, 70, 55);
      if ((row + column) % 3 == 0) shape.addEllipse(centre, 25, 20);
      shape.setFillRule(Qt::OddEvenFill);
      painter.fillPath(shape, Qt::black);
    }
  }
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

void settle(const ImageOutlineViewModel& model) {
  while (model.isTracing()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

std::shared_ptr<ImageOutlineViewModel> pictureModel() {
  application();
  static const QByteArray picture = largePicture();
  return std::make_shared<ImageOutlineViewModel>("taches", picture);
}

// One threshold change, from the assignment to its trace shown.
void settingsChangeToAppliedTrace(benchmark::State& state) {
  const auto model = pictureModel();
  if (!model->traced()) state.SkipWithError("the picture gave no trace");
  TraceSettings settings = model->settings();
  bool high = false;
  for (auto _ : state) {
    high = !high;
    settings.threshold = high ? 0.6 : 0.4;
    model->setSettings(settings);
    settle(*model);
  }
  state.counters["contours"] = model->traced() ? static_cast<double>(model->traced()->contours.size()) : 0;
}
BENCHMARK(settingsChangeToAppliedTrace)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// A slider dragged through 50 positions: the time from the last position to its trace shown.
void sliderDragSettles(benchmark::State& state) {
  const auto model = pictureModel();
  if (!model->traced()) state.SkipWithError("the picture gave no trace");
  TraceSettings settings = model->settings();
  int drag = 0;
  for (auto _ : state) {
    ++drag;
    for (int step = 0; step < 50; ++step) {
      settings.threshold = 0.3 + 0.005 * step + (drag % 2) * 0.001;
      model->setSettings(settings);
      QCoreApplication::processEvents();
    }
    const auto last = std::chrono::steady_clock::now();
    settle(*model);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count());
  }
}
BENCHMARK(sliderDragSettles)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);

// A DXF without unit just under the import's size limit: 39 contours of 256 points, as many
// segments as a drawing may hold, every number written with many digits.
QByteArray largeDrawing() {
  std::string text;
  const auto pair = [&](int code, const std::string& value) { text += std::to_string(code) + "\n" + value + "\n"; };
  const auto number = [](double value) {
    std::string written = std::to_string(value);
    written.append(240, '0');
    return written;
  };
  pair(0, "SECTION");
  pair(2, "ENTITIES");
  for (int contour = 0; contour < 39; ++contour) {
    pair(0, "LWPOLYLINE");
    pair(8, "0");
    pair(90, "256");
    pair(70, "1");
    const double cx = 1 + 2 * (contour % 8);
    const double cy = 1 + 2 * (contour / 8);
    for (int point = 0; point < 256; ++point) {
      const double angle = 2 * std::numbers::pi * point / 256;
      pair(10, number(cx + 0.8 * std::cos(angle)));
      pair(20, number(cy + 0.8 * std::sin(angle)));
    }
  }
  pair(0, "ENDSEC");
  pair(0, "EOF");
  return QByteArray::fromStdString(text);
}

void unitRereadOfALargeDrawing(benchmark::State& state) {
  application();
  const QByteArray drawing = largeDrawing();
  OutlineImportViewModel model("grille", drawing, ProfileFormat::dxf);
  bool inches = false;
  for (auto _ : state) {
    inches = !inches;
    model.setUnit(inches ? DrawingUnit::inch : DrawingUnit::millimeter);
    if (model.failure()) state.SkipWithError("the drawing was refused");
  }
  state.counters["bytes"] = static_cast<double>(drawing.size());
  state.counters["limit"] = static_cast<double>(ImportLimits::maximumFileSize);
}
BENCHMARK(unitRereadOfALargeDrawing)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// 64 separate contours of 256 points each.
ImportedProfile detailedOutline() {
  std::vector<Profile2D::Contour> contours;
  for (int contour = 0; contour < 64; ++contour) {
    const double cx = 12 * (contour % 8);
    const double cy = 12 * (contour / 8);
    Profile2D::Contour points;
    for (int point = 0; point < 256; ++point) {
      const double angle = 2 * std::numbers::pi * point / 256;
      points.push_back({Millimeters(cx + 5 * std::cos(angle)), Millimeters(cy + 5 * std::sin(angle))});
    }
    contours.push_back(std::move(points));
  }
  ImportedProfile imported;
  imported.profile = Profile2D(std::move(contours));
  imported.format = ProfileFormat::dxf;
  return imported;
}

void makeRecipeOfADetailedOutline(benchmark::State& state) {
  application();
  OutlineImportViewModel model("grille", detailedOutline());
  for (auto _ : state) {
    model.setHeight(model.height());
    benchmark::DoNotOptimize(model.makeRecipe());
  }
  if (model.failure()) state.SkipWithError("the outline was refused");
}
BENCHMARK(makeRecipeOfADetailedOutline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same import through the sheet: the longest the main thread stays away from its event loop
// while the trial build runs.
void sheetImportOfADetailedOutline(benchmark::State& state) {
  application();
  double longestBlock = 0;
  for (auto _ : state) {
    bool done = false;
    OutlineImportSheet sheet(std::make_shared<OutlineImportViewModel>("grille", detailedOutline()),
                             [&](const Recipe&) { done = true; });
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setInterval(2);
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { longestBlock = std::max(longestBlock, static_cast<double>(sinceTick.restart())); });
    sinceTick.start();
    ticks.start();
    sheet.import();
    longestBlock = std::max(longestBlock, static_cast<double>(sinceTick.restart()));
    while (!done && sheet.isImporting()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (!done) state.SkipWithError("the outline was refused");
  }
  state.counters["longestMainThreadBlockMs"] = longestBlock;
}
BENCHMARK(sheetImportOfADetailedOutline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace zelto::outlineSheetsBench
