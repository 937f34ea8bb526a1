#include "ZeltoDesignSystem/RoundedPicture.hpp"

#include <QPainter>
#include <QPainterPath>

#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

void RoundedPicture::paint(QPainter& painter, const QRectF& rect, const QImage& image, qreal devicePixelRatio) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath clip;
  clip.addRoundedRect(rect, ZeltoRadius::medium, ZeltoRadius::medium);
  painter.setClipPath(clip);
  const QSize pixels = (rect.size() * devicePixelRatio).toSize();
  if (scaled_.isNull() || scaled_.size() != pixels || scaledKey_ != image.cacheKey()) {
    scaled_ = QPixmap::fromImage(image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaled_.setDevicePixelRatio(devicePixelRatio);
    scaledKey_ = image.cacheKey();
  }
  painter.drawPixmap(rect.topLeft(), scaled_);
}

}  // namespace zelto
