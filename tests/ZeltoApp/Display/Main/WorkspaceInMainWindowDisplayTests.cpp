// The workspace of a real main window as a user meets it: its calibration sheet opened from the
// inspector's printing tab, its status bar, and what a screen reader finds there and on the start
// screen.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantModel.hpp"
#include "ZeltoApp/Profiles/PrintProfileForm.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Settings/EmptyStateView.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/AccessibleNames.hpp"
#include "ZeltoApp/Support/CalibrationMeasurements.hpp"
#include "ZeltoApp/Support/OversizedSheet.hpp"
#include "ZeltoApp/Support/StartedMainWindow.hpp"
#include "ZeltoApp/Workspace/InspectorView.hpp"
#include "ZeltoApp/Workspace/PrintingPanel.hpp"
#include "ZeltoApp/Workspace/WorkspaceStatusBar.hpp"
#include "ZeltoApp/Workspace/WorkspaceView.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto::workspaceInMainWindowDisplayTests {

QString screenshot(const QString& name) {
  const QString folder = QStringLiteral(ZELTO_CALIBRATION_SCREENSHOTS);
  QDir().mkpath(folder);
  return folder + "/" + name;
}

// Every element a screen reader finds under `root`, walking the tree as it does.
void collectAccessible(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found) {
  if (!root) return;
  found.push_back(root);
  for (int index = 0; index < root->childCount(); ++index) collectAccessible(root->child(index), found);
}

std::vector<QAccessibleInterface*> accessibleElements(QWidget& root) {
  std::vector<QAccessibleInterface*> found;
  collectAccessible(QAccessible::queryAccessibleInterface(&root), found);
  return found;
}

// A main window of the application, shown and started, in its own project store.
class WorkspaceInMainWindowDisplayTests : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(startedMainWindow::showUntilStarted(window, QSize(1440, 900))); }

  // Opens a box with `values` and waits for its first model; the workspace's view, or null.
  WorkspaceView* openBox(std::optional<ParameterValues> values = std::nullopt) {
    window.viewModel()->openTemplate(*TemplateRegistry::descriptor(TemplateID("shape.box")), std::move(values));
    const bool generated = QTest::qWaitFor(
        [&] {
          const auto& workspace = window.viewModel()->workspace();
          return window.mainView()->workspaceView() && workspace && workspace->model() && !workspace->isGenerating();
        },
        120000);
    return generated ? window.mainView()->workspaceView() : nullptr;
  }

  QTemporaryDir folder;
  ZeltoApp app{folder.filePath("projects.sqlite")};
  CommandRouter router{false};
  MainWindow window{app, router, {}, WindowStorage(), std::nullopt, startedMainWindow::stubOptions()};
};

// The step's symbols as the sheet drew them: none may be the generic glyph of an unknown name.
void expectNoGenericSymbol(QDialog& sheet, int stepNumber) {
  SCOPED_TRACE(stepNumber);
  const qreal ratio = sheet.devicePixelRatioF();
  const QImage genericTitle =
      SymbolIcon::pixmap(SymbolName::fromData("no.such.symbol"), SystemColor::accent(), 20, ratio).toImage();
  const QImage genericTip =
      SymbolIcon::pixmap(SymbolName::fromData("no.such.symbol"), SystemColor::secondaryLabel(), 16, ratio).toImage();
  const QWidget* content = sheet.findChild<QScrollArea*>()->widget();
  const QLabel* title = content->findChild<QLabel*>("stepSymbol");
  ASSERT_NE(title, nullptr);
  EXPECT_NE(title->pixmap().toImage(), genericTitle);
  for (const QLabel* tip : content->findChildren<QLabel*>("tipSymbol")) {
    EXPECT_NE(tip->pixmap().toImage(), genericTip);
  }
}

// The sheet, and the whole screen with the window behind it.
void keepScreenshots(QDialog& sheet, const QString& name) {
  QTest::qWait(50);
  EXPECT_TRUE(sheet.grab().save(screenshot(name + ".png")));
  EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(screenshot(name + "OverTheWindow.png")));
}

