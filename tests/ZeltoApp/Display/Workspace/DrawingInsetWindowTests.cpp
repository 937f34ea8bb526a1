#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Drawing/DrawingBoard.hpp"
#include "ZeltoApp/Drawing/DrawingPdfView.hpp"
#include "ZeltoApp/Drawing/DrawingWindow.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Workspace/DrawingInset.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::drawingInsetWindowTests {

using namespace std::chrono_literals;

void keep(const QImage& image, const char* name) {
  QDir().mkpath(ZELTO_ARTIFACTS_FOLDER);
  image.save(QString(ZELTO_ARTIFACTS_FOLDER) + "/" + name);
}

// Dark pixels: the drawing's lines.
int darkPixels(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      dark += qGray(image.pixel(x, y)) < 90;
    }
  }
  return dark;
}

// The horizontal distance from the view's centre to the leftmost dark pixel on the middle row.
int leftEdgeDistance(const QImage& image) {
  const int y = image.height() / 2;
  for (int x = 0; x < image.width(); ++x) {
    if (qGray(image.pixel(x, y)) < 90) {
      return image.width() / 2 - x;
    }
  }
  return -1;
}

// A main window's corner with the inset over a Gridfinity bin, and the drawing window it opens.
TEST(DrawingInsetWindowTests, TheInsetDrawsTheBinAndOpensItsSheetInTheDrawingWindow) {
  QSettingsUserDefaults defaults;
  PrintProfileStore store(defaults);
  WorkspaceViewModel workspace(*TemplateRegistry::descriptor(TemplateID("gridfinity.bin")), std::nullopt, store,
                               std::make_shared<TemplateModelGenerator>(), 80ms);
  DrawingBoard board;
  DrawingWindow drawingWindow(board);
  QWidget mainWindow;
  mainWindow.resize(1200, 800);
  auto* inset = new DrawingInset(workspace, &board, [&] {
    drawingWindow.resize(960, 719);
    drawingWindow.show();
    drawingWindow.raise();
  });
  inset->setParent(&mainWindow);
  inset->setGeometry(QRect(QPoint(1200 - 16 - 340, 16), DrawingInset::sizeIn(mainWindow.size())));
  mainWindow.show();
  mainWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));

  ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.model().has_value(); }, 60000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return inset->image().has_value() && !inset->isRendering(); }, 60000));
  const QImage insetShot = inset->grab().toImage();
  keep(insetShot, "DrawingInset.png");
  EXPECT_GT(darkPixels(insetShot), 50) << "lines on the sheet";
  EXPECT_EQ(qGray(insetShot.pixel(4, insetShot.height() / 2)), 255) << "white paper at the margin";

  QTest::mouseClick(inset, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&drawingWindow));
  ASSERT_EQ(drawingWindow.currentPage(), "pdf");
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawingWindow.pdfView()->scale() > 0; }, 5000));
  QTest::qWait(100);
  const QImage fitted = drawingWindow.pdfView()->viewport()->grab().toImage();
  keep(fitted, "DrawingWindowFitted.png");
  const int fittedEdge = leftEdgeDistance(fitted);
  ASSERT_GT(fittedEdge, 0);

  drawingWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&drawingWindow));
  const double fittedScale = drawingWindow.pdfView()->scale();
  for (int press = 0; press < 3; ++press) {
    QTest::keyClick(&drawingWindow, Qt::Key_Plus, Qt::ControlModifier);
  }
  QTest::qWait(100);
  EXPECT_NEAR(drawingWindow.pdfView()->scale(), fittedScale * 1.25 * 1.25 * 1.25, 1e-9);
  const QImage zoomed = drawingWindow.pdfView()->viewport()->grab().toImage();
  keep(zoomed, "DrawingWindowZoomed.png");
  EXPECT_GT(darkPixels(zoomed), 0);

  QTest::mouseDClick(drawingWindow.pdfView()->viewport(), Qt::LeftButton, {},
                     drawingWindow.pdfView()->viewport()->rect().center());
  QTest::qWait(100);
  EXPECT_DOUBLE_EQ(drawingWindow.pdfView()->scale(), drawingWindow.pdfView()->fitScale());
  EXPECT_NEAR(leftEdgeDistance(drawingWindow.pdfView()->viewport()->grab().toImage()), fittedEdge, 2);
}

}  // namespace zelto::drawingInsetWindowTests
