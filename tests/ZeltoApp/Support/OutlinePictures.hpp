#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace zelto::outlinePictures {

// A picture as a PNG file holds it.
inline QByteArray png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The disc's geometry in its 500 × 500 picture.
inline constexpr int discPictureSide = 500;
inline constexpr double discRadius = 200;
inline constexpr double holeRadius = 50;

// A black disc of 400 px with a hole of 100 px in its middle, on white or, when `transparent`, on
// nothing (the hole too).
inline QImage discPicture(bool transparent = false) {
  QImage image(discPictureSide, discPictureSide, QImage::Format_ARGB32);
  image.fill(transparent ? Qt::transparent : Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(discPictureSide / 2.0, discPictureSide / 2.0);
  QPainterPath ring;
  ring.addEllipse(centre, discRadius, discRadius);
  ring.addEllipse(centre, holeRadius, holeRadius);
  ring.setFillRule(Qt::OddEvenFill);
  painter.fillPath(ring, Qt::black);
  return image;
}

// A black block of `blockWidth` × `blockHeight` px in the middle of a white picture.
inline QImage blockPicture(int width, int height, int blockWidth, int blockHeight) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.fillRect(QRect((width - blockWidth) / 2, (height - blockHeight) / 2, blockWidth, blockHeight), Qt::black);
  return image;
}

}  // namespace zelto::outlinePictures
