#include "ZeltoApp/Drawing/DrawingPdfView.hpp"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QScrollBar>
#include <QWheelEvent>

namespace zelto {

namespace {

constexpr double zoomOutFactor = 0.8;
constexpr double zoomInFactor = 1.25;
constexpr double smallestZoom = 0.5;
constexpr double largestZoom = 20;

// A PDF document over bytes it keeps alive, or nothing when the bytes make no PDF.
std::pair<std::unique_ptr<QBuffer>, std::unique_ptr<QPdfDocument>> loadPdf(const QByteArray& bytes) {
  // Bytes that are plainly no PDF never reach the PDF library, whose failed loads keep memory.
  if (!bytes.startsWith("%PDF-")) {
    return {};
  }
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadOnly);
  auto document = std::make_unique<QPdfDocument>();
  document->load(buffer.get());
  if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1 ||
      document->pagePointSize(0).isEmpty()) {
    return {};
  }
  return {std::move(buffer), std::move(document)};
}

}  // namespace

DrawingPdfView::DrawingPdfView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  viewport()->setCursor(Qt::OpenHandCursor);
  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

DrawingPdfView::~DrawingPdfView() = default;

QSizeF DrawingPdfView::pageSize() const { return document_ ? document_->pagePointSize(0) : QSizeF(); }

QSizeF DrawingPdfView::scaledPageSize() const { return pageSize() * scale_; }

double DrawingPdfView::fitScale() const {
  const QSizeF page = pageSize();
  if (page.isEmpty() || viewport()->width() <= 0 || viewport()->height() <= 0) {
    return 0;
  }
  return std::min(viewport()->width() / page.width(), viewport()->height() / page.height());
}

QPointF DrawingPdfView::pageOrigin() const {
  const QSizeF scaled = scaledPageSize();
  const QSize view = viewport()->size();
  const double x =
      scaled.width() < view.width() ? (view.width() - scaled.width()) / 2 : -horizontalScrollBar()->value();
  const double y =
      scaled.height() < view.height() ? (view.height() - scaled.height()) / 2 : -verticalScrollBar()->value();
  return {x, y};
}

QPointF DrawingPdfView::pagePoint(QPointF viewportPosition) const {
  return scale_ > 0 ? (viewportPosition - pageOrigin()) / scale_ : QPointF();
}

void DrawingPdfView::updateScrollBars() {
  const QSizeF scaled = scaledPageSize();
  const QSize view = viewport()->size();
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setPageStep(view.height());
  horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(scaled.width())) - view.width()));
  verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(scaled.height())) - view.height()));
}

void DrawingPdfView::setScale(double scale) {
  const double fit = fitScale();
  if (fit > 0) {
    scale = std::max(fit * smallestZoom, std::min(fit * largestZoom, scale));
  }
  if (std::isfinite(scale) && scale > 0) {
    scale_ = scale;
  }
  updateScrollBars();
  viewport()->update();
}

void DrawingPdfView::applyLimits() {
  if (autoScales_) {
    const double fit = fitScale();
    if (fit > 0) {
      scale_ = fit;
    }
  }
  setScale(scale_);
}

void DrawingPdfView::show(const QByteArray& pdf) {
  if (shown_ && *shown_ == pdf) {
    return;
  }
  auto [buffer, document] = loadPdf(pdf);
  if (!document) {
    return;
  }
  const bool wasFitting = !shown_ || autoScales_;
  const double keptScale = scale_;
  const QPoint keptScroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  document_ = std::move(document);
  buffer_ = std::move(buffer);
  shown_ = pdf;
  ++loadCount_;
  tile_ = QImage();
  if (wasFitting) {
    autoScales_ = true;
    applyLimits();
  } else {
    setScale(keptScale);
    horizontalScrollBar()->setValue(keptScroll.x());
    verticalScrollBar()->setValue(keptScroll.y());
  }
}

void DrawingPdfView::zoom(double factor, QPointF position) {
  if (!document_ || !std::isfinite(factor) || factor <= 0) {
    return;
  }
  const QPointF anchor = pagePoint(position);
  autoScales_ = false;
  setScale(scale_ * factor);
  // Scroll so that the page point under `position` stays there.
  const QPointF wanted = anchor * scale_ - position;
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(wanted.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(wanted.y())));
}

void DrawingPdfView::fit() {
  autoScales_ = true;
  applyLimits();
}

void DrawingPdfView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  applyLimits();
}

void DrawingPdfView::scrollContentsBy(int, int) { viewport()->update(); }

void DrawingPdfView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));
  if (!document_) {
    return;
  }
  const QSizeF scaled = scaledPageSize();
  const QPointF origin = pageOrigin();
  const QRect page(origin.toPoint(), scaled.toSize());
  const QRect visible = page.intersected(viewport()->rect());
  if (visible.isEmpty()) {
    return;
  }
  // The visible part of the page, in the scaled page's coordinates.
  const QRect clip = visible.translated(-page.topLeft());
  if (tile_.isNull() || tileRect_ != clip || tileScale_ != scale_) {
    QPdfDocumentRenderOptions options;
    options.setScaledSize(scaled.toSize());
    options.setScaledClipRect(clip);
    tile_ = document_->render(0, clip.size(), options);
    tileRect_ = clip;
    tileScale_ = scale_;
  }
  painter.fillRect(visible, Qt::white);
  painter.drawImage(visible.topLeft(), tile_);
}

bool DrawingPdfView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::NativeGesture) {
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      zoom(1 + gesture->value(), gesture->position());
    }
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void DrawingPdfView::wheelEvent(QWheelEvent* event) {
  const float exponent = !event->pixelDelta().isNull() ? static_cast<float>(event->pixelDelta().y() * 0.01)
                                                       : static_cast<float>(event->angleDelta().y() / 120.0 * 0.1);
  if (exponent != 0) {
    zoom(std::exp(static_cast<double>(exponent)), event->position());
  }
  event->accept();
}

void DrawingPdfView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragStart_ = event->position();
    viewport()->setCursor(Qt::ClosedHandCursor);
  }
  event->accept();
}

void DrawingPdfView::mouseMoveEvent(QMouseEvent* event) {
  if (dragStart_) {
    const QPointF travel = event->position() - *dragStart_;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - static_cast<int>(std::lround(travel.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() - static_cast<int>(std::lround(travel.y())));
    dragStart_ = event->position();
  }
  event->accept();
}

void DrawingPdfView::mouseReleaseEvent(QMouseEvent* event) {
  if (dragStart_) {
    dragStart_.reset();
    viewport()->setCursor(Qt::OpenHandCursor);
  }
  event->accept();
}

void DrawingPdfView::mouseDoubleClickEvent(QMouseEvent* event) {
  fit();
  event->accept();
}

void DrawingZoom::zoomOut() {
  if (view_) {
    view_->zoom(zoomOutFactor, QRectF(view_->viewport()->rect()).center());
  }
}

void DrawingZoom::zoomIn() {
  if (view_) {
    view_->zoom(zoomInFactor, QRectF(view_->viewport()->rect()).center());
  }
}

void DrawingZoom::fit() {
  if (view_) {
    view_->fit();
  }
}

}  // namespace zelto
