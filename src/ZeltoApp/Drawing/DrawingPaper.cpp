#include "ZeltoApp/Drawing/DrawingPaper.hpp"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoDesignSystem/BusyIndicator.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {
constexpr int indicatorInset = 8;
}

DrawingPaper::DrawingPaper(QWidget* parent) : QWidget(parent), indicator_(new BusyIndicator(this)) {
  indicator_->setAccessibleName(appText("Schéma en cours de mise à jour"));
  indicator_->hide();
  // A sheet of paper keeps the light look in a dark desktop theme.
  setPalette(style()->standardPalette());
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void DrawingPaper::setImage(std::optional<QImage> image) {
  image_ = std::move(image);
  update();
}

void DrawingPaper::setBusy(bool busy) {
  isBusy_ = busy;
  indicator_->setVisible(busy);
}

int DrawingPaper::heightForWidth(int width) const {
  return static_cast<int>(std::lround(width / ZeltoLayout::drawingAspectRatio));
}

QSize DrawingPaper::sizeHint() const {
  const int width = static_cast<int>(ZeltoLayout::drawingInsetWidth);
  return {width, heightForWidth(width)};
}

QRect DrawingPaper::sheetRect() const {
  const double ratio = ZeltoLayout::drawingAspectRatio;
  double width = this->width();
  double height = width / ratio;
  if (height > this->height()) {
    height = this->height();
    width = height * ratio;
  }
  const QSize size(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
  return QRect(QPoint((this->width() - size.width()) / 2, (this->height() - size.height()) / 2), size);
}

void DrawingPaper::resizeEvent(QResizeEvent*) {
  const QRect sheet = sheetRect();
  indicator_->move(sheet.right() - indicatorInset - indicator_->width() + 1, sheet.top() + indicatorInset);
}

void DrawingPaper::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect sheet = sheetRect();
  QPainterPath clip;
  clip.addRoundedRect(sheet, ZeltoRadius::small, ZeltoRadius::small);
  painter.setClipPath(clip);
  // The sheet stays white paper whatever the desktop's theme.
  const QColor paper = Color::zeltoPaper().isValid() ? Color::zeltoPaper() : QColor(Qt::white);
  painter.fillRect(sheet, paper);
  if (image_ && !image_->isNull()) {
    const QSize fitted = image_->size().scaled(sheet.size(), Qt::KeepAspectRatio);
    const QRect target(
        sheet.topLeft() + QPoint((sheet.width() - fitted.width()) / 2, (sheet.height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, *image_);
  }
}

}  // namespace zelto
