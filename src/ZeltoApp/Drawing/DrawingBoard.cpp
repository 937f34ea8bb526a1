#include "ZeltoApp/Drawing/DrawingBoard.hpp"

namespace zelto {

namespace {

bool sameImage(const std::optional<QImage>& a, const std::optional<QImage>& b) {
  if (!a || !b) {
    return a.has_value() == b.has_value();
  }
  return a->cacheKey() == b->cacheKey();
}

}  // namespace

DrawingBoard::DrawingBoard(QObject* parent) : QObject(parent) {}

void DrawingBoard::setImage(std::optional<QImage> image) {
  if (!sameImage(image, image_)) {
    image_ = std::move(image);
    emit imageChanged();
  }
}

void DrawingBoard::setPdf(std::optional<QByteArray> pdf) {
  if (pdf != pdf_) {
    pdf_ = std::move(pdf);
    emit pdfChanged();
  }
}

void DrawingBoard::setTitle(std::optional<QString> title) {
  if (title != title_) {
    title_ = std::move(title);
    emit titleChanged();
  }
}

void DrawingBoard::setBusy(bool busy) {
  if (busy != isBusy_) {
    isBusy_ = busy;
    emit busyChanged();
  }
}

void DrawingBoard::setMainWindow(QWidget* window) {
  if (window != mainWindow_) {
    mainWindow_ = window;
    emit mainWindowChanged();
  }
}

}  // namespace zelto
