#include "ZeltoApp/Export/ExportSheet.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThreadPool>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Support/ExportSources.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"
#include "ZeltoApp/Support/WrittenNames.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto::exportSheetTests {

using testing::RecordingDesktopApplications;

class ExportSheetTests : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_.defaults["model/3mf"] = RecordingDesktopApplications::named("PrusaSlicer");
    desktop_.defaults["model/stl"] = RecordingDesktopApplications::named("PrusaSlicer");
    desktop_.installed[std::string(druvelDesktopId)] = RecordingDesktopApplications::named("Druvel");
  }

  // A shown sheet, deleted at the end of the test unless it closed itself.
  QPointer<ExportSheet> show(const ExportSource& source, const QString& summary = "20 × 30 × 10 mm") {
    auto* sheet = new ExportSheet(source, summary, defaults_, desktop_);
    sheet->show();
    sheets_.push_back(sheet);
    return sheet;
  }
  void TearDown() override {
    for (const QPointer<ExportSheet>& sheet : sheets_) {
      delete sheet.data();
    }
    QThreadPool::globalInstance()->waitForDone();
  }

  // Presses a box or a radio button on its indicator, where a click always lands on the button.
  static void press(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  }

  template <class Widget>
  static Widget* child(QWidget& parent, const char* name) {
    auto* widget = parent.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  MemoryUserDefaults defaults_;
  RecordingDesktopApplications desktop_;
  std::vector<QPointer<ExportSheet>> sheets_;
};

TEST_F(ExportSheetTests, TheSheetAsTheUserMeetsIt) {
  QPointer<ExportSheet> sheet = show(testing::boxSource("Bac"), "20 × 30 × 10 mm · 6,0 cm³");
  EXPECT_EQ(sheet->width(), static_cast<int>(ZeltoLayout::exportSheetWidth));
  EXPECT_EQ(child<QLabel>(*sheet, "exportTitle")->text(), "Exporter « Bac »");
  EXPECT_EQ(child<QLabel>(*sheet, "exportSummary")->text(), "20 × 30 × 10 mm · 6,0 cm³");
  auto* badge = child<StatusBadge>(*sheet, "printabilityBadge");
  EXPECT_EQ(badge->level(), StatusLevel::ok);
  EXPECT_EQ(badge->text(), "Aucun problème d’impression détecté.");
  EXPECT_EQ(child<QLabel>(*sheet, "fixedOrientation")->text(), "Telle qu’affichée (conseillée)");
  EXPECT_TRUE(child<QRadioButton>(*sheet, "format.threeMF")->isChecked());
  EXPECT_EQ(child<QRadioButton>(*sheet, "format.threeMF")->text(), "3MF (recommandé)");
  EXPECT_TRUE(child<QPushButton>(*sheet, "unit.millimeters")->isChecked());
  auto* slicer = child<QCheckBox>(*sheet, "opensSlicer");
  EXPECT_TRUE(slicer->isVisible());
  EXPECT_EQ(slicer->text(), "Ouvrir dans le trancheur par défaut (PrusaSlicer)");
  auto* druvel = child<QCheckBox>(*sheet, "addsToDruvel");
  EXPECT_TRUE(druvel->isVisible());
  EXPECT_EQ(druvel->toolTip(),
            "Druvel catalogue le fichier là où vous l’enregistrez ; gardez-le dans un dossier durable.");
  EXPECT_FALSE(child<StatusBadge>(*sheet, "exportFailure")->isVisible());
  EXPECT_EQ(sheet->exportButton().text(), "Exporter…");
  EXPECT_TRUE(sheet->exportButton().isDefault());

  // The drawing: no unit, no design, no hand-off but its own.
  press(child<QRadioButton>(*sheet, "format.drawing"));
  EXPECT_EQ(sheet->model().format(), ExportFormat::drawing);
  EXPECT_FALSE(child<QPushButton>(*sheet, "unit.inches")->isEnabled());
  auto* design = child<QCheckBox>(*sheet, "includesDesign");
  EXPECT_TRUE(design->isVisible());
  EXPECT_FALSE(design->isEnabled());
  EXPECT_FALSE(slicer->isVisible());
  EXPECT_FALSE(druvel->isVisible());

  press(child<QRadioButton>(*sheet, "format.stl"));
  QTest::mouseClick(child<QPushButton>(*sheet, "unit.inches"), Qt::LeftButton);
  press(druvel);
  EXPECT_EQ(sheet->model().unit(), LengthUnit::inches);
  EXPECT_TRUE(sheet->model().addsToDruvel());
  EXPECT_EQ(defaults_.string("export.format"), "stl");
}

