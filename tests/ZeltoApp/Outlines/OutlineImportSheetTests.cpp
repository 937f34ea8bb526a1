#include "ZeltoApp/Outlines/OutlineImportSheet.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ZeltoApp/Outlines/ImportValueRow.hpp"
#include "ZeltoApp/Outlines/SegmentedPicker.hpp"
#include "ZeltoApp/Support/AccessibleNames.hpp"
#include "ZeltoApp/Support/OutlineFixtures.hpp"
#include "ZeltoApp/Support/WrittenNames.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto::outlineImportSheetTests {

using outlineFixtures::fixture;
using Operation = OutlineRecipe::Operation;

constexpr int importMilliseconds = 20000;

std::shared_ptr<OutlineImportViewModel> model(const char* name) {
  return std::make_shared<OutlineImportViewModel>("plaque", fixture(name), ProfileFormat::dxf);
}

ImportedProfile plateWithHole(std::vector<std::string> ignored) {
  ImportedProfile imported;
  imported.profile = Profile2D(std::vector<Profile2D::Contour>{
      {{Millimeters(0), Millimeters(0)},
       {Millimeters(120), Millimeters(0)},
       {Millimeters(120), Millimeters(80.54)},
       {Millimeters(0), Millimeters(80.54)}},
      {{Millimeters(50), Millimeters(30)},
       {Millimeters(50), Millimeters(50)},
       {Millimeters(70), Millimeters(50)},
       {Millimeters(70), Millimeters(30)}},
  });
  imported.format = ProfileFormat::dxf;
  imported.ignored = std::move(ignored);
  return imported;
}

TEST(OutlineImportSheetTests, TheSummarySaysWhatWasReadInTheLocale) {
  const ImportedProfile plate = plateWithHole({});
  EXPECT_EQ(OutlineImportSheet::summaryText(plate, QLocale(QLocale::French, QLocale::France)),
            QString::fromUtf8("Contours : 2 · 120 mm × 80,5 mm · DXF"));
  EXPECT_EQ(OutlineImportSheet::summaryText(plate, QLocale(QLocale::English, QLocale::UnitedStates)),
            QString::fromUtf8("Contours : 2 · 120 mm × 80.5 mm · DXF"));
  ImportedProfile empty;
  EXPECT_EQ(OutlineImportSheet::summaryText(empty, QLocale(QLocale::French, QLocale::France)),
            QString::fromUtf8("Contours : 0 · 0 mm × 0 mm · SVG"));
}

TEST(OutlineImportSheetTests, TheHeaderNamesTheFileAndTheIgnoredElementsInTheirOrder) {
  OutlineImportSheet sheet(std::make_shared<OutlineImportViewModel>("plaque", plateWithHole({"a", "b"})),
                           [](const Recipe&) {});
  EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("Importer « plaque »"));
  EXPECT_EQ(sheet.summary().text(), QString::fromUtf8("Contours : 2 · 120 mm × 80,5 mm · DXF"));
  EXPECT_FALSE(sheet.ignoredLine().isHidden());
  EXPECT_EQ(sheet.ignoredLine().text(), QString::fromUtf8("Éléments ignorés, sans contour utile : a, b"));

  const QString ignoredLine = QString::fromUtf8("Éléments ignorés, sans contour utile : a, b");
  EXPECT_TRUE(accessibleNames(QAccessible::queryAccessibleInterface(&sheet)).contains(ignoredLine));

  // Nothing ignored: no line, not even for a screen reader.
  OutlineImportSheet plain(std::make_shared<OutlineImportViewModel>("plaque", plateWithHole({})), [](const Recipe&) {});
  EXPECT_TRUE(plain.ignoredLine().isHidden());
  for (const QString& name : accessibleNames(QAccessible::queryAccessibleInterface(&plain))) {
    EXPECT_FALSE(name.contains(QString::fromUtf8("Éléments ignorés"))) << name.toStdString();
  }
}

// The file's name and the names of the elements it holds are shown as they are written.
TEST(OutlineImportSheetTests, TheFileAndItsElementsAreNamedAsWritten) {
  for (const QString& name : writtenNames::names()) {
    SCOPED_TRACE(name.toStdString());
    OutlineImportSheet sheet(
        std::make_shared<OutlineImportViewModel>(name, plateWithHole({name.toStdString(), "b"})),
        [](const Recipe&) {});
    auto* headline = sheet.findChild<QLabel*>("headline");
    ASSERT_NE(headline, nullptr);
    EXPECT_EQ(writtenNames::shownText(*headline), QStringLiteral("Importer « ") + name + QStringLiteral(" »"));
    EXPECT_EQ(writtenNames::shownText(sheet.ignoredLine()),
              QStringLiteral("Éléments ignorés, sans contour utile : ") + name + QStringLiteral(", b"));
  }
}

