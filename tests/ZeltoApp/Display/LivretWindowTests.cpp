#include <gtest/gtest.h>

#include <optional>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/LivretView.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/SceneManager.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"

namespace zelto::livretWindowTests {

// Where the anchor whose address is `address` is drawn in the browser's viewport.
QPoint anchorPosition(QTextBrowser& browser, const QString& address) {
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      if (format.isAnchor() && format.anchorHref() == address) {
        QTextCursor cursor(browser.document());
        cursor.setPosition(fragment.fragment().position() + 1);
        return browser.cursorRect(cursor).center();
      }
    }
  }
  return {-1, -1};
}

// Stands in for the desktop's opener: records its arguments in a file, one a line after their count.
class RecordingOpener {
 public:
  RecordingOpener() {
    QFile stub(stubs_.path() + "/xdg-open");
    if (!stub.open(QIODevice::WriteOnly)) return;
    stub.write(QString("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1'\n").arg(record()).toUtf8());
    stub.close();
    stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", (stubs_.path() + ":" + qEnvironmentVariable("PATH")).toUtf8());
  }
  QString record() const { return stubs_.path() + "/opened"; }

 private:
  QTemporaryDir stubs_;
};

std::optional<QUrl> frenchStartPage() {
  return LivretView::pageAccueil(QLocale(QLocale::French, QLocale::France), ZELTO_RESOURCES);
}

// The booklet as a user sees it in the help window, named after its page, and a click on the
// site's link handed to the desktop's opener with the address as its only argument.
TEST(LivretWindowTests, TheBookletShowsAndItsSiteLinkGoesToTheDesktop) {
  const RecordingOpener opener;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  SceneManager scenes(app, frenchStartPage, [](const QUrl& url) { QDesktopServices::openUrl(url); });
  QWidget* window = scenes.openSingle("help");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  auto* view = window->findChild<LivretView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == "Livret de Zelto"; }, 5000))
      << window->windowTitle().toStdString();

  const QImage shot = window->grab().toImage();
  shot.save("LivretWindow.png");
  EXPECT_EQ(shot.size(), QSize(820, 760) * shot.devicePixelRatio());
  int dark = 0;
  for (int y = 0; y < shot.height(); y += 4) {
    for (int x = 0; x < shot.width(); x += 4) {
      dark += qGray(shot.pixel(x, y)) < 100;
    }
  }
  EXPECT_GT(dark, 200) << "the page's text is drawn";

  const QPoint link = anchorPosition(*view->browser(), "https://zelto.io/support");
  ASSERT_GE(link.x(), 0);
  QTest::mouseClick(view->browser()->viewport(), Qt::LeftButton, {}, link);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(opener.record()); }, 10000));
  QFile opened(opener.record());
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() > 0; }, 5000));
  ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(opened.readAll()), "1\nhttps://zelto.io/support\n");
  EXPECT_EQ(view->browser()->source().fileName(), "index.html");
  EXPECT_EQ(window->windowTitle(), "Livret de Zelto");
}

// F1 in a main window opens the booklet; the help window takes the title of each page it shows.
TEST(LivretWindowTests, TheHelpWindowIsNamedAfterThePageItShows) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  CommandRouter router;
  SceneManager scenes(app, router, frenchStartPage, [](const QUrl&) {}, {});
  MainWindow* main = scenes.openMain();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  QWidget* focused = QApplication::focusWidget();
  QTest::keyClick(focused && main->isAncestorOf(focused) ? focused : main, Qt::Key_F1);

  QWidget* help = scenes.singleWindow("help");
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  const auto titled = [&](const char* title) {
    return QTest::qWaitFor([&] { return help->windowTitle() == QString::fromUtf8(title); }, 5000);
  };
  EXPECT_TRUE(titled("Livret de Zelto")) << help->windowTitle().toStdString();

  auto* view = help->findChild<LivretView*>();
  ASSERT_NE(view, nullptr);
  const QPoint link = anchorPosition(*view->browser(), "premiers-pas.html");
  ASSERT_GE(link.x(), 0);
  QTest::mouseClick(view->browser()->viewport(), Qt::LeftButton, {}, link);
  EXPECT_TRUE(titled("Premiers pas")) << help->windowTitle().toStdString();
  QDir().mkpath(ZELTO_ARTIFACTS);
  help->grab().save(ZELTO_ARTIFACTS "/HelpWindowSecondPage.png");

  view->backButton()->click();
  EXPECT_TRUE(titled("Livret de Zelto")) << help->windowTitle().toStdString();
}

}  // namespace zelto::livretWindowTests
