#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace zelto {

// A picture drawn into a rectangle with rounded corners, through a copy scaled to the size last
// drawn: scaling a working image on every paint is slow.
class RoundedPicture {
 public:
  // Draws `image` filling `rect` and leaves the painter clipped to the rounded rectangle, so that
  // what is drawn over the picture stays inside it.
  void paint(QPainter& painter, const QRectF& rect, const QImage& image, qreal devicePixelRatio);

 private:
  QPixmap scaled_;
  qint64 scaledKey_ = 0;
};

}  // namespace zelto