TEST(OutlineImportSheetTests, TheUnitIsAskedOnlyOfAFileThatStatesNone) {
  OutlineImportSheet stated(model("plate-mm.dxf"), [](const Recipe&) {});
  EXPECT_FALSE(stated.showsRow(&stated.unitPicker()));

  OutlineImportSheet unstated(model("plate-with-hole-no-unit.dxf"), [](const Recipe&) {});
  EXPECT_TRUE(unstated.showsRow(&unstated.unitPicker()));
  EXPECT_EQ(unstated.unitPicker().toolTip(), QString::fromUtf8("Le fichier n’indique pas son unité."));
  QStringList labels;
  for (QToolButton* segment : unstated.unitPicker().segments()) labels << segment->text();
  EXPECT_EQ(labels, QStringList({QString::fromUtf8("Millimètres"), QString::fromUtf8("Centimètres"), "Pouces"}));
  EXPECT_TRUE(unstated.unitPicker().segment(static_cast<int>(DrawingUnit::millimeter))->isChecked());

  // In centimetres the plate would be 1.2 m wide: the last outline stays described, and refused.
  unstated.unitPicker().segment(static_cast<int>(DrawingUnit::centimeter))->click();
  EXPECT_EQ(unstated.model().unit(), DrawingUnit::centimeter);
  EXPECT_EQ(unstated.summary().text(), QString::fromUtf8("Contours : 2 · 120 mm × 80,5 mm · DXF"));
  EXPECT_FALSE(unstated.failureBadge().isHidden());
  EXPECT_EQ(unstated.failureBadge().text(), *unstated.model().failure());
  EXPECT_FALSE(unstated.importButton().isEnabled());
}

TEST(OutlineImportSheetTests, TheOperationChoosesItsMeasureRowAndPlacementNote) {
  OutlineImportSheet sheet(model("plate-mm.dxf"), [](const Recipe&) {});
  EXPECT_TRUE(sheet.showsRow(&sheet.heightRow()));
  EXPECT_FALSE(sheet.showsRow(&sheet.angleRow()));
  EXPECT_EQ(sheet.heightRow().unitText(), "mm");
  EXPECT_EQ(sheet.placementNote().text(),
            QString::fromUtf8("Le contour est extrudé selon la verticale, centré sur la pièce."));

  sheet.operationPicker().segment(static_cast<int>(Operation::revolve))->click();
  EXPECT_EQ(sheet.model().operation(), Operation::revolve);
  EXPECT_FALSE(sheet.showsRow(&sheet.heightRow()));
  EXPECT_TRUE(sheet.showsRow(&sheet.angleRow()));
  EXPECT_EQ(sheet.angleRow().unitText(), "°");
  EXPECT_EQ(sheet.placementNote().text(), QString::fromUtf8("Le contour tourne autour de l’axe vertical x = 0 du "
                                                            "fichier ; la pièce repose sur le plateau."));
  sheet.angleRow().enter("400");
  EXPECT_EQ(sheet.model().angle(), 360);
  EXPECT_EQ(sheet.model().height(), 5);
}

TEST(OutlineImportSheetTests, ImportingHandsABuildableRecipeAndNeverClosesTheSheet) {
  std::vector<Recipe> imported;
  OutlineImportSheet sheet(model("plate-mm.dxf"), [&](const Recipe& recipe) { imported.push_back(recipe); });
  sheet.show();
  QSignalSpy finished(&sheet, &QDialog::finished);
  QTest::keyClick(&sheet, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !imported.empty(); }, importMilliseconds));
  EXPECT_EQ(imported.size(), 1u);
  EXPECT_EQ(imported.front().title, "plaque");
  EXPECT_NO_THROW(RecipeInterpreter::verify(imported.front()));
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(sheet.importButton().isEnabled());
}

TEST(OutlineImportSheetTests, ARefusedImportShowsItsReasonAndDisablesImportingUntilAChange) {
  int imports = 0;
  OutlineImportSheet sheet(model("straddling-axis-mm.dxf"), [&](const Recipe&) { ++imports; });
  sheet.show();
  EXPECT_TRUE(sheet.failureBadge().isHidden());
  sheet.operationPicker().segment(static_cast<int>(Operation::revolve))->click();
  sheet.importButton().click();
  EXPECT_EQ(imports, 0);
  EXPECT_FALSE(sheet.failureBadge().isHidden());
  EXPECT_EQ(sheet.failureBadge().level(), StatusLevel::blocking);
  EXPECT_EQ(sheet.failureBadge().text(),
            QString::fromUtf8("Le contour passe de l’autre côté de l’axe de révolution (x = 0 dans le fichier)."));
  EXPECT_FALSE(sheet.importButton().isEnabled());
  QTest::keyClick(&sheet, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(imports, 0);
  EXPECT_TRUE(sheet.isVisible());

  sheet.operationPicker().segment(static_cast<int>(Operation::extrude))->click();
  EXPECT_TRUE(sheet.failureBadge().isHidden());
  EXPECT_TRUE(sheet.importButton().isEnabled());
}

TEST(OutlineImportSheetTests, EscapeClosesTheSheetWithoutTouchingTheModel) {
  const auto plate = model("plate-mm.dxf");
  int imports = 0;
  OutlineImportSheet sheet(plate, [&](const Recipe&) { ++imports; });
  sheet.show();
  QSignalSpy modelChanges(plate.get(), &OutlineImportViewModel::heightChanged);
  QSignalSpy rejected(&sheet, &QDialog::rejected);
  QTest::keyClick(&sheet, Qt::Key_Escape);
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(imports, 0);
  EXPECT_EQ(modelChanges.count(), 0);
  EXPECT_FALSE(plate->failure());
}

}  // namespace zelto::outlineImportSheetTests
