#include "ZeltoApp/Shell/SceneManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Settings/SettingsView.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/LivretView.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/UnwritableFolder.hpp"

namespace zelto::sceneManagerTests {

TEST(SceneManagerTests, SingleWindowsAreMadeOnceWithTheirTitlesAndSizes) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  std::optional<QUrl> start;
  SceneManager scenes(
      app, [&] { return start; }, [](const QUrl&) {});

  struct Row {
    const char* scene;
    const char* title;
    QSize size;
  };
  for (const Row& row : std::vector<Row>{{"drawing", "Schéma technique coté", QSize(960, 719)},
                                         {"help", "Aide de Zelto", QSize(820, 760)}}) {
    SCOPED_TRACE(row.scene);
    QWidget* window = scenes.openSingle(row.scene);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(row.title));
    EXPECT_EQ(window->size(), row.size);
    EXPECT_EQ(scenes.openSingle(row.scene), window);
  }
  EXPECT_TRUE(app.hasDrawingBoard());
  // No booklet: the help window is empty.
  EXPECT_EQ(scenes.singleWindow("help")->findChild<LivretView*>(), nullptr);

  QWidget* about = scenes.openSingle("about");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), QStringLiteral("À propos de Zelto"));
  // 340 wide, whatever its layout would make of its lines, and as high as its content with the
  // 24 inset under the last link.
  EXPECT_EQ(about->minimumSize(), about->maximumSize());
  EXPECT_EQ(about->width(), 340);
  const QList<QLabel*> lines = about->findChildren<QLabel*>();
  ASSERT_FALSE(lines.isEmpty());
  int bottom = 0;
  for (const QLabel* line : lines) bottom = std::max(bottom, line->geometry().bottom() + 1);
  EXPECT_EQ(about->height(), bottom + 24);
  // The application's icon, drawn at 96 × 96.
  const auto* icon = about->findChild<QLabel*>("icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->pixmap().isNull());
  EXPECT_EQ(icon->pixmap().deviceIndependentSize().toSize(), QSize(96, 96));
  EXPECT_EQ(icon->size(), QSize(96, 96));
  for (int time = 0; time < 3; ++time) EXPECT_EQ(scenes.openSingle("about"), about);
  EXPECT_EQ(scenes.openSingle("nowhere"), nullptr);

  // A closed window is made again the next time.
  about->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(scenes.singleWindow("about"), nullptr);
  EXPECT_NE(scenes.openSingle("about"), nullptr);
}

// The settings window fits the tab shown: from the tall "Impression" to "Intelligence" and back,
// the menu bar and the tabs fill it with no band left above or below them.
TEST(SceneManagerTests, TheSettingsWindowFitsEachTab) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  SceneManager scenes(
      app, [] { return std::optional<QUrl>(); }, [](const QUrl&) {});
  QWidget* window = scenes.openSettings();
  ASSERT_NE(window, nullptr);
  auto* view = window->findChild<SettingsView*>();
  ASSERT_NE(view, nullptr);
  const auto fits = [&] {
    return view->geometry().bottom() == window->height() - 1 && view->width() == window->width();
  };
  for (int index : {1, 2, 1, 0, 2}) {
    SCOPED_TRACE(index);
    QTabBar* bar = view->tabs().tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(view->tabs().currentIndex(), index);
    EXPECT_TRUE(QTest::qWaitFor(fits, 2000)) << window->height() << " " << view->geometry().bottom();
    EXPECT_EQ(view->tabs().width(), 640);
  }
}

TEST(SceneManagerTests, HelpHoldsTheBookletWhenThereIsOne) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  SceneManager scenes(
      app, [] { return std::optional<QUrl>(QUrl("about:blank")); }, [](const QUrl&) {});
  QWidget* help = scenes.openSingle("help");
  ASSERT_NE(help, nullptr);
  EXPECT_NE(help->findChild<LivretView*>(), nullptr);
}

// Puts the default locale back when the test ends.
class DefaultLocale {
 public:
  explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~DefaultLocale() { QLocale::setDefault(saved_); }
  DefaultLocale(const DefaultLocale&) = delete;
  DefaultLocale& operator=(const DefaultLocale&) = delete;

 private:
  QLocale saved_;
};

// "Aide de Zelto" from a main window, over the real booklet: French has one, English goes to the site.
TEST(SceneManagerTests, HelpOpensTheBookletInFrenchAndTheSupportPageOtherwise) {
  struct Row {
    QLocale locale;
    bool booklet;
    std::vector<QUrl> opened;
  };
  const std::vector<Row> rows = {
      {QLocale(QLocale::French, QLocale::France), true, {}},
      {QLocale(QLocale::English, QLocale::UnitedStates), false, {QUrl("https://zelto.io/en/zelto/support.html")}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.locale.name().toStdString());
    const DefaultLocale locale(row.locale);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ZeltoApp app(folder.filePath("projects.sqlite"));
    CommandRouter router(false);
    std::vector<QUrl> opened;
    SceneManager scenes(
        app, router, [] { return LivretView::pageAccueil(QLocale(), ZELTO_RESOURCES); },
        [&](const QUrl& url) { opened.push_back(url); }, {});
    MainWindow* window = scenes.openMain();
    ASSERT_NE(window, nullptr);
    window->commands().action(Command::help)->trigger();
    QWidget* help = scenes.singleWindow("help");
    EXPECT_EQ(help != nullptr, row.booklet);
    if (help) {
      EXPECT_TRUE(help->isVisible());
      const auto* booklet = help->findChild<LivretView*>();
      ASSERT_NE(booklet, nullptr);
      EXPECT_EQ(booklet->browser()->source(),
                QUrl::fromLocalFile(QStringLiteral(ZELTO_RESOURCES "/Livret/fr/index.html")));
    }
    EXPECT_EQ(opened, row.opened);
  }
}

TEST(SceneManagerTests, ASettingsWriteThatFailsDuringTheRunIsSaidOnceOverTheWindowInFront) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  CommandRouter router(false);
  SceneManager scenes(app, router, {}, {}, {});
  scenes.openMain();
  MainWindow* front = scenes.openMain();
  QCoreApplication::processEvents();
  ASSERT_EQ(front->noticeAlert(), nullptr);

  const QString config = QFileInfo(AppIdentity::settingsFilePath()).absolutePath();
  ASSERT_TRUE(QDir().mkpath(config));
  {
    const testing::UnwritableFolder unwritable(config);
    if (!unwritable.held()) GTEST_SKIP() << "no way here to make a folder refuse new files";
    app.defaults().setString("scenes.unit", "pouces");
    app.defaults().setString("scenes.unit", "millimètres");
    ASSERT_NE(front->noticeAlert(), nullptr);
    EXPECT_EQ(front->noticeAlert()->text(), "Vos réglages ne peuvent pas être enregistrés dans " + config +
                                                " ; vos changements valent jusqu’à la fermeture de Zelto.");
    EXPECT_EQ(scenes.mainWindows().front()->noticeAlert(), nullptr);
    EXPECT_EQ(app.defaults().string("scenes.unit"), "millimètres");
  }
  app.defaults().remove("scenes.unit");
}

}  // namespace zelto::sceneManagerTests
