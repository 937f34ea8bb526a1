#include "ZeltoApp/Outlines/OutlineImportSheet.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ZeltoApp/Outlines/SegmentedPicker.hpp"
#include "ZeltoApp/Support/OutlineFixtures.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

// The vector outline sheet as a user meets it: real mouse events in an X server, and screenshots kept
// beside the other artefacts of the build.
namespace zelto::outlineImportSheetDisplayTests {

using outlineFixtures::fixture;

constexpr int waitMilliseconds = 20000;

QString artefact(const QString& name) {
  QDir().mkpath(ZELTO_ARTIFACTS);
  return QString(ZELTO_ARTIFACTS) + "/" + name;
}

TEST(OutlineImportSheetDisplayTests, ChoosingInchesReadsADrawingWithoutUnitAgain) {
  OutlineImportSheet sheet(
      std::make_shared<OutlineImportViewModel>("carré", fixture("square-no-unit.dxf"), ProfileFormat::dxf),
      [](const Recipe&) {});
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  EXPECT_EQ(sheet.summary().text(), QString::fromUtf8("Contours : 1 · 10 mm × 10 mm · DXF"));
  QToolButton* inches = sheet.unitPicker().segment(static_cast<int>(DrawingUnit::inch));
  ASSERT_NE(inches, nullptr);
  EXPECT_EQ(inches->text(), "Pouces");
  QTest::mouseClick(inches, Qt::LeftButton);
  EXPECT_EQ(sheet.summary().text(), QString::fromUtf8("Contours : 1 · 254 mm × 254 mm · DXF"));
  EXPECT_TRUE(inches->isChecked());
  QTest::qWait(50);
  ASSERT_TRUE(sheet.grab().save(artefact("OutlineImportSheetInches.png")));
}

TEST(OutlineImportSheetDisplayTests, AnSvgDrawingIsSummedUpAndImported) {
  std::vector<Recipe> imported;
  OutlineImportSheet sheet(
      std::make_shared<OutlineImportViewModel>("équerre", fixture("bracket.svg"), ProfileFormat::svg),
      [&](const Recipe& recipe) { imported.push_back(recipe); });
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  EXPECT_EQ(sheet.summary().text(), QString::fromUtf8("Contours : 4 · 80 mm × 50 mm · SVG"));
  QTest::qWait(50);
  ASSERT_TRUE(sheet.grab().save(artefact("OutlineImportSheet.png")));
  QTest::mouseClick(sheet.operationPicker().segment(static_cast<int>(OutlineRecipe::Operation::extrude)),
                    Qt::LeftButton);
  QTest::mouseClick(&sheet.importButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !imported.empty(); }, waitMilliseconds));
  // The bracket's L of 80 × 20 and 30 × 30 mm less three holes of radius 4, 5 mm thick.
  const Solid bracket = RecipeInterpreter::build(imported.front());
  const double expected = (80 * 20 + 30 * 30 - 3 * std::numbers::pi * 16) * 5;
  EXPECT_NEAR(bracket.volume().value, expected, expected * 0.01);
  EXPECT_EQ(bracket.genus(), 3);
}

TEST(OutlineImportSheetDisplayTests, ARefusedRevolutionShowsItsReasonAboveTheButtons) {
  OutlineImportSheet sheet(
      std::make_shared<OutlineImportViewModel>("bride", fixture("straddling-axis-mm.dxf"), ProfileFormat::dxf),
      [](const Recipe&) {});
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  QTest::mouseClick(sheet.operationPicker().segment(static_cast<int>(OutlineRecipe::Operation::revolve)),
                    Qt::LeftButton);
  QTest::mouseClick(&sheet.importButton(), Qt::LeftButton);
  EXPECT_TRUE(sheet.failureBadge().isVisible());
  EXPECT_FALSE(sheet.importButton().isEnabled());
  QTest::qWait(50);
  ASSERT_TRUE(sheet.grab().save(artefact("OutlineImportSheetRefused.png")));
  EXPECT_GT(sheet.failureBadge().mapTo(&sheet, QPoint(0, 0)).y(),
            sheet.placementNote().mapTo(&sheet, QPoint(0, 0)).y());
  EXPECT_LT(sheet.failureBadge().mapTo(&sheet, QPoint(0, 0)).y(), sheet.importButton().mapTo(&sheet, QPoint(0, 0)).y());
}

}  // namespace zelto::outlineImportSheetDisplayTests