TEST_F(WorkspaceInMainWindowDisplayTests, CalibrerInThePrintingTabOpensTheSheetOfTheActiveProfile) {
  WorkspaceView* workspace = openBox();
  ASSERT_NE(workspace, nullptr);
  InspectorView* inspector = workspace->inspector();
  ASSERT_TRUE(inspector->isVisible());
  QToolButton* printingTab = inspector->tabButton(InspectorView::Tab::printing);
  EXPECT_EQ(printingTab->text(), "Impression");
  QTest::mouseClick(printingTab, Qt::LeftButton);
  PrintingPanel* panel = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (panel = qobject_cast<PrintingPanel*>(inspector->panel())) != nullptr; }));
  QPushButton* calibrate = panel->form()->calibrateButton();
  EXPECT_EQ(calibrate->text(), "Calibrer…");
  inspector->panelArea()->ensureWidgetVisible(calibrate);
  QTest::qWait(50);
  ASSERT_TRUE(calibrate->isVisible());
  QTest::mouseClick(calibrate, Qt::LeftButton);

  QPointer<QDialog> sheet;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    sheet = window.findChild<QDialog*>("zelto.calibrate");
    return sheet && sheet->isVisible();
  }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.data()));
  const QString title = QStringLiteral("Calibrer « %1 »").arg(app.profileStore().active().name);
  EXPECT_EQ(sheet->windowTitle(), title);
  EXPECT_EQ(sheet->findChild<QLabel*>("calibrationTitle")->text(), title);
  EXPECT_TRUE(panel->isCalibrating());
  expectNoGenericSymbol(*sheet, 1);
  keepScreenshots(*sheet, "CalibrationFromTheWorkspace");

  // A screen reader hears the step once, from the bar, and the drawing as one named picture.
  const QStringList names = accessibleNames(QAccessible::queryAccessibleInterface(sheet.data()));
  EXPECT_EQ(names.count("Étape 1 sur 5"), 1) << names.join(" | ").toStdString();
  EXPECT_EQ(
      QAccessible::queryAccessibleInterface(sheet->findChild<QProgressBar*>("stepProgress"))->text(QAccessible::Name),
      "Étape 1 sur 5");
  bool namedPicture = false;
  for (QAccessibleInterface* element : accessibleElements(*sheet)) {
    namedPicture = namedPicture || (element->role() == QAccessible::Graphic &&
                                    element->text(QAccessible::Name).startsWith("Schéma : le trou prévu"));
  }
  EXPECT_TRUE(namedPicture);

  // Through the steps to the last, whose symbols are drawn too.
  auto* next = sheet->findChild<QPushButton*>("primaryButton");
  QTest::mouseClick(next, Qt::LeftButton);
  expectNoGenericSymbol(*sheet, 2);
  keepScreenshots(*sheet, "CalibrationFromTheWorkspaceStep2");
  QTest::mouseClick(next, Qt::LeftButton);
  ASSERT_TRUE(testing::typeThreeMeasurements(*sheet));
  ASSERT_TRUE(next->isEnabled());
  QTest::mouseClick(next, Qt::LeftButton);
  QTest::mouseClick(next, Qt::LeftButton);
  ASSERT_EQ(next->text(), "Appliquer au profil");
  expectNoGenericSymbol(*sheet, 5);
  keepScreenshots(*sheet, "CalibrationFromTheWorkspaceStep5");

  // Closing the sheet gives the panel back, ready to open it again.
  QTest::mouseClick(sheet->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
  EXPECT_FALSE(panel->isCalibrating());
}

TEST_F(WorkspaceInMainWindowDisplayTests, TheStatusBarEndsWithTheSummaryAndReadsEachFindingsLevel) {
  // A plain box: its two badges and its summary share one row, the summary at the strip's trailing
  // edge after a flexible space of at least 12.
  WorkspaceView* workspace = openBox();
  ASSERT_NE(workspace, nullptr);
  WorkspaceStatusBar* bar = workspace->statusBar();
  QTest::qWait(50);
  const std::vector<StatusBadge*> plainBadges = bar->badges();
  ASSERT_EQ(plainBadges.size(), 2u);
  const QLabel* summary = bar->summaryLabel();
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(summary->isVisible());
  const QRect shown(summary->mapTo(bar, QPoint(0, 0)), summary->size());
  const QRect lastBadge(plainBadges.back()->mapTo(bar, QPoint(0, 0)), plainBadges.back()->size());
  EXPECT_EQ(shown.center().y(), lastBadge.center().y());
  EXPECT_EQ(shown.right() + 1 + 12, bar->width());
  EXPECT_GT(shown.left() - lastBadge.right() - 1, 16 + 12 + 16);
  EXPECT_TRUE(bar->grab().save(screenshot("StatusBarInTheWindow.png")));

  // A sheet far wider than the bed: a badge for each of its first findings.
  workspace = openBox(testing::oversizedSheet());
  ASSERT_NE(workspace, nullptr);
  bar = workspace->statusBar();
  QTest::qWait(50);
  const std::vector<FindingBadge*> badges = bar->findingBadges();
  ASSERT_FALSE(badges.empty());

  // The button a screen reader lands on reads the finding, its level and its remedy.
  for (FindingBadge* badge : badges) {
    const PrintFinding& finding = badge->finding();
    SCOPED_TRACE(finding.title.string());
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(badge);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QString::fromStdString(finding.title.string()));
    EXPECT_EQ(button->text(QAccessible::Value), QString::fromStdString(accessibilityName(statusLevel(finding.level))));
    EXPECT_EQ(button->text(QAccessible::Description), QString::fromStdString(finding.solution.string()));
    EXPECT_EQ(button->childCount(), 0);
    ASSERT_NE(button->actionInterface(), nullptr);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(badge->showsSolution());
    badge->solutionCard()->close();
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(badges.front())->text(QAccessible::Value), "Bloquant");
}

TEST_F(WorkspaceInMainWindowDisplayTests, AScreenReaderMeetsTheStartScreenWithoutItsIllustration) {
  EmptyStateView* start = window.mainView()->emptyState();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->isVisible());
  const QLabel* illustration = start->findChild<QLabel*>("zelto.illustration");
  ASSERT_NE(illustration, nullptr);
  EXPECT_TRUE(illustration->isVisible());
  bool titleFound = false;
  for (QAccessibleInterface* element : accessibleElements(window)) {
    EXPECT_NE(element->object(), illustration);
    titleFound = titleFound || element->text(QAccessible::Name) == "Décrivez l’objet dont vous avez besoin";
  }
  EXPECT_TRUE(titleFound);
}

}  // namespace zelto::workspaceInMainWindowDisplayTests
