#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "ZeltoApp/Core/ZeltoProject.hpp"
#include "ZeltoApp/Main/MainPresentations.hpp"
#include "ZeltoApp/Main/MainView.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Settings/PrintSettings.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/SceneManager.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/WrittenNames.hpp"
#include "ZeltoExport/Documents/PrintProfileDocument.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto::namesAsWrittenDisplayTests {

namespace fs = std::filesystem;
using writtenNames::entriesRead;
using writtenNames::names;
using writtenNames::shownTexts;

QStringList sorted(QStringList list) {
  list.sort();
  return list;
}

// Shows `menu` as the user opens it, so that it is built as then.
void open(QMenu& menu, QPoint where = QPoint(40, 40)) {
  menu.popup(where);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
}

// Presses the alert's button titled `title`.
void press(QMessageBox& alert, const QString& title) {
  for (QAbstractButton* button : alert.buttons()) {
    if (button->text() == title) {
      button->click();
      return;
    }
  }
  ADD_FAILURE() << "no button " << title.toStdString();
}

// One main window of the application over a store whose projects are named after the table.
class NamesAsWrittenDisplayTests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    app = std::make_unique<ZeltoApp>(folder.filePath("projects.sqlite"));
    for (const QString& name : names()) {
      auto project = std::make_shared<ZeltoProject>(name);
      project->setTemplateID(QStringLiteral("shape.box"));
      app->repository()->save(project).waitForFinished();
    }
    scenes = std::make_unique<SceneManager>(*app, router, [] { return std::optional<QUrl>(); },
                                            [](const QUrl&) {}, [] {});
    window = scenes->openMain();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->mainView(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return window->viewModel()->recentProjects().size() == std::size_t(names().size()) &&
                 app->delegate().recents().size() == std::size_t(names().size());
        },
        10000));
  }

  void TearDown() override {
    scenes.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QTemporaryDir folder;
  std::unique_ptr<ZeltoApp> app;
  CommandRouter router;
  std::unique_ptr<SceneManager> scenes;
  MainWindow* window = nullptr;
};

// "Fenêtre", "Ouvrir l’élément récent" and the desktop's menu of the application list the
// projects under their names as written, and a screen reader reads them so.
TEST_F(NamesAsWrittenDisplayTests, MenusListProjectsUnderTheirNamesAsWritten) {
  QMenu& windows = *window->commands().windowMenu();
  window->menuBar()->setActiveAction(windows.menuAction());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows));
  QStringList listed = entriesRead(windows);
  ASSERT_FALSE(listed.isEmpty());
  EXPECT_EQ(listed.takeFirst(), "Nouvelle fenêtre");
  EXPECT_EQ(sorted(listed), sorted(names()));
  QDir().mkpath(ZELTO_ARTIFACTS);
  window->screen()->grabWindow(0).save(ZELTO_ARTIFACTS "/WindowMenuNames.png");
  windows.close();

  QMenu& recents = *window->commands().recentMenu();
  open(recents);
  EXPECT_EQ(sorted(entriesRead(recents)), sorted(names()));
  recents.close();

  const std::unique_ptr<QMenu> dock(app->delegate().buildDockMenu(nullptr));
  listed = entriesRead(*dock);
  ASSERT_FALSE(listed.isEmpty());
  listed.removeFirst();
  EXPECT_EQ(sorted(listed), sorted(names()));
}

// A received printer profile, a failed save and the question before removing a profile quote
// their names as written.
TEST_F(NamesAsWrittenDisplayTests, AlertsQuoteNamesAsWritten) {
  window->viewModel()->browseTemplate(*window->viewModel()->descriptor("shape.box"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->viewModel()->currentDocument().has_value(); }, 10000));
  MainPresentations& presentations = window->mainView()->presentations();
  QWidget* settings = scenes->openSettings();
  ASSERT_NE(settings, nullptr);
  auto* printing = settings->findChild<PrintSettings*>();
  ASSERT_NE(printing, nullptr);

  int index = 0;
  for (const QString& name : names()) {
    SCOPED_TRACE(name.toStdString());
    const fs::path file = fs::path(folder.path().toStdString()) / ("profil-" + std::to_string(++index) + ".zeltoprofile");
    const std::vector<std::uint8_t> bytes =
        PrintProfileDocument(name.toStdString(), PrintProfile::standard(), std::nullopt, "Zelto 1").data();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    scenes->openExternal(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return presentations.profileAlert() != nullptr; }, 10000));
    QMessageBox& received = *presentations.profileAlert();
    EXPECT_TRUE(shownTexts(received).contains(
        "« " + name +
        " » rejoint vos profils, avec sa calibration. Choisissez-le dans l’onglet Impression de l’inspecteur."))
        << shownTexts(received).join(" | ").toStdString();
    press(received, "OK");
    ASSERT_TRUE(QTest::qWaitFor([&] { return presentations.profileAlert() == nullptr; }, 5000));

    const QString missing = folder.filePath(name);
    presentations.save(fs::path((missing + "/pièce.zelto").toStdString()));
    ASSERT_NE(presentations.errorAlert(), nullptr);
    QMessageBox& failed = *presentations.errorAlert();
    EXPECT_TRUE(shownTexts(failed).contains("L’enregistrement a échoué : le dossier « " + missing + " » n’existe pas."))
        << shownTexts(failed).join(" | ").toStdString();
    press(failed, "OK");
    ASSERT_TRUE(QTest::qWaitFor([&] { return presentations.errorAlert() == nullptr; }, 5000));

    const QList<NamedPrintProfile>& profiles = app->profileStore().profiles();
    const auto profile = std::find_if(profiles.cbegin(), profiles.cend(),
                                      [&](const NamedPrintProfile& stored) { return stored.name == name; });
    ASSERT_NE(profile, profiles.cend());
    printing->select(profile->id);
    printing->removeButton().click();
    ASSERT_NE(printing->removalConfirmation(), nullptr);
    QMessageBox& question = *printing->removalConfirmation();
    EXPECT_EQ(question.windowTitle(), "Supprimer le profil « " + name + " » ?");
    EXPECT_TRUE(shownTexts(question).contains("Supprimer le profil « " + name + " » ?"))
        << shownTexts(question).join(" | ").toStdString();
    question.reject();
  }
}

}  // namespace zelto::namesAsWrittenDisplayTests
