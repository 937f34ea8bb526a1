// The drawing window and the inset as a user meets them through the application's windows: the
// window named after the part, the lengths in the unit chosen in the settings.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Drawing/DrawingBoard.hpp"
#include "ZeltoApp/Drawing/DrawingPdfView.hpp"
#include "ZeltoApp/Drawing/DrawingWindow.hpp"
#include "ZeltoApp/Main/MainView.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/SceneManager.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/SheetPdf.hpp"
#include "ZeltoApp/Workspace/DrawingInset.hpp"
#include "ZeltoDesignSystem/BusyIndicator.hpp"
#include "ZeltoApp/Workspace/WorkspaceView.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoExport/Support/PdfTools.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::drawingFollowsThePartTests {

using ::testing::HasSubstr;
using ::testing::Not;

// Screenshots stay in the build tree's artefacts folder.
void keepScreenshot(QWidget& window, const char* name) {
  QDir().mkpath(ZELTO_ARTIFACTS_FOLDER);
  window.grab().save(QString(ZELTO_ARTIFACTS_FOLDER) + "/" + name);
}

DrawingWindow* shownDrawingWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<DrawingWindow*>(widget); window && window->isVisible()) return window;
  }
  return nullptr;
}

// The application's shared objects and its windows, as at start.
struct Application {
  explicit Application(const QString& projects) : app(projects), scenes(app, router, {}, {}, {}) {}
  ZeltoApp app;
  CommandRouter router;
  SceneManager scenes;
};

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

  // A main window with a Gridfinity bin (or another part) whose drawing the inset has made.
  MainWindow* openBin(SceneManager& scenes, const char* templateID = "gridfinity.bin") {
    MainWindow* window = scenes.openMain();
    if (!window || !window->viewModel()) return nullptr;
    window->viewModel()->browseTemplate(*TemplateRegistry::descriptor(TemplateID(templateID)));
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
  static WorkspaceViewModel& workspace(MainWindow& window) { return *window.viewModel()->workspace(); }
  static ::testing::AssertionResult bringForward(QWidget& window) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return ::testing::AssertionFailure() << "never came to the front";
    return ::testing::AssertionSuccess();
  }
  // Until the inset has drawn the part as it is now.
  static ::testing::AssertionResult drawn(MainWindow& window) {
    if (!QTest::qWaitFor([&] { return !inset(window).isBusy() && inset(window).pdf(); }, 120000)) {
      return ::testing::AssertionFailure() << "the drawing was never made";
    }
    return ::testing::AssertionSuccess();
  }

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

// The drawing window opened while the inset draws comes to the front; it shows the drawing once it
// is made, not the old one with its progress indicator for good, also for a change made while it
// stays in front.
TEST_F(DrawingFollowsThePartTests, TheDrawingWindowInFrontReceivesTheDrawingsMadeMeanwhile) {
  Application application(folder_.filePath("projects.sqlite"));
  MainWindow* window = openBin(application.scenes);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(bringForward(*window));
  DrawingBoard& board = application.app.drawingBoard();
  ASSERT_TRUE(QTest::qWaitFor([&] { return board.pdf() == inset(*window).pdf() && !board.isBusy(); }, 10000));

  workspace(*window).setValue(ParameterValue::integer(4), "unitsZ");
  ASSERT_TRUE(QTest::qWaitFor([&] { return board.isBusy(); }, 10000));
  window->commands().action(Command::openDrawingWindow)->trigger();
  DrawingWindow* drawing = shownDrawingWindow();
  ASSERT_NE(drawing, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(drawing));
  keepScreenshot(*drawing, "DrawingWindowOpenedDuringARender.png");
  ASSERT_TRUE(drawn(*window));
  EXPECT_EQ(board.pdf(), inset(*window).pdf());
  EXPECT_FALSE(board.isBusy());

  // The 3D mouse or the tool server may change the part while the drawing window stays in front.
  workspace(*window).setValue(ParameterValue::integer(5), "unitsZ");
  ASSERT_TRUE(inset(*window).isBusy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return board.isBusy(); }, 10000));
  ASSERT_TRUE(drawn(*window));
  EXPECT_EQ(QApplication::activeWindow(), drawing);
  EXPECT_EQ(board.pdf(), inset(*window).pdf());
  EXPECT_FALSE(board.isBusy());
  EXPECT_EQ(drawing->currentPage(), "pdf");
  EXPECT_TRUE(drawing->busyIndicator()->isHidden());
}

