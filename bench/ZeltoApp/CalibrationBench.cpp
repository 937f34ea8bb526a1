// The calibration sheet's costs a user waits for: making the test coupon (building it with the
// profile's settings, then its 3MF package), the save dialog after "Enregistrer en 3MF…", and
// painting the five explanatory drawings.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QThreadPool>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/DesktopApplications.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantDialog.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantModel.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationDiagrams.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"

namespace zelto::calibrationBench {

QApplication& application() {
  static int argc = 1;
  static char name[] = "CalibrationBench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

void makeCoupon(benchmark::State& state) {
  const PrintProfile settings = PrintProfile::standard();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const ExportSource source = makeCouponSource(settings);
    const std::vector<std::uint8_t> package =
        source.data({ExportFormat::threeMF, ExportOrientation::suggested, LengthUnit::millimeters, true});
    bytes = package.size();
    benchmark::DoNotOptimize(package.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(makeCoupon)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

// Notes when a save dialog appears on the screen.
class ShownDialogs : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QFileDialog*>(watched)) {
      shown = static_cast<QFileDialog*>(watched);
    }
    return false;
  }
  QFileDialog* shown = nullptr;
};

// From the press on "Enregistrer en 3MF…" to the save dialog shown, in a new sheet each time (no
// coupon made beforehand). The dialog is then cancelled and the sheet closed once its coupon work
// has ended, so that no run measures the leftovers of the one before.
void buttonToSaveDialog(benchmark::State& state) {
  application();
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  XdgDesktopApplications desktop;
  ShownDialogs dialogs;
  QCoreApplication::instance()->installEventFilter(&dialogs);
  for (auto _ : state) {
    state.PauseTiming();
    CalibrationAssistantDialog sheet(store, store.active().id, defaults, desktop);
    sheet.show();
    sheet.model().advance();
    QCoreApplication::processEvents();
    auto* save = sheet.findChild<QPushButton*>("saveButton");
    dialogs.shown = nullptr;
    state.ResumeTiming();
    save->click();
    while (!dialogs.shown) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    state.PauseTiming();
    dialogs.shown->reject();
    while (sheet.isCouponTaskRunning()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  QCoreApplication::instance()->removeEventFilter(&dialogs);
}
BENCHMARK(buttonToSaveDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3)
    ->ReportAggregatesOnly(true);

void paintDiagrams(benchmark::State& state) {
  application();
  // The sheet's content width: 580 less the padding and the scroll bar.
  constexpr int width = 516;
  ShrinkingHoleDiagram shrinking;
  CouponDiagram coupon({"3", "4", "5", "6", "8", "10"}, {"0,1", "0,2", "0,3", "0,4"});
  CaliperDiagram caliper;
  FitDiagram fit;
  CalibrationResultDiagram result("Agrandissement des trous", 0.1, 0.25, 0.4);
  QWidget* diagrams[] = {&shrinking, &coupon, &caliper, &fit, &result};
  for (QWidget* diagram : diagrams) diagram->resize(width, diagram->sizeHint().height());
  QImage image(width, 180, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    for (QWidget* diagram : diagrams) {
      image.fill(Qt::transparent);
      diagram->render(&image);
    }
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(paintDiagrams)->Unit(benchmark::kMillisecond);

}  // namespace zelto::calibrationBench
