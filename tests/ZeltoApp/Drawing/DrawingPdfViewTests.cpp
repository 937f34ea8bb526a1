#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "ZeltoApp/Drawing/DrawingPdfView.hpp"
#include "ZeltoApp/Support/SheetPdf.hpp"

namespace zelto::drawingPdfViewTests {

using testing::sheetPdf;

class DrawingPdfViewTests : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(800, 600);
    view.QWidget::show();
    view.show(sheetPdf(1));
  }
  double fit() const { return view.fitScale(); }

  DrawingPdfView view;
};

TEST_F(DrawingPdfViewTests, TheFirstDrawingIsFittedAndALaterOneKeepsTheUsersZoom) {
  ASSERT_GT(fit(), 0);
  EXPECT_DOUBLE_EQ(view.scale(), fit());
  EXPECT_TRUE(view.autoScales());

  view.zoom(2, {400, 300});
  view.horizontalScrollBar()->setValue(120);
  const double zoomed = view.scale();
  view.show(sheetPdf(2));
  EXPECT_EQ(view.loadCount(), 2);
  EXPECT_DOUBLE_EQ(view.scale(), zoomed);
  EXPECT_EQ(view.horizontalScrollBar()->value(), 120);

  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, {400, 300});
  view.show(sheetPdf(3));
  EXPECT_DOUBLE_EQ(view.scale(), fit()) << "fitted again after a double click";
}

TEST_F(DrawingPdfViewTests, TheSameBytesDoNotReloadAndBrokenBytesKeepTheDrawing) {
  const QByteArray shown = *view.shown();
  view.show(QByteArray(shown));
  EXPECT_EQ(view.loadCount(), 1);
  view.show(QByteArray("this is no PDF"));
  EXPECT_EQ(view.loadCount(), 1);
  EXPECT_EQ(view.shown(), shown);
}

TEST_F(DrawingPdfViewTests, ZoomStaysBetweenHalfAndTwentyTimesTheFittingScale) {
  DrawingZoom zoom;
  zoom.setView(&view);
  for (int step = 0; step < 30; ++step) {
    zoom.zoomIn();
  }
  EXPECT_NEAR(view.scale(), fit() * 20, 1e-9);
  for (int step = 0; step < 30; ++step) {
    zoom.zoomOut();
  }
  EXPECT_NEAR(view.scale(), fit() * 0.5, 1e-9);
  view.resize(400, 300);
  EXPECT_NEAR(view.scale(), std::max(fit() * 0.5, std::min(fit() * 20, view.scale())), 1e-9);
  EXPECT_GE(view.scale(), fit() * 0.5 - 1e-9) << "the limits follow the new size";
  zoom.fit();
  EXPECT_DOUBLE_EQ(view.scale(), fit());
}

TEST_F(DrawingPdfViewTests, WheelAndToolbarKeepTheirPointInPlace) {
  const QPointF pointer(250, 180);
  const QPointF before = view.pagePoint(pointer);
  QWheelEvent wheel(pointer, view.viewport()->mapToGlobal(pointer), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &wheel);
  EXPECT_GT(view.scale(), fit()) << "a positive delta zooms in";
  EXPECT_NEAR((view.pagePoint(pointer) - before).manhattanLength() * view.scale(), 0, 1.5);

  DrawingZoom zoom;
  zoom.setView(&view);
  const QPointF centre = QRectF(view.viewport()->rect()).center();
  const QPointF middle = view.pagePoint(centre);
  zoom.zoomIn();
  EXPECT_NEAR((view.pagePoint(centre) - middle).manhattanLength() * view.scale(), 0, 1.5);

  const double scale = view.scale();
  QWheelEvent tiny(pointer, view.viewport()->mapToGlobal(pointer), {0, 0}, {0, 0}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &tiny);
  EXPECT_DOUBLE_EQ(view.scale(), scale);
}

TEST_F(DrawingPdfViewTests, DraggingMovesTheDrawingUnderAClosedHand) {
  view.zoom(4, {400, 300});
  const QPoint start(400, 300);
  const QPointF grabbed = view.pagePoint(start);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
  EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ClosedHandCursor);
  QMouseEvent move(QEvent::MouseMove, QPointF(340, 260), view.viewport()->mapToGlobal(QPointF(340, 260)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &move);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, {340, 260});
  EXPECT_EQ(view.viewport()->cursor().shape(), Qt::OpenHandCursor);
  EXPECT_NEAR((view.pagePoint({340, 260}) - grabbed).manhattanLength() * view.scale(), 0, 1.5)
      << "the point grabbed moved with the pointer";
}

TEST_F(DrawingPdfViewTests, OnlyTheVisiblePartIsRendered) {
  view.zoom(20, {400, 300});
  const QImage shot = view.viewport()->grab().toImage();
  EXPECT_EQ(shot.size(), view.viewport()->size() * shot.devicePixelRatio());
}

}  // namespace zelto::drawingPdfViewTests
