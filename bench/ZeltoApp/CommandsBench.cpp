#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "ZeltoApp/Core/MockProjectRepository.hpp"
#include "ZeltoApp/Core/SecretStore.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Core/ZeltoProject.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Main/ZeltoCommandContext.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/ZeltoCommands.hpp"

// The menus are brought up to date whenever another window comes to the front, and the recent
// projects are listed each time their submenu opens: both must feel instant.
namespace zelto::commandsBench {

QApplication& application() {
  static int argc = 1;
  static char name[] = "CommandsBench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// One main window's view model with ten recent projects, two of them named alike.
struct BenchWindow {
  MemoryUserDefaults defaults;
  PrintProfileStore store{defaults};
  InMemorySecretStore secrets;
  EngineSettings engines{defaults, secrets};
  std::shared_ptr<MockProjectRepository> repository = std::make_shared<MockProjectRepository>();
  std::unique_ptr<MainViewModel> model;
  QWidget window;

  BenchWindow() {
    for (int index = 0; index < 10; ++index) {
      auto project =
          std::make_shared<ZeltoProject>(index < 2 ? QStringLiteral("Bac") : QString("Projet %1").arg(index));
      project->setModifiedAt(QDateTime::currentDateTime().addSecs(-60 * index));
      wait(repository->save(project));
    }
    model = std::make_unique<MainViewModel>(repository, store, engines, defaults, MainViewModel::catalogue(), nullptr);
    wait(model->refreshRecents());
  }

  template <class T>
  static void wait(QFuture<T> future) {
    while (!future.isFinished()) QCoreApplication::processEvents();
  }

  ZeltoCommandContext context() {
    ZeltoCommandContext made;
    made.viewModel = model.get();
    made.open = [] {};
    made.save = [] {};
    made.toggleInspector = [] {};
    return made;
  }
};

void BM_RefreshOnFocusChange(benchmark::State& state) {
  application();
  BenchWindow first;
  BenchWindow second;
  second.model->browseTemplate(MainViewModel::catalogue().front());
  MemoryUserDefaults defaults;
  CommandRouter router(false);
  QMenuBar bar;
  new ZeltoCommands(router, defaults, {}, &bar);
  router.publish(&first.window, first.context());
  router.publish(&second.window, second.context());
  bool toFirst = true;
  for (auto _ : state) {
    // Each change of front window refreshes every entry of the menus.
    router.setFrontWindow(toFirst ? &first.window : &second.window);
    toFirst = !toFirst;
  }
}
BENCHMARK(BM_RefreshOnFocusChange)->Unit(benchmark::kMicrosecond);

void BM_ShowRecentProjects(benchmark::State& state) {
  application();
  BenchWindow window;
  MemoryUserDefaults defaults;
  CommandRouter router(false);
  QMenuBar bar;
  auto* commands = new ZeltoCommands(router, defaults, {}, &bar);
  router.publish(&window.window, window.context());
  router.setFrontWindow(&window.window);
  for (auto _ : state) {
    commands->rebuildRecentMenu();
    benchmark::DoNotOptimize(commands->recentMenu()->actions().size());
  }
}
BENCHMARK(BM_ShowRecentProjects)->Unit(benchmark::kMicrosecond);

}  // namespace zelto::commandsBench