// The slicer's name, as the desktop gives it, is read on the box as written: no "&" taken for
// the mark of a shortcut key.
TEST_F(ExportSheetTests, TheSlicersNameReadsAsWritten) {
  for (const QString& name : writtenNames::names()) {
    SCOPED_TRACE(name.toStdString());
    desktop_.defaults["model/3mf"] = RecordingDesktopApplications::named(name.toStdString());
    QPointer<ExportSheet> sheet = show(testing::boxSource("Bac"));
    auto* slicer = child<QCheckBox>(*sheet, "opensSlicer");
    ASSERT_NE(slicer, nullptr);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(slicer);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(QAccessible::Name), "Ouvrir dans le trancheur par défaut (" + name + ")");
  }
}

TEST_F(ExportSheetTests, TheFirstFindingAndTheCountOfTheOthers) {
  PrintReport report = testing::suggesting(90, 0);
  const PrintFinding overhang{
      PrintFinding::Kind::overhang, PrintFinding::Level::warning, "Surplomb de 60°", "Ajoutez des supports.", {}};
  report.findings = {overhang};
  QPointer<ExportSheet> one = show(testing::boxSource("Bac", report));
  EXPECT_EQ(one->findChild<StatusBadge*>("printabilityBadge"), nullptr);
  auto* title = child<QLabel>(*one, "findingTitle");
  EXPECT_EQ(title->text(), "Surplomb de 60°");
  EXPECT_TRUE(title->font().bold());
  EXPECT_EQ(child<QLabel>(*one, "findingSolution")->text(), "Ajoutez des supports.");
  EXPECT_FALSE(child<QLabel>(*one, "findingSymbol")->pixmap().isNull());
  EXPECT_EQ(one->findChild<QLabel*>("moreFindings"), nullptr);
  // Another face is suggested: the user chooses.
  EXPECT_EQ(one->findChild<QLabel*>("fixedOrientation"), nullptr);
  EXPECT_TRUE(child<QRadioButton>(*one, "orientation.suggested")->isChecked());
  press(child<QRadioButton>(*one, "orientation.asDisplayed"));
  EXPECT_EQ(one->model().orientation(), ExportOrientation::asDisplayed);

  report.findings = {overhang, overhang, overhang};
  QPointer<ExportSheet> three = show(testing::boxSource("Bac", report));
  EXPECT_EQ(child<QLabel>(*three, "moreFindings")->text(), "Et 2 autres constats dans la barre d’état.");
}

TEST_F(ExportSheetTests, ExportingIsRefusedWhileBuildingAndFailuresShow) {
  ExportSource open = testing::boxSource("Ouvert", testing::suggesting(90, 0));
  open.mesh.triangles.pop_back();
  QPointer<ExportSheet> sheet = show(open);
  QTest::mouseClick(&sheet->exportButton(), Qt::LeftButton);
  EXPECT_FALSE(sheet->exportButton().isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->exportButton().isEnabled(); }, 60000));
  auto* failure = child<StatusBadge>(*sheet, "exportFailure");
  EXPECT_TRUE(failure->isVisible());
  EXPECT_EQ(failure->level(), StatusLevel::blocking);
  EXPECT_THAT(failure->text().toStdString(), ::testing::StartsWith("Export impossible : "));
  EXPECT_TRUE(sheet->isVisible());
}

TEST_F(ExportSheetTests, ABuildThatEndsAfterCancelGoesNowhere) {
  QPointer<ExportSheet> sheet = show(testing::boxSource("Bac", testing::suggesting(90, 90)));
  QTest::mouseClick(&sheet->exportButton(), Qt::LeftButton);
  ASSERT_TRUE(sheet->model().isBuilding());
  QTest::mouseClick(&sheet->cancelButton(), Qt::LeftButton);
  QThreadPool::globalInstance()->waitForDone();
  QTest::qWait(50);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(sheet.isNull());
  for (QWidget* window : QApplication::topLevelWidgets()) {
    EXPECT_EQ(qobject_cast<QFileDialog*>(window), nullptr);
  }
  EXPECT_TRUE(desktop_.calls.empty());
}

TEST_F(ExportSheetTests, EscapeCloses) {
  QPointer<ExportSheet> sheet = show(testing::boxSource("Bac"));
  QTest::keyClick(sheet.data(), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(sheet.isNull());
}

}  // namespace zelto::exportSheetTests
