// The drawing window and the inset as a user meets them through the application's windows: the
// window named after the part, the lengths in the unit chosen in the settings.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Drawing/DrawingBoard.hpp"
#include "ZeltoApp/Drawing/DrawingWindow.hpp"
#include "ZeltoApp/Main/MainView.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/SceneManager.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Workspace/DrawingInset.hpp"
#include "ZeltoApp/Workspace/WorkspaceView.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoExport/Support/PdfTools.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::drawingFollowsThePartTests {

using ::testing::HasSubstr;
using ::testing::Not;

DrawingWindow* shownDrawingWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<DrawingWindow*>(widget); window && window->isVisible()) return window;
  }
  return nullptr;
}

class DrawingFollowsThePartTests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    AppIdentity::makeSettings()->remove(QStringLiteral("windows"));
  }
  void TearDown() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A main window with a Gridfinity bin whose drawing the inset has made.
  MainWindow* openBin(SceneManager& scenes) {
    MainWindow* window = scenes.openMain();
    if (!window || !window->viewModel()) return nullptr;
    window->viewModel()->browseTemplate(*TemplateRegistry::descriptor(TemplateID("gridfinity.bin")));
    const bool drawn = QTest::qWaitFor(
        [&] {
          WorkspaceView* view = window->mainView() ? window->mainView()->workspaceView() : nullptr;
          DrawingInset* inset = view ? view->drawingInset() : nullptr;
          return inset && inset->pdf() && !inset->isBusy();
        },
        120000);
    return drawn ? window : nullptr;
  }
  static DrawingInset& inset(MainWindow& window) { return *window.mainView()->workspaceView()->drawingInset(); }

  QTemporaryDir folder_;
};

TEST_F(DrawingFollowsThePartTests, TheWindowIsNamedAfterThePartOnceThereIsOne) {
  ZeltoApp app(folder_.filePath("projects.sqlite"));
  CommandRouter router;
  SceneManager scenes(app, router, {}, {}, {});

  scenes.openScene("drawing");
  DrawingWindow* empty = shownDrawingWindow();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->windowTitle(), "Schéma technique coté");
  EXPECT_EQ(empty->currentPage(), "empty");
  empty->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  MainWindow* window = openBin(scenes);
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  const QString title = QString::fromStdString(window->viewModel()->workspace()->title().string());
  ASSERT_FALSE(title.isEmpty());
  ASSERT_NE(title, "Schéma technique coté");
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.drawingBoard().title() == title; }, 10000));

  // "Ouvrir le schéma dans une fenêtre" with the bin open.
  QAction* open = window->commands().action(Command::openDrawingWindow);
  ASSERT_TRUE(open->isEnabled());
  open->trigger();
  DrawingWindow* drawing = shownDrawingWindow();
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->windowTitle(), title);
  EXPECT_EQ(drawing->currentPage(), "pdf");
}

TEST_F(DrawingFollowsThePartTests, TheInsetWritesLengthsInTheUnitChosenInTheSettings) {
  if (!testing::hasPdfTools()) GTEST_SKIP() << "poppler-utils and qpdf are not installed";
  ZeltoApp app(folder_.filePath("projects.sqlite"));
  app.defaults().setString(displayUnitDefaultsKey, "millimeters");
  CommandRouter router;
  SceneManager scenes(app, router, {}, {}, {});
  MainWindow* window = openBin(scenes);
  ASSERT_NE(window, nullptr);
  const std::string millimetres = testing::inspectPdf(inset(*window).pdf()->toStdString()).text;
  EXPECT_THAT(millimetres, HasSubstr(" mm"));

  // "Pouces" in Réglages > Général.
  QWidget* settings = scenes.openSettings();
  ASSERT_NE(settings, nullptr);
  QRadioButton* inches = nullptr;
  for (QRadioButton* option : settings->findChildren<QRadioButton*>()) {
    if (option->text() == "Pouces") inches = option;
  }
  ASSERT_NE(inches, nullptr);
  const int renders = inset(*window).renderCount();
  QTest::mouseClick(inches, Qt::LeftButton, {}, QPoint(6, inches->height() / 2));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return inset(*window).renderCount() > renders && inset(*window).pdf() && !inset(*window).isBusy(); },
      30000));

  // The same values as the drawing the export sheet writes for a user who reads inches.
  const std::optional<ExportSource> source = window->viewModel()->workspace()->exportSource(DisplayUnit::inches);
  ASSERT_TRUE(source);
  const std::vector<std::uint8_t> bytes =
      source->data({ExportFormat::drawing, ExportOrientation::suggested, LengthUnit::millimeters, true});
  const std::string exported = testing::inspectPdf(std::string(bytes.begin(), bytes.end())).text;
  const std::string shown = testing::inspectPdf(inset(*window).pdf()->toStdString()).text;
  int lengths = 0;
  for (const DrawingParameter& parameter : source->parameters) {
    SCOPED_TRACE(parameter.label);
    EXPECT_THAT(exported, HasSubstr(parameter.value));
    EXPECT_THAT(shown, HasSubstr(parameter.value));
    if (parameter.value.ends_with(" in")) {
      ++lengths;
      EXPECT_THAT(millimetres, Not(HasSubstr(parameter.value)));
    }
  }
  EXPECT_GT(lengths, 0);
  // Back in the main window, the drawing window shows what the inset drew.
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return app.drawingBoard().pdf() == inset(*window).pdf(); }, 10000));
}

}  // namespace zelto::drawingFollowsThePartTests
