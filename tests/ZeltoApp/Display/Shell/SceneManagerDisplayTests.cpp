#include "ZeltoApp/Shell/SceneManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Core/ZeltoProject.hpp"
#include "ZeltoApp/Main/MainView.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Main/WindowStorage.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Settings/AboutView.hpp"
#include "ZeltoApp/Settings/SettingsView.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/StartupErrorView.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoMCP/Sharing/SharedFolder.hpp"

namespace zelto::sceneManagerDisplayTests {

bool processEventsUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(std::chrono::seconds(30));
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  return true;
}

QStringList menuTitles(QMenuBar* bar) {
  QStringList titles;
  for (const QAction* action : bar->actions()) titles.append(action->text());
  return titles;
}

template <class Widget>
int visibleTopLevels() {
  int count = 0;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && qobject_cast<const Widget*>(widget)) ++count;
  }
  return count;
}

// Every test starts from settings without windows.
class SceneManagerDisplayTests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    AppIdentity::makeSettings()->remove(QStringLiteral("windows"));
  }
  void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // "Bac" and "Crochet", two stored boxes.
  static std::vector<std::shared_ptr<ZeltoProject>> saveTwoProjects(ZeltoApp& app) {
    std::vector<std::shared_ptr<ZeltoProject>> projects;
    for (const char* name : {"Bac", "Crochet"}) {
      auto project = std::make_shared<ZeltoProject>(QString::fromUtf8(name));
      project->setTemplateID(QStringLiteral("shape.box"));
      app.repository()->save(project).waitForFinished();
      projects.push_back(project);
    }
    return projects;
  }

  QTemporaryDir folder;
};

TEST_F(SceneManagerDisplayTests, MainWindowsShareTheApplicationsObjectsButNotTheirViewModels) {
  ZeltoApp app(folder.filePath("projects.sqlite"));
  CommandRouter router;
  SceneManager scenes(app, router, {}, {}, {});
  MainWindow* first = scenes.openMain();
  MainWindow* second = scenes.openMain();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first->viewModel(), nullptr);
  ASSERT_NE(second->viewModel(), nullptr);
  EXPECT_NE(first->viewModel(), second->viewModel());
  EXPECT_NE(first->windowID(), second->windowID());
  EXPECT_EQ(&first->viewModel()->profileStore(), &app.profileStore());
  EXPECT_EQ(&second->viewModel()->profileStore(), &app.profileStore());
  const AssistantEngines& engines = app.engines();
  EXPECT_EQ(&first->viewModel()->engines(), &engines);
  EXPECT_EQ(&second->viewModel()->engines(), &engines);
  EXPECT_TRUE(app.hasDrawingBoard());
  EXPECT_TRUE(app.hasSpaceMouse());
  EXPECT_EQ(scenes.mainWindows(), (std::vector<MainWindow*>{first, second}));
  EXPECT_EQ(scenes.frontMainWindow(), second);

  // Never smaller than 1000 × 640.
  second->resize(400, 300);
  EXPECT_GE(second->width(), 1000);
  EXPECT_GE(second->height(), 640);

  // "À propos de Zelto", chosen from any window however often, shows one window.
  for (MainWindow* window : {first, second, first}) window->commands().action(Command::about)->trigger();
  EXPECT_EQ(visibleTopLevels<AboutView>(), 1);

  // The settings window is one too, under the same menus.
  for (MainWindow* window : {first, second}) window->commands().action(Command::settings)->trigger();
  QWidget* settings = scenes.settingsWindow();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->isVisible());
  EXPECT_EQ(settings->findChildren<SettingsView*>().size(), 1);
  QMenuBar* settingsBar = settings->findChild<QMenuBar*>();
  ASSERT_NE(settingsBar, nullptr);
  EXPECT_EQ(menuTitles(settingsBar), menuTitles(first->menuBar()));

  // "Nouvelle fenêtre" opens a third main window; a closed one leaves the list.
  first->commands().action(Command::newWindow)->trigger();
  ASSERT_EQ(scenes.mainWindows().size(), 3u);
  scenes.mainWindows().back()->close();
  ASSERT_TRUE(processEventsUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return scenes.mainWindows().size() == 2;
  }));
}

