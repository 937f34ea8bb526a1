#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QToolBar>

#include "ZeltoApp/Drawing/DrawingBoard.hpp"
#include "ZeltoApp/Drawing/DrawingPaper.hpp"
#include "ZeltoApp/Drawing/DrawingPdfView.hpp"
#include "ZeltoApp/Drawing/DrawingWindow.hpp"

namespace zelto::drawingWindowTests {

QByteArray onePagePdf() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageOrientation(QPageLayout::Landscape);
  QPainter painter(&writer);
  painter.drawLine(0, 0, 1000, 1000);
  painter.end();
  return bytes;
}

QStringList labelTexts(const QWidget& window) {
  QStringList texts;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&window) && !label->text().isEmpty()) {
      texts << label->text();
    }
  }
  return texts;
}

TEST(DrawingWindowTests, TheContentFollowsTheBoard) {
  DrawingBoard board;
  DrawingWindow window(board);
  window.resize(960, 719);
  window.show();
  EXPECT_EQ(window.currentPage(), "empty");
  EXPECT_EQ(window.windowTitle(), "Schéma technique coté");
  EXPECT_TRUE(labelTexts(window).contains("Aucune pièce ouverte"));
  EXPECT_TRUE(labelTexts(window).contains("Ouvrez ou décrivez une pièce : son schéma s’affiche ici."));
  EXPECT_FALSE(window.zoomToolBar()->isVisible());

  board.setBusy(true);
  EXPECT_EQ(window.currentPage(), "paper");
  EXPECT_TRUE(window.findChild<DrawingPaper*>()->isBusy());

  board.setPdf(onePagePdf());
  board.setTitle(QString("Bac 2×3"));
  EXPECT_EQ(window.currentPage(), "pdf");
  EXPECT_EQ(window.windowTitle(), "Bac 2×3");
  EXPECT_EQ(window.pdfView()->accessibleName(), "Schéma technique coté");
  EXPECT_EQ(window.pdfView()->loadCount(), 1);
  const QStringList texts = labelTexts(window);
  EXPECT_TRUE(texts.contains("Molette ou défilement : zoom. Glisser : déplacer. Double-clic : feuille entière."));
  EXPECT_TRUE(texts.contains("Pour l’enregistrer : Exporter…, puis « Schéma technique coté (PDF) »."));
  QStringList actions;
  for (const QAction* action : window.zoomToolBar()->actions()) {
    actions << action->text() + " " + action->shortcut().toString();
  }
  EXPECT_EQ(actions, (QStringList{"Réduire Ctrl+-", "Ajuster à la fenêtre Ctrl+0", "Agrandir Ctrl++"}));
  EXPECT_TRUE(window.zoomToolBar()->isVisible());

  board.setBusy(false);
  board.setTitle(QString("Bac 2×3"));
  EXPECT_EQ(window.pdfView()->loadCount(), 1) << "a change of the busy flag costs no reload";
}

TEST(DrawingWindowTests, TheContentNeverLaysOutSmallerThanTheInsetsSheet) {
  DrawingBoard board;
  DrawingWindow window(board);
  window.show();
  window.resize(100, 100);
  EXPECT_GE(window.centralWidget()->width(), 340);
  EXPECT_GE(window.centralWidget()->height(), 241);
}

}  // namespace zelto::drawingWindowTests
