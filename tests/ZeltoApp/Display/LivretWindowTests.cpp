#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "ZeltoApp/Shell/LivretView.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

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

// The booklet as a user sees it in its window, and a click on the site's link handed to the
// desktop's opener with the address as its only argument.
TEST(LivretWindowTests, TheBookletShowsAndItsSiteLinkGoesToTheDesktop) {
  QTemporaryDir stubs;
  const QString record = stubs.path() + "/opened";
  QFile stub(stubs.path() + "/xdg-open");
  ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
  stub.write(QString("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1'\n").arg(record).toUtf8());
  stub.close();
  stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("PATH", (stubs.path() + ":" + qEnvironmentVariable("PATH")).toUtf8());

  LivretView view(QUrl::fromLocalFile(ZELTO_RESOURCES "/Livret/fr/index.html"),
                  [](const QUrl& url) { QDesktopServices::openUrl(url); });
  view.resize(static_cast<int>(ZeltoLayout::helpWindowWidth), static_cast<int>(ZeltoLayout::helpWindowHeight));
  view.setWindowTitle(view.pageTitle());
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

  const QImage shot = view.grab().toImage();
  shot.save("LivretWindow.png");
  EXPECT_EQ(shot.size(), QSize(820, 760) * shot.devicePixelRatio());
  int dark = 0;
  for (int y = 0; y < shot.height(); y += 4) {
    for (int x = 0; x < shot.width(); x += 4) {
      dark += qGray(shot.pixel(x, y)) < 100;
    }
  }
  EXPECT_GT(dark, 200) << "the page's text is drawn";

  const QPoint link = anchorPosition(*view.browser(), "https://zelto.io/support");
  ASSERT_GE(link.x(), 0);
  QTest::mouseClick(view.browser()->viewport(), Qt::LeftButton, {}, link);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 10000));
  QFile opened(record);
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() > 0; }, 5000));
  ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(opened.readAll()), "1\nhttps://zelto.io/support\n");
  EXPECT_EQ(view.browser()->source().fileName(), "index.html");
}

}  // namespace zelto::livretWindowTests
