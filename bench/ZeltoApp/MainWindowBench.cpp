// What a user waits for in a main window, offscreen with the real catalogue: a new window (the
// first, then a second beside it), one keystroke in the catalogue search until the list is
// repainted, and a click on a template until its workspace view exists.

#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include "ZeltoApp/Main/CatalogSidebar.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"

namespace zelto::mainWindowBench {

// The application with a home folder of its own, so that no setting of the user is read or written.
struct Application {
  Application() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    static int argc = 1;
    static char name[] = "MainWindowBench";
    static char* argv[] = {name, nullptr};
    qapp = std::make_unique<QApplication>(argc, argv);
    app = std::make_unique<ZeltoApp>(home.filePath("projects.sqlite"));
  }

  std::unique_ptr<MainWindow> window() {
    MainWindow::Options options;
    options.makeViewport = [](ViewportOrientation&) {
      return WorkspaceView::Viewport{new QWidget, [](ViewportInputs) {}, [] {}, {}, {}};
    };
    options.publishOpenPart = [](const std::optional<ZeltoDocument>&, bool) {};
    options.publishProfile = [](const PrintProfile&) {};
    auto made = std::make_unique<MainWindow>(*app, router, ZeltoCommands::Environment{}, WindowStorage(), std::nullopt,
                                             options);
    made->resize(1280, 800);
    made->show();
    QApplication::processEvents();
    return made;
  }

  QTemporaryDir home;
  std::unique_ptr<QApplication> qapp;
  std::unique_ptr<ZeltoApp> app;
  CommandRouter router{false};
};

Application& application() {
  static Application instance;
  return instance;
}

void settle(MainWindow& window) {
  for (int round = 0; round < 200 && !window.mainView()->hasStarted(); ++round) QApplication::processEvents();
  QApplication::processEvents();
}

void BM_NewMainWindow(benchmark::State& state) {
  Application& app = application();
  for (auto _ : state) {
    std::unique_ptr<MainWindow> window = app.window();
    state.PauseTiming();
    settle(*window);
    window.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NewMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SecondMainWindow(benchmark::State& state) {
  Application& app = application();
  std::unique_ptr<MainWindow> first = app.window();
  settle(*first);
  for (auto _ : state) {
    std::unique_ptr<MainWindow> second = app.window();
    state.PauseTiming();
    settle(*second);
    second.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SecondMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

// Types a letter, or erases it, as the keyboard does.
void press(QWidget& field, int key, const QString& text) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&field, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&field, &up);
}

void BM_SearchKeystroke(benchmark::State& state) {
  Application& app = application();
  std::unique_ptr<MainWindow> window = app.window();
  settle(*window);
  CatalogSidebar& sidebar = window->mainView()->sidebar();
  QLineEdit& field = sidebar.searchField();
  field.setFocus();
  press(field, Qt::Key_B, QStringLiteral("b"));
  bool typing = true;
  for (auto _ : state) {
    if (typing) {
      press(field, Qt::Key_A, QStringLiteral("a"));
    } else {
      press(field, Qt::Key_Backspace, QString());
    }
    typing = !typing;
    sidebar.list().viewport()->repaint();
    benchmark::DoNotOptimize(sidebar.model().rowCount());
  }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_SidebarClickToWorkspace(benchmark::State& state) {
  Application& app = application();
  std::unique_ptr<MainWindow> window = app.window();
  settle(*window);
  MainView& view = *window->mainView();
  QTreeView& list = view.sidebar().list();
  for (auto _ : state) {
    state.PauseTiming();
    view.viewModel().newProject();
    QApplication::processEvents();
    const QModelIndex row = view.sidebar().model().indexOf(CatalogItem::forTemplate(TemplateID("storage.tray")));
    const QPoint centre = list.visualRect(row).center();
    state.ResumeTiming();
    QMouseEvent down(QEvent::MouseButtonPress, centre, list.viewport()->mapToGlobal(centre), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, centre, list.viewport()->mapToGlobal(centre), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &up);
    // The sidebar takes the selection in a queued call; the layout of the new view comes later.
    QCoreApplication::sendPostedEvents(&view.sidebar(), QEvent::MetaCall);
    if (!view.workspaceView()) {
      state.SkipWithError("the click opened no workspace");
      break;
    }
    state.PauseTiming();
    // The part's generation finishes away from the measure, so that runs do not pile up.
    const auto& workspace = view.viewModel().workspace();
    for (int round = 0; round < 100000 && workspace && workspace->isGenerating(); ++round) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SidebarClickToWorkspace)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace zelto::mainWindowBench