// With two main windows, the board shows the part of the one the user worked in last: while the
// drawing window is in front, that window's drawings reach it and the other's do not, until the
// user goes back to the other.
TEST_F(DrawingFollowsThePartTests, TheMainWindowWorkedInLastKeepsTheBoard) {
  Application application(folder_.filePath("projects.sqlite"));
  MainWindow* bin = openBin(application.scenes);
  ASSERT_NE(bin, nullptr);
  MainWindow* box = openBin(application.scenes, "shape.box");
  ASSERT_NE(box, nullptr);
  DrawingBoard& board = application.app.drawingBoard();
  ASSERT_TRUE(bringForward(*bin));
  ASSERT_TRUE(QTest::qWaitFor([&] { return board.pdf() == inset(*bin).pdf(); }, 10000));
  ASSERT_TRUE(bringForward(*box));
  ASSERT_TRUE(QTest::qWaitFor([&] { return board.pdf() == inset(*box).pdf(); }, 10000));

  application.scenes.openScene("drawing");
  DrawingWindow* drawing = shownDrawingWindow();
  ASSERT_NE(drawing, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(drawing));
  workspace(*bin).setValue(ParameterValue::integer(4), "unitsZ");
  workspace(*box).setValue(ParameterValue::length(Millimeters(55)), "width");
  ASSERT_TRUE(drawn(*bin));
  ASSERT_TRUE(drawn(*box));
  EXPECT_EQ(board.pdf(), inset(*box).pdf());
  EXPECT_NE(board.pdf(), inset(*bin).pdf());
  EXPECT_FALSE(board.isBusy());

  // Back in the bin's window, the board shows the bin again, without drawing it anew.
  const int renders = inset(*bin).renderCount();
  ASSERT_TRUE(bringForward(*bin));
  EXPECT_TRUE(QTest::qWaitFor([&] { return board.pdf() == inset(*bin).pdf(); }, 10000));
  EXPECT_EQ(inset(*bin).renderCount(), renders);
}

// Opened while a drawing is being made, the drawing window shows its progress indicator in the
// top-trailing corner of the PDF's drawing, 8 points in, and keeps it there as the window is
// resized.
TEST_F(DrawingFollowsThePartTests, TheProgressIndicatorKeepsToThePdfsCorner) {
  Application application(folder_.filePath("projects.sqlite"));
  application.app.drawingBoard().setPdf(testing::sheetPdf(1));
  application.app.drawingBoard().setBusy(true);
  application.scenes.openScene("drawing");
  DrawingWindow* drawing = shownDrawingWindow();
  ASSERT_NE(drawing, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(drawing));
  // The corner of the drawing shown, left of a scroll bar when there is one.
  const auto corner = [&] {
    const QRect drawn = drawing->pdfView()->viewport()->geometry();
    const QSize size = drawing->busyIndicator()->size();
    return QRect(QPoint(drawn.right() - 8 - size.width() + 1, drawn.top() + 8), size);
  };
  EXPECT_TRUE(drawing->busyIndicator()->isVisible());
  EXPECT_EQ(drawing->busyIndicator()->geometry(), corner());
  keepScreenshot(*drawing, "DrawingWindowBusyOnOpen.png");

  for (const QSize size : {QSize(1300, 900), QSize(520, 420)}) {
    const int before = drawing->pdfView()->width();
    drawing->resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawing->pdfView()->width() != before; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(drawing->busyIndicator()->geometry(), corner()) << size.width() << " × " << size.height();
    EXPECT_TRUE(drawing->busyIndicator()->isVisible());
  }
  keepScreenshot(*drawing, "DrawingWindowBusyAfterResize.png");
}

}  // namespace zelto::drawingFollowsThePartTests
