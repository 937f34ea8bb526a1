// What the window redraws when a model arrives: the status bar's content and the printing panel's
// rows for a report holding a finding of every kind, as plain values and as widgets.

#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QFuture>

#include "ZeltoApp/Core/ModelGenerating.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Workspace/PrintingPanel.hpp"
#include "ZeltoApp/Workspace/StatusBarContent.hpp"
#include "ZeltoApp/Workspace/WorkspaceStatusBar.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::statusBarBench {

QApplication& application() {
  static int argc = 1;
  static char name[] = "StatusBarBench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication instance(argc, argv);
  return instance;
}

// One finding of each of the ten kinds, the most severe first.
PrintReport tenFindings() {
  PrintReport report;
  int index = 0;
  for (PrintFinding::Kind kind : PrintFinding::allKinds) {
    const auto level = index < 2 ? PrintFinding::Level::blocking
                                 : (index < 6 ? PrintFinding::Level::warning : PrintFinding::Level::info);
    report.findings.push_back(PrintFinding{kind,
                                           level,
                                           LocalizedText("La pièce a un défaut d’impression"),
                                           LocalizedText("Changez l’orientation ou ajoutez des supports."),
                                           {}});
    ++index;
  }
  report.estimatedMass = 42;
  report.estimatedDuration = std::chrono::minutes(135);
  return report;
}

GeneratedModel reportedModel() {
  GeneratedModel model;
  model.id = QUuid::createUuid();
  model.bounds = BoundingBox{Vector3D{0, 0, 0}, Vector3D{120, 80, 40}};
  model.volume = CubicMillimeters(123456);
  model.triangleCount = 123456;
  model.isManifold = true;
  model.report = tenFindings();
  return model;
}

struct ReportingGenerator final : ModelGenerating {
  QFuture<GeneratedModel> generate(const GenerationRequest&) const override {
    return QtFuture::makeReadyFuture(reportedModel());
  }
};

void BM_StatusBarContentAndModelRows(benchmark::State& state) {
  application();
  StatusBarSnapshot snapshot;
  snapshot.report = tenFindings();
  snapshot.volume = CubicMillimeters(123456);
  const GeneratedModel model = reportedModel();
  for (auto _ : state) {
    benchmark::DoNotOptimize(statusBarContent(snapshot));
    benchmark::DoNotOptimize(modelRows(model, DisplayUnit::millimeters));
  }
}
BENCHMARK(BM_StatusBarContentAndModelRows)->Unit(benchmark::kMicrosecond);

// The workspace of one template part whose every model carries the ten findings.
struct Window {
  MemoryUserDefaults defaults;
  PrintProfileStore store{defaults};
  WorkspaceViewModel workspace{TemplateRegistry::all().front(), std::nullopt, store,
                               std::make_shared<ReportingGenerator>(), std::chrono::milliseconds(80)};

  Window() {
    application();
    while (!workspace.model()) QCoreApplication::processEvents();
  }
};

// The replaced widgets go away as they do between two redraws.
void dropReplacedWidgets() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void BM_StatusBarRefresh(benchmark::State& state) {
  Window window;
  WorkspaceStatusBar bar(window.workspace, 3, DisplayUnit::millimeters, nullptr);
  bar.resize(1400, 40);
  bar.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    bar.refresh();
    dropReplacedWidgets();
  }
}
BENCHMARK(BM_StatusBarRefresh)->Unit(benchmark::kMicrosecond);

void BM_PrintingPanelRefresh(benchmark::State& state) {
  Window window;
  PrintingPanel panel(window.workspace, DisplayUnit::millimeters, {});
  panel.resize(320, 1400);
  panel.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    panel.refresh();
    dropReplacedWidgets();
  }
}
BENCHMARK(BM_PrintingPanelRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace zelto::statusBarBench
