#include "ZeltoApp/Shell/MainWindow.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "ZeltoApp/Main/CatalogSidebar.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/StartupErrorView.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoMCP/Sharing/SharedFolder.hpp"

namespace zelto::mainWindowTests {

namespace fs = std::filesystem;

MainWindow::Options plainOptions() {
  MainWindow::Options options;
  options.makeViewport = [](ViewportOrientation&) {
    return WorkspaceView::Viewport{new QWidget, [](ViewportInputs) {}, [] {}, {}};
  };
  options.publishOpenPart = [](const std::optional<ZeltoDocument>&, bool) {};
  return options;
}

// The application's shared objects over a project store in a folder of their own.
struct Application {
  explicit Application(bool brokenStore = false) {
    const QString path = folder.filePath("projects.sqlite");
    if (brokenStore) QDir().mkpath(path);
    app = std::make_unique<ZeltoApp>(path);
  }

  std::unique_ptr<MainWindow> window(std::optional<WindowRequest> request = std::nullopt) {
    ZeltoCommands::Environment environment;
    environment.openWindow = [this](const QString& scene) { scenes.push_back(scene); };
    return std::make_unique<MainWindow>(*app, router, std::move(environment), WindowStorage(), std::move(request),
                                        plainOptions());
  }

  QTemporaryDir folder;
  std::unique_ptr<ZeltoApp> app;
  CommandRouter router{false};
  std::vector<QString> scenes;
};

fs::path sharedProfile() { return SharedFolder::group()->printProfile(); }

std::string contentOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(MainWindowTests, TheWindowHasItsMinimumSizeTitleAndMenus) {
  Application application;
  const auto window = application.window();
  EXPECT_EQ(window->minimumSize(), QSize(1000, 640));
  window->resize(800, 500);
  window->show();
  EXPECT_GE(window->width(), 1000);
  EXPECT_GE(window->height(), 640);
  ASSERT_NE(window->mainView(), nullptr);
  EXPECT_EQ(window->windowTitle(), "Sans titre");
  EXPECT_EQ(window->windowID(), window->mainView()->storage().windowID());
  QStringList menus;
  for (QAction* menu : window->menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus, QStringList({"Zelto", "Fichier", "Édition", "Présentation", "Pièce", "Fenêtre", "Aide"}));
  EXPECT_TRUE(application.app->hasSpaceMouse());

  window->mainView()->viewModel().browseTemplate(*window->mainView()->viewModel().descriptor("gridfinity.bin"));
  EXPECT_TRUE(window->windowTitle().endsWith(" — Rangement")) << window->windowTitle().toStdString();
}

TEST(MainWindowTests, MenusActOnTheWindowInFront) {
  Application application;
  const auto first = application.window();
  const auto second = application.window();
  // The parameters' entry needs an open part.
  for (MainWindow* window : {first.get(), second.get()}) {
    MainViewModel& model = *window->viewModel();
    model.browseTemplate(*model.descriptor("gridfinity.bin"));
  }
  struct Row {
    Command command;
    std::function<bool(MainView&)> state;
  };
  const Row rows[] = {
      {Command::toggleSidebar, [](MainView& view) { return view.showsSidebar(); }},
      {Command::toggleInspector, [](MainView& view) { return view.showsInspector(); }},
      {Command::toggleToolbar, [](MainView& view) { return view.showsToolbar(); }},
  };
  for (MainWindow* front : {first.get(), second.get()}) {
    MainWindow* back = front == first.get() ? second.get() : first.get();
    application.router.setFrontWindow(front);
    for (const Row& row : rows) {
      const bool before = row.state(*front->mainView());
      // The menus of the other window act on the front one all the same.
      back->commands().refresh();
      back->commands().action(row.command)->trigger();
      EXPECT_NE(row.state(*front->mainView()), before);
      EXPECT_TRUE(row.state(*back->mainView()));
      front->commands().refresh();
      front->commands().action(row.command)->trigger();
      EXPECT_EQ(row.state(*front->mainView()), before);
    }
  }
  // The front window's measure tool is the menus'.
  application.router.setFrontWindow(second.get());
  ASSERT_NE(second->mainView()->workspaceView(), nullptr);
  EXPECT_EQ(application.router.measureSession(), &second->mainView()->workspaceView()->measureSession());
  EXPECT_TRUE(application.app->hasDrawingBoard());
  application.router.setFrontWindow(nullptr);
  EXPECT_EQ(application.router.context(), nullptr);
}

TEST(MainWindowTests, AProjectStoreThatCannotOpenShowsTheStartupErrorAndSharesNothing) {
  fs::remove(sharedProfile());
  Application application(true);
  const auto window = application.window();
  window->show();
  EXPECT_EQ(window->mainView(), nullptr);
  EXPECT_EQ(window->profilePublisher(), nullptr);
  auto* error = qobject_cast<StartupErrorView*>(window->centralWidget());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->titleLabel()->text(), "Impossible d’ouvrir vos projets");
  EXPECT_TRUE(error->descriptionLabel()->text().startsWith("L’enregistrement a échoué : "));
  EXPECT_EQ(window->minimumSize(), QSize(1000, 640));
  EXPECT_FALSE(application.app->hasSpaceMouse());
  EXPECT_FALSE(fs::exists(sharedProfile()));
  // The menus are there; opening a file has no window to act on.
  window->commands().refresh();
  EXPECT_FALSE(window->commands().action(Command::open)->isEnabled());
  window->openExternal(QUrl::fromLocalFile("/tmp/plaque.svg"));
}

TEST(MainWindowTests, ThePrinterProfileIsSharedFromTheFirstShowAndOnlyWhenItChanges) {
  fs::remove(sharedProfile());
  Application application;
  const auto window = application.window();
  EXPECT_FALSE(fs::exists(sharedProfile()));
  window->show();
  ASSERT_TRUE(fs::exists(sharedProfile()));
  const fs::file_time_type first = fs::last_write_time(sharedProfile());

  const std::string firstText = contentOf(sharedProfile());
  PrintProfileStore& store = application.app->profileStore();
  const QUuid original = store.activeID();
  QTest::qWait(20);
  const NamedPrintProfile twin = store.duplicate(store.activeID());
  store.setActiveID(twin.id);
  EXPECT_EQ(fs::last_write_time(sharedProfile()), first);

  PrintProfile finer = store.active().settings;
  finer.layerHeight = Millimeters(finer.layerHeight.value / 2);
  store.update(store.activeID(), finer);
  EXPECT_NE(fs::last_write_time(sharedProfile()), first);
  const std::string finerText = contentOf(sharedProfile());
  EXPECT_NE(finerText, firstText);

  // Choosing the other profile back writes its settings at once.
  store.setActiveID(original);
  EXPECT_EQ(contentOf(sharedProfile()), firstText);
}

}  // namespace zelto::mainWindowTests