TEST_F(SceneManagerDisplayTests, AnUnopenableProjectStoreShowsTheErrorInEveryMainWindowOnly) {
  // A folder where the store's file should be.
  const QString databasePath = folder.filePath("projects.sqlite");
  ASSERT_TRUE(QDir().mkpath(databasePath));
  const std::optional<SharedFolder> shared = SharedFolder::group();
  ASSERT_TRUE(shared.has_value());
  std::filesystem::remove(shared->printProfile());
  std::filesystem::remove(shared->currentPart());

  ZeltoApp app(databasePath);
  CommandRouter router;
  SceneManager scenes(app, router, {}, {}, {});
  for (int index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    MainWindow* window = scenes.openMain();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mainView(), nullptr);
    const auto* error = qobject_cast<StartupErrorView*>(window->centralWidget());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->titleLabel()->text(), QString::fromUtf8("Impossible d’ouvrir vos projets"));
    EXPECT_TRUE(error->descriptionLabel()->text().startsWith(QString::fromUtf8("L’enregistrement a échoué : ")))
        << error->descriptionLabel()->text().toStdString();
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(std::filesystem::exists(shared->printProfile()));

  // The other windows work.
  QWidget* settings = scenes.openSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_NE(settings->findChild<SettingsView*>(), nullptr);
  EXPECT_NE(scenes.openSingle("about"), nullptr);
  EXPECT_NE(scenes.openSingle("drawing"), nullptr);

  // A printer profile edited there is kept, and still nothing goes to the shared folder.
  PrintProfileStore& store = app.profileStore();
  PrintProfile finer = store.active().settings;
  finer.layerHeight = Millimeters(finer.layerHeight.value / 2);
  store.update(store.activeID(), finer);
  EXPECT_EQ(store.active().settings, finer);
  QCoreApplication::processEvents();
  EXPECT_FALSE(std::filesystem::exists(shared->printProfile()));
  EXPECT_FALSE(std::filesystem::exists(shared->currentPart()));
}

TEST_F(SceneManagerDisplayTests, WindowsOpenAtQuitComeBackAtTheNextLaunch) {
  ZeltoApp app(folder.filePath("projects.sqlite"));
  const std::vector<std::shared_ptr<ZeltoProject>> projects = saveTwoProjects(app);
  CommandRouter router;
  std::vector<QUuid> ids;
  {
    SceneManager scenes(app, router, {}, {}, {});
    for (const auto& project : projects) {
      MainWindow* window = scenes.openMain(WindowRequest::forProject(project->id()));
      ASSERT_NE(window->mainView(), nullptr);
      ASSERT_TRUE(processEventsUntil(
          [&] { return window->viewModel()->project() && window->viewModel()->project()->id() == project->id(); }));
      ids.push_back(window->windowID());
    }
    MainView& second = *scenes.mainWindows()[1]->mainView();
    second.commandContext().toggleSidebar();
    ASSERT_FALSE(second.showsSidebar());
    scenes.saveOpenMainWindows();
  }

  SceneManager relaunched(app, router, {}, {}, {});
  const std::vector<MainWindow*> restored = relaunched.restoreMainWindows();
  ASSERT_EQ(restored.size(), 2u);
  for (std::size_t index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(restored[index]->windowID(), ids[index]);
    ASSERT_NE(restored[index]->mainView(), nullptr);
    EXPECT_EQ(restored[index]->mainView()->showsSidebar(), index == 0);
    const MainViewModel* viewModel = restored[index]->viewModel();
    ASSERT_TRUE(processEventsUntil([&] { return viewModel->project() != nullptr; }));
    EXPECT_EQ(viewModel->project()->id(), projects[index]->id());
  }

  // "Nouvelle fenêtre" starts from the defaults.
  restored[1]->commands().action(Command::newWindow)->trigger();
  ASSERT_EQ(relaunched.mainWindows().size(), 3u);
  MainWindow* fresh = relaunched.mainWindows().back();
  ASSERT_NE(fresh->mainView(), nullptr);
  EXPECT_TRUE(fresh->mainView()->showsSidebar());
  EXPECT_TRUE(fresh->mainView()->showsInspector());
  EXPECT_EQ(fresh->viewModel()->project(), nullptr);
  EXPECT_EQ(fresh->viewModel()->workspace(), nullptr);
}

