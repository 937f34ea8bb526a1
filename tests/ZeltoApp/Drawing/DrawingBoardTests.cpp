#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ZeltoApp/Drawing/DrawingBoard.hpp"

namespace zelto::drawingBoardTests {

TEST(DrawingBoardTests, OnlyRealChangesAreAnnounced) {
  DrawingBoard board;
  QSignalSpy images(&board, &DrawingBoard::imageChanged);
  QSignalSpy pdfs(&board, &DrawingBoard::pdfChanged);
  QSignalSpy titles(&board, &DrawingBoard::titleChanged);
  QSignalSpy busy(&board, &DrawingBoard::busyChanged);

  board.setImage(std::nullopt);
  board.setPdf(std::nullopt);
  board.setTitle(std::nullopt);
  board.setBusy(false);
  EXPECT_EQ(images.count() + pdfs.count() + titles.count() + busy.count(), 0) << "absent equals absent";

  QImage first(4, 3, QImage::Format_RGBA8888);
  first.fill(Qt::white);
  board.setImage(first);
  board.setImage(first);
  EXPECT_EQ(images.count(), 1);
  QImage samePixels(4, 3, QImage::Format_RGBA8888);
  samePixels.fill(Qt::white);
  board.setImage(samePixels);
  EXPECT_EQ(images.count(), 2) << "images compare by identity, not by pixels";

  board.setPdf(QByteArray("%PDF-1.4 x"));
  board.setPdf(QByteArray("%PDF-1.4 ") + QByteArray("x"));
  EXPECT_EQ(pdfs.count(), 1) << "PDFs compare by bytes";
  board.setTitle(QString("Bac"));
  board.setTitle(QString("Bac"));
  board.setBusy(true);
  board.setBusy(true);
  EXPECT_EQ(titles.count(), 1);
  EXPECT_EQ(busy.count(), 1);
  board.setPdf(std::nullopt);
  EXPECT_EQ(pdfs.count(), 2);
}

}  // namespace zelto::drawingBoardTests
