// The workspace view's main-thread costs: one step of the 3D mouse over a 200 000-triangle part
// (camera step, scene update and frame request) and the rebuild of the inspector after the user
// changed the display unit. Both need an X server (run under xvfb-run) and are skipped without one.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QUuid>
#include <QtConcurrent>

#include "AppBenchFixtures.hpp"
#include "ZeltoApp/Core/Announcer.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Core/ModelGenerating.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Viewport/SixAxis/SixAxisReading.hpp"
#include "ZeltoApp/Viewport/ViewportCamera.hpp"
#include "ZeltoApp/Workspace/SixAxisLoop.hpp"
#include "ZeltoApp/Workspace/WorkspaceView.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::workspaceViewBench {

using namespace std::chrono_literals;

QApplication* application() {
  static int argc = 1;
  static char name[] = "WorkspaceViewBench";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = qEnvironmentVariableIsEmpty("DISPLAY") ? nullptr : new QApplication(argc, argv);
  return instance;
}

using appBench::wavySheet;

// Hands out the same ready model for every request.
struct ReadyGenerator final : ModelGenerating {
  GeneratedModel model;
  QFuture<GeneratedModel> generate(const GenerationRequest&) const override {
    GeneratedModel copy = model;
    copy.id = QUuid::createUuid();
    return QtFuture::makeReadyFuture(std::move(copy));
  }
};

// The puck held pushed and twisted.
struct HeldReader final : SixAxisReading {
  SixAxisValues axes() const override { return {{0.2f, 0.3f, -0.1f}, {0.1f, 0.4f, 0.2f}}; }
  bool isConnected() const override { return true; }
  long long buttonPresses() const override { return 0; }
};

struct SilentAnnouncer final : Announcer {
  void announce(const QString&) override {}
};

// A workspace window over a Gridfinity bin whose model is `mesh`.
struct Window {
  MemoryUserDefaults defaults;
  PrintProfileStore store{defaults};
  std::shared_ptr<ReadyGenerator> generator = std::make_shared<ReadyGenerator>();
  std::unique_ptr<WorkspaceViewModel> workspace;
  ConversationViewModel conversation{{}, ConversationState::empty()};
  SilentAnnouncer announcer;
  HeldReader reader;
  std::unique_ptr<WorkspaceView> view;

  explicit Window(const Mesh& mesh) {
    generator->model.mesh = std::make_shared<const Mesh>(mesh);
    generator->model.render = std::make_shared<const RenderMesh>(mesh);
    generator->model.bounds = BoundingBox{Vector3D{-50, -50, 5}, Vector3D{50, 50, 15}};
    generator->model.triangleCount = mesh.triangles.size();
    workspace = std::make_unique<WorkspaceViewModel>(*TemplateRegistry::descriptor(TemplateID("gridfinity.bin")),
                                                     std::nullopt, store, generator, 80ms);
    view = std::make_unique<WorkspaceView>(*workspace,
                                           WorkspaceView::Dependencies{.defaults = defaults,
                                                                       .inspector = {conversation,
                                                                                     AssistantAvailability::available,
                                                                                     AssistantEngine::claude,
                                                                                     {},
                                                                                     [](const QString&) {},
                                                                                     [](AssistantEngine) {},
                                                                                     announcer,
                                                                                     {}},
                                                                       .sixAxis = &reader,
                                                                       .undoManager = nullptr,
                                                                       .drawingBoard = nullptr,
                                                                       .openDrawing = [] {},
                                                                       .drawing = {},
                                                                       .makeViewport = {}});
    view->setShowsDrawing(false);
    view->resize(1280, 800);
    view->show();
    for (int i = 0; i < 20 && !workspace->model(); ++i) QApplication::processEvents();
    QApplication::processEvents();
  }
};

void sixAxisTick(benchmark::State& state) {
  if (application() == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Window window(wavySheet(316));
  if (!window.workspace->model()) {
    state.SkipWithError("the part was not installed");
    return;
  }
  // Paint once so the mesh is on the GPU and the scene is built, as in a running window.
  QApplication::processEvents();
  for (auto _ : state) {
    window.view->sixAxisLoop().step();
  }
  state.counters["triangles"] = static_cast<double>(window.workspace->model()->triangleCount);
  state.counters["zoom"] = window.view->camera().zoom();
}
BENCHMARK(sixAxisTick)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3)->ReportAggregatesOnly(true);

void inspectorRebuildOnUnitChange(benchmark::State& state) {
  if (application() == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Window window(wavySheet(20));
  bool inches = false;
  const int builds = window.view->inspectorBuilds();
  for (auto _ : state) {
    inches = !inches;
    window.defaults.setString("display.unit", inches ? "inches" : "millimeters");
    // The rebuild is done by now; the repaint that follows is the window's, timed apart.
    state.PauseTiming();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rebuilds"] = window.view->inspectorBuilds() - builds;
}
BENCHMARK(inspectorRebuildOnUnitChange)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace zelto::workspaceViewBench
