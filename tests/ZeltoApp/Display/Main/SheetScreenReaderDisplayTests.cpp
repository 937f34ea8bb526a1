// What a screen reader finds of the sheets and alerts that files handed to a running window bring
// up, read over AT-SPI from another process as an assistive technology reads it. Runs on a session
// bus of its own with Qt's bridge switched on (ctest's ScreenReaderAtSpi).

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "ZeltoApp/Main/MainPresentations.hpp"
#include "ZeltoApp/Main/MainView.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/OutlineFixtures.hpp"
#include "ZeltoApp/Support/StartedMainWindow.hpp"

namespace zelto::sheetScreenReaderDisplayTests {

// The names of the application's windows as a screen reader lists them. The client's calls are
// answered by this event loop at once; it is given 30 s.
QStringList windowNames() {
  QProcess client;
  client.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(ZELTO_ATSPI_CLIENT), QString::number(QCoreApplication::applicationPid()), "20", "1"});
  QEventLoop loop;
  QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  if (client.state() != QProcess::NotRunning) loop.exec();
  QStringList names;
  if (client.state() != QProcess::NotRunning || client.exitCode() != 0) {
    client.kill();
    client.waitForFinished(2000);
    ADD_FAILURE() << "the screen reader's client failed: " << client.readAllStandardError().toStdString();
    return names;
  }
  for (const QByteArray& line : client.readAllStandardOutput().split('\n')) {
    if (!line.isEmpty()) names << QJsonDocument::fromJson(line).object()["name"].toString();
  }
  return names;
}

bool write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// `zelto a.svg`, the sheet closed, `zelto b.svg`, … as a user hands files to a running window: each
// sheet, and the alert of a file that cannot be read after them, is among the application's windows.
TEST(SheetScreenReaderDisplayTests, AScreenReaderFindsEverySheetOfOutlinesHandedOverOneAfterAnother) {
  if (!qEnvironmentVariableIsSet("ZELTO_ATSPI_BUS")) GTEST_SKIP() << "needs its own session bus with AT-SPI";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QByteArray svg = outlineFixtures::fixture("bracket.svg");
  ASSERT_FALSE(svg.isEmpty());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  CommandRouter router(false);
  MainWindow window(app, router, {}, WindowStorage(), std::nullopt, startedMainWindow::stubOptions());
  ASSERT_TRUE(startedMainWindow::showUntilStarted(window));
  MainPresentations& presentations = window.mainView()->presentations();

  for (char letter = 'a'; letter < 'a' + 10; ++letter) {
    const QString name(QChar::fromLatin1(letter));
    SCOPED_TRACE(name.toStdString());
    const QString path = folder.filePath(name + ".svg");
    ASSERT_TRUE(write(path, svg));
    window.openExternal(QUrl::fromLocalFile(path));
    const QString title = QStringLiteral("Importer « %1 »").arg(name);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return presentations.outlineSheet() && presentations.outlineSheet()->windowTitle() == title; }, 10000));
    QPointer<QDialog> sheet = presentations.outlineSheet();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.data()));
    EXPECT_TRUE(windowNames().contains(title));
    const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(sheet.data()));
    QTest::keyClick(sheet.data(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }, 5000));
    // Gone from the accessibility cache too: the next window made at its address would otherwise be
    // handed its dead interface, and be missing from the tree.
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
  }

  const QString broken = folder.filePath("cassé.svg");
  ASSERT_TRUE(write(broken, "<svg"));
  window.openExternal(QUrl::fromLocalFile(broken));
  ASSERT_TRUE(QTest::qWaitFor([&] { return presentations.errorAlert() != nullptr; }, 10000));
  QMessageBox* alert = presentations.errorAlert();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
  const QString name = QAccessible::queryAccessibleInterface(alert)->text(QAccessible::Name);
  ASSERT_FALSE(name.isEmpty());
  EXPECT_TRUE(windowNames().contains(name)) << name.toStdString();
}

}  // namespace zelto::sheetScreenReaderDisplayTests
