#include "ZeltoApp/Shell/MainWindow.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Main/CatalogSidebar.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Settings/PrintSettings.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/StartupErrorView.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/ProjectStoreFiles.hpp"
#include "ZeltoExport/Documents/ZeltoDocument.hpp"
#include "ZeltoMCP/Sharing/SharedFolder.hpp"

namespace zelto::mainWindowTests {

namespace fs = std::filesystem;

MainWindow::Options plainOptions() {
  MainWindow::Options options;
  options.makeViewport = [](ViewportOrientation&) {
    return WorkspaceView::Viewport{new QWidget, [](ViewportInputs) {}, [] {}, {}, {}};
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
  // Over the store `prepare` leaves at the path it is given.
  explicit Application(const std::function<void(const QString&)>& prepare) {
    prepare(folder.filePath("projects.sqlite"));
    app = std::make_unique<ZeltoApp>(folder.filePath("projects.sqlite"));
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

void writeSettingsFile(const QByteArray& bytes) {
  const QString path = AppIdentity::settingsFilePath();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

void removeSetAsideSettings() {
  const QFileInfo settings(AppIdentity::settingsFilePath());
  QDir folder(settings.absolutePath());
  for (const QString& name : folder.entryList({settings.fileName() + ".damaged-*"}, QDir::Files)) {
    folder.remove(name);
  }
}

// Shows the window and lets it finish what it does once on screen.
void showAndSettle(QWidget& widget) {
  widget.show();
  QCoreApplication::processEvents();
}

TEST(MainWindowTests, AnUnreadableSettingsFileIsSaidOnceInTheFirstWindow) {
  writeSettingsFile("[fen\xc3\xaatres\nwindows/open=x\n\x01\xff\n");
  Application application;
  EXPECT_EQ(application.app->profileStore().profiles().size(), 1);
  EXPECT_EQ(application.app->profileStore().profiles().first().name, "Mon imprimante");

  const auto first = application.window();
  showAndSettle(*first);
  ASSERT_NE(first->noticeAlert(), nullptr);
  EXPECT_TRUE(first->noticeAlert()->text().startsWith("Vos réglages étaient illisibles ; une copie a été gardée ("))
      << first->noticeAlert()->text().toStdString();
  EXPECT_TRUE(first->noticeAlert()->text().endsWith("). Zelto repart des réglages par défaut."));
  const auto second = application.window();
  showAndSettle(*second);
  EXPECT_EQ(second->noticeAlert(), nullptr);
  removeSetAsideSettings();
}

TEST(MainWindowTests, UnreadableStoredProfilesAreSaidOnceWhereverTheUserLooksFirst) {
  const QString notice =
      "Certains profils d’imprimante enregistrés étaient illisibles : une copie a été gardée dans les réglages.";
  for (const bool windowFirst : {true, false}) {
    SCOPED_TRACE(windowFirst ? "main window first" : "printing tab first");
    {
      // One sound profile and one without its name.
      QSettingsUserDefaults defaults;
      defaults.setData("printProfiles",
                       R"({"profiles":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Atelier","settings":{}},)"
                       R"({"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","settings":{}}],)"
                       R"("defaultID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"})");
    }
    Application application;
    ASSERT_EQ(application.app->profileStore().profiles().size(), 1);
    const auto window = application.window();
    PrintSettings tab(application.app->profileStore(), application.app->defaults(), application.app->desktop());
    if (windowFirst) {
      showAndSettle(*window);
      showAndSettle(tab);
      ASSERT_NE(window->noticeAlert(), nullptr);
      EXPECT_EQ(window->noticeAlert()->text(), notice);
      EXPECT_EQ(tab.loadNoticeAlert(), nullptr);
    } else {
      showAndSettle(tab);
      showAndSettle(*window);
      ASSERT_NE(tab.loadNoticeAlert(), nullptr);
      EXPECT_EQ(tab.loadNoticeAlert()->text(), notice);
      EXPECT_EQ(window->noticeAlert(), nullptr);
    }
  }
}

TEST(MainWindowTests, ADamagedProjectStoreIsSaidUnreadableNotEmpty) {
  QByteArray before;
  QString path;
  Application application([&](const QString& store) {
    path = store;
    ASSERT_TRUE(testing::fillProjectStore(store, 150));
    ASSERT_TRUE(testing::damageMiddlePages(store));
    before = testing::fileBytes(store);
  });
  {
    const auto window = application.window();
    showAndSettle(*window);
    auto* error = qobject_cast<StartupErrorView*>(window->centralWidget());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->titleLabel()->text(), "Impossible d’ouvrir vos projets");
    EXPECT_EQ(error->descriptionLabel()->text(),
              "Impossible de lire vos projets : le fichier " + path +
                  " est abîmé. Il est gardé tel quel et Zelto n’y écrit rien.");
    for (const QLabel* label : window->findChildren<QLabel*>()) {
      EXPECT_NE(label->text(), "Aucun projet récent");
    }
  }
  EXPECT_EQ(application.app->repository(), nullptr);
  EXPECT_EQ(testing::fileBytes(path), before);
}

// A native document of a catalogue bin: a window that opens one saves it as a project.
QString writeBinDocument(const QString& path) {
  const ZeltoDocument document("Bac reçu", ZeltoDocument::TemplateDesign{"gridfinity.bin", {}},
                               PrintProfile::standard(), {}, std::nullopt, std::nullopt, "Zelto 1",
                               std::chrono::system_clock::now());
  const std::vector<std::uint8_t> bytes = document.data();
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  return path;
}

// Damage that SQLite reads past without a word: the window says the store unreadable, opening a
// document saves nothing, and the file is the same when the application has quit.
TEST(MainWindowTests, DamageThatReadsWithoutErrorIsSaidUnreadableAndTheFileKept) {
  for (const testing::HiddenDamage& damage : testing::hiddenDamages()) {
    SCOPED_TRACE(damage.label);
    QByteArray before;
    QString path;
    Application application([&](const QString& store) {
      path = store;
      ASSERT_TRUE(damage.make(store));
      before = testing::fileBytes(store);
    });
    {
      const auto window = application.window();
      showAndSettle(*window);
      auto* error = qobject_cast<StartupErrorView*>(window->centralWidget());
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->descriptionLabel()->text(),
                "Impossible de lire vos projets : le fichier " + path +
                    " est abîmé. Il est gardé tel quel et Zelto n’y écrit rien.");
      window->openExternal(QUrl::fromLocalFile(writeBinDocument(application.folder.filePath("bac.zelto"))));
      QTest::qWait(50);
    }
    application.app.reset();
    EXPECT_EQ(testing::fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    const QByteArray after = testing::fileBytes(path);
    for (const QString& name : testing::earlierProjects) EXPECT_TRUE(after.contains(name.toUtf8())) << name.toStdString();
  }
}

}  // namespace zelto::mainWindowTests