TEST_F(SceneManagerDisplayTests, MainWindowsComeBackWithWhatTheyKept) {
  ZeltoApp app(folder.filePath("projects.sqlite"));
  // Two windows of the last run, each with its own project, one without its sidebar, and the
  // leftovers of a window closed back then.
  const std::vector<std::shared_ptr<ZeltoProject>> projects = saveTwoProjects(app);
  const QUuid firstID = QUuid::createUuid();
  const QUuid secondID = QUuid::createUuid();
  const QUuid closedID = QUuid::createUuid();
  WindowStorage(firstID).setLastProject(projects[0]->id().toString(QUuid::WithoutBraces));
  WindowStorage(secondID).setLastProject(projects[1]->id().toString(QUuid::WithoutBraces));
  WindowStorage(secondID).setShowsSidebar(false);
  WindowStorage(closedID).setShowsSidebar(false);
  const auto text = [](const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); };
  AppIdentity::makeSettings()->setValue(SceneManager::openWindowsKey, QStringList{text(firstID), text(secondID)});

  CommandRouter router;
  {
    SceneManager scenes(app, router, {}, {}, {});
    const std::vector<MainWindow*> restored = scenes.restoreMainWindows();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0]->windowID(), firstID);
    EXPECT_EQ(restored[1]->windowID(), secondID);
    ASSERT_NE(restored[0]->mainView(), nullptr);
    ASSERT_NE(restored[1]->mainView(), nullptr);
    EXPECT_TRUE(restored[0]->mainView()->showsSidebar());
    EXPECT_FALSE(restored[1]->mainView()->showsSidebar());
    for (std::size_t index = 0; index < 2; ++index) {
      SCOPED_TRACE(index);
      const MainViewModel* viewModel = restored[index]->viewModel();
      EXPECT_TRUE(processEventsUntil([&] { return viewModel->project() != nullptr; }));
      if (viewModel->project()) {
        EXPECT_EQ(viewModel->project()->id(), projects[index]->id());
      }
    }

    // A new window starts from the defaults, and is forgotten once closed.
    MainWindow* fresh = scenes.openMain();
    ASSERT_NE(fresh->mainView(), nullptr);
    EXPECT_TRUE(fresh->mainView()->showsSidebar());
    EXPECT_TRUE(fresh->mainView()->storage().lastProject().isEmpty());
    const QUuid freshID = fresh->windowID();
    WindowStorage(freshID).setShowsInspector(false);
    fresh->close();
    ASSERT_TRUE(processEventsUntil([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return scenes.mainWindows().size() == 2;
    }));

    scenes.saveOpenMainWindows();
    const std::unique_ptr<QSettings> settings = AppIdentity::makeSettings();
    EXPECT_EQ(settings->value(SceneManager::openWindowsKey).toStringList(),
              (QStringList{text(firstID), text(secondID)}));
    settings->beginGroup(QStringLiteral("windows"));
    const QStringList groups = settings->childGroups();
    EXPECT_TRUE(groups.contains(text(firstID)));
    EXPECT_TRUE(groups.contains(text(secondID)));
    EXPECT_FALSE(groups.contains(text(closedID)));
    EXPECT_FALSE(groups.contains(text(freshID)));
  }

  // With no window left open at the last quit, one new window.
  AppIdentity::makeSettings()->setValue(SceneManager::openWindowsKey, QStringList{});
  SceneManager scenes(app, router, {}, {}, {});
  const std::vector<MainWindow*> restored = scenes.restoreMainWindows();
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_NE(restored[0]->windowID(), firstID);
  EXPECT_NE(restored[0]->windowID(), secondID);
}

TEST_F(SceneManagerDisplayTests, AFileFromOutsideGoesToTheFrontMainWindowOrANewOne) {
  ZeltoApp app(folder.filePath("projects.sqlite"));
  CommandRouter router;
  SceneManager scenes(app, router, {}, {}, {});
  const QUrl bracket = QUrl::fromLocalFile(QStringLiteral(ZELTO_PROGRAM_FIXTURES "/bracket.zelto"));

  scenes.openExternal(bracket);
  ASSERT_EQ(scenes.mainWindows().size(), 1u);
  MainWindow* window = scenes.mainWindows().front();
  EXPECT_TRUE(processEventsUntil([&] { return window->viewModel()->project() != nullptr; }));
  EXPECT_TRUE(window->windowTitle().startsWith(QString::fromUtf8("Équerre"))) << window->windowTitle().toStdString();

  // Activation brings the window forward without opening another.
  scenes.activate();
  EXPECT_EQ(scenes.mainWindows().size(), 1u);
}

// The help, About and drawing windows have no menu bar; Ctrl+W closes them as it closes the others.
TEST_F(SceneManagerDisplayTests, CtrlWClosesTheWindowsWithoutMenus) {
  ZeltoApp app(folder.filePath("projects.sqlite"));
  SceneManager scenes(
      app, [] { return std::optional<QUrl>(QUrl(QStringLiteral("about:blank"))); }, [](const QUrl&) {});
  for (const char* scene : {"help", "about", "drawing"}) {
    SCOPED_TRACE(scene);
    QPointer<QWidget> window = scenes.openSingle(QString::fromLatin1(scene));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && window->isAncestorOf(focused) ? focused : window.data(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    EXPECT_EQ(scenes.singleWindow(QString::fromLatin1(scene)), nullptr);
  }
}

// The About window as it shows on screen: 340 wide, with the application's icon drawn at the top.
TEST_F(SceneManagerDisplayTests, TheAboutWindowShowsTheApplicationsIcon) {
  ZeltoApp app(folder.filePath("projects.sqlite"));
  SceneManager scenes(app, {}, {});
  QWidget* about = scenes.openSingle("about");
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
  const auto* icon = about->findChild<QLabel*>("icon");
  ASSERT_NE(icon, nullptr);
  QCoreApplication::processEvents();
  const QImage shot = about->screen()->grabWindow(about->winId()).toImage();
  QDir().mkpath(ZELTO_ARTIFACTS);
  shot.save(ZELTO_ARTIFACTS "/AboutWindow.png");
  EXPECT_EQ(shot.width(), 340 * int(shot.devicePixelRatio()));
  // The icon's blue tile, around the white cube, fills much of its square.
  const QRect square = icon->geometry();
  int blue = 0;
  for (int y = square.top(); y <= square.bottom(); y += 2) {
    for (int x = square.left(); x <= square.right(); x += 2) {
      const QColor colour = shot.pixelColor(x, y);
      blue += colour.blue() > 150 && colour.red() < 120;
    }
  }
  EXPECT_GT(blue, 48 * 48 / 3) << "blue samples in the icon's square";
}

}  // namespace zelto::sceneManagerDisplayTests
