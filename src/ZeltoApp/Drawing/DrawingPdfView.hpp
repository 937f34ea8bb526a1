#pragma once

#include <memory>
#include <optional>

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QImage>
#include <QPointer>

class QBuffer;
class QPdfDocument;

namespace zelto {

// The drawing's PDF, zoomed with the wheel, a pinch or the toolbar between half and twenty times
// the scale that fits the sheet, panned by dragging and fitted again by a double click. Only the
// visible part of the page is rendered, so a deep zoom costs no more than the view's pixels. A new
// drawing keeps the user's zoom and scroll position; without a zoom of the user's it is fitted.
class DrawingPdfView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit DrawingPdfView(QWidget* parent = nullptr);
  ~DrawingPdfView() override;

  // Shows the bytes when they differ from those shown and make a PDF; otherwise keeps the drawing.
  void show(const QByteArray& pdf);
  // Zooms by `factor` keeping the drawing's point under `position` (viewport coordinates) there.
  void zoom(double factor, QPointF position);
  // Fits the whole sheet, now and at every resize, until the next zoom.
  void fit();

  // Pixels per PDF point.
  double scale() const { return scale_; }
  // The scale that fits the whole page in the viewport; 0 without a document.
  double fitScale() const;
  bool autoScales() const { return autoScales_; }
  const std::optional<QByteArray>& shown() const { return shown_; }
  int loadCount() const { return loadCount_; }
  // Where the drawing's point under a viewport position lies on the page, in PDF points.
  QPointF pagePoint(QPointF viewportPosition) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QSizeF pageSize() const;
  QSizeF scaledPageSize() const;
  // The page's top left corner in viewport coordinates: centred when smaller than the view.
  QPointF pageOrigin() const;
  void setScale(double scale);
  void updateScrollBars();
  void applyLimits();

  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QPdfDocument> document_;
  std::optional<QByteArray> shown_;
  double scale_ = 1;
  bool autoScales_ = true;
  std::optional<QPointF> dragStart_;
  int loadCount_ = 0;
  QImage tile_;
  QRect tileRect_;
  double tileScale_ = 0;
};

// The toolbar's hold on the window's PDF view: zoom out, fit and zoom in around the view's centre;
// nothing while the view does not exist.
class DrawingZoom : public QObject {
  Q_OBJECT

 public:
  explicit DrawingZoom(QObject* parent = nullptr) : QObject(parent) {}

  void setView(DrawingPdfView* view) { view_ = view; }
  DrawingPdfView* view() const { return view_; }

  void zoomOut();
  void zoomIn();
  void fit();

 private:
  QPointer<DrawingPdfView> view_;
};

}  // namespace zelto
