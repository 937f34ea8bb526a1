#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "ZeltoApp/Drawing/DrawingPaper.hpp"
#include "ZeltoDesignSystem/BusyIndicator.hpp"

namespace zelto::drawingPaperTests {

TEST(DrawingPaperTests, TheSheetIsAlwaysA4Landscape) {
  DrawingPaper paper;
  for (int width : {200, 340, 1000}) {
    EXPECT_NEAR(paper.heightForWidth(width), width * 210.0 / 297.0, 1) << width;
  }
  paper.resize(600, 600);
  const QRect sheet = paper.sheetRect();
  EXPECT_EQ(sheet.width(), 600);
  EXPECT_NEAR(sheet.height(), 600 * 210.0 / 297.0, 1);
  paper.resize(1000, 300);
  EXPECT_NEAR(paper.sheetRect().width(), 300 * 297.0 / 210.0, 1);
}

TEST(DrawingPaperTests, TheSheetStaysWhiteUnderADarkThemeAndShowsWhenItIsBusy) {
  const QPalette before = QApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  dark.setColor(QPalette::Base, QColor(20, 20, 20));
  QApplication::setPalette(dark);

  DrawingPaper paper;
  paper.resize(297, 210);
  const QImage shot = paper.grab().toImage();
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::white));
  QApplication::setPalette(before);

  const auto* indicator = paper.findChild<BusyIndicator*>();
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->accessibleName(), "Schéma en cours de mise à jour");
  paper.show();
  EXPECT_FALSE(indicator->isVisible());
  paper.setBusy(true);
  EXPECT_TRUE(indicator->isVisible());
}

}  // namespace zelto::drawingPaperTests
