#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QStackedWidget;
class QToolBar;

namespace zelto {

class DrawingBoard;
class DrawingPaper;
class DrawingPdfView;
class DrawingZoom;
class BusyIndicator;

// The drawing window: the board's drawing large, as a zoomable PDF with its zoom toolbar, or the
// paper while the first drawing is being made, or an empty state when no part is open. Its title is
// the part's.
class DrawingWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit DrawingWindow(DrawingBoard& board, QWidget* parent = nullptr);

  DrawingPdfView* pdfView() const { return pdfView_; }
  // Shown over the drawing's top-trailing corner while the board is busy.
  BusyIndicator* busyIndicator() const { return pdfBusy_; }
  DrawingZoom* zoom() const { return zoom_; }
  QToolBar* zoomToolBar() const { return toolBar_; }
  // The page on show: "empty", "paper" or "pdf".
  QString currentPage() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* makeEmptyPage();
  QWidget* makePdfPage();
  void follow();
  void placeBusyIndicator();

  DrawingBoard& board_;
  DrawingZoom* zoom_;
  // Made by makePdfPage, so declared before the page.
  DrawingPdfView* pdfView_ = nullptr;
  BusyIndicator* pdfBusy_ = nullptr;
  QStackedWidget* pages_;
  QWidget* emptyPage_;
  DrawingPaper* paper_;
  QWidget* pdfPage_;
  QToolBar* toolBar_;
};

}  // namespace zelto
