#include "ZeltoApp/Viewport/Gl/LabelTextures.hpp"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QOpenGLPixelTransferOptions>
#include <QPainter>

namespace zelto {

QImage LabelTextures::render(const QString& text) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setStyleStrategy(QFont::PreferAntialias);
  const QFontMetrics metrics(font);
  const int margin = 2;
  const int width = metrics.horizontalAdvance(text) + 2 * margin;
  const int height = metrics.height() + 2 * margin;
  QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QPointF(margin, margin + metrics.ascent()), text);
  painter.end();
  return image;
}

QImage LabelTextures::halved(const QImage& coverage) {
  const QImage source = coverage.format() == QImage::Format_Alpha8 ? coverage
                                                                    : coverage.convertToFormat(QImage::Format_Alpha8);
  const int width = std::max(source.width() / 2, 1);
  const int height = std::max(source.height() / 2, 1);
  QImage result(width, height, QImage::Format_Alpha8);
  const int lastColumn = source.width() - 1;
  for (int y = 0; y < height; ++y) {
    const uchar* top = source.constScanLine(std::min(2 * y, source.height() - 1));
    const uchar* bottom = source.constScanLine(std::min(2 * y + 1, source.height() - 1));
    uchar* row = result.scanLine(y);
    for (int x = 0; x < width; ++x) {
      const int left = std::min(2 * x, lastColumn);
      const int right = std::min(2 * x + 1, lastColumn);
      row[x] = static_cast<uchar>((top[left] + top[right] + bottom[left] + bottom[right] + 2) / 4);
    }
  }
  return result;
}

const LabelTextures::Label* LabelTextures::label(const std::string& text) {
  if (text.empty()) {
    return nullptr;
  }
  if (const auto found = labels_.find(text); found != labels_.end()) {
    return &found->second;
  }
  const QImage image = render(QString::fromStdString(text));
  // The label's colour is its tint: only the coverage goes up, one byte per texel instead of four.
  const QImage coverage = image.mirrored().convertToFormat(QImage::Format_Alpha8);
  Label label;
  label.texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
  label.texture->setFormat(QOpenGLTexture::R8_UNorm);
  label.texture->setSize(coverage.width(), coverage.height());
  label.texture->setAutoMipMapGenerationEnabled(false);
  const int levels = label.texture->maximumMipLevels();
  label.texture->setMipLevels(levels);
  label.texture->allocateStorage(QOpenGLTexture::Red, QOpenGLTexture::UInt8);
  QImage level = coverage;
  for (int mipLevel = 0; mipLevel < levels; ++mipLevel) {
    if (mipLevel > 0) level = halved(level);
    QOpenGLPixelTransferOptions rows;
    rows.setAlignment(1);
    rows.setRowLength(static_cast<int>(level.bytesPerLine()));
    label.texture->setData(mipLevel, QOpenGLTexture::Red, QOpenGLTexture::UInt8, level.constBits(), &rows);
  }
  label.texture->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
  label.texture->setMagnificationFilter(QOpenGLTexture::Linear);
  label.texture->setWrapMode(QOpenGLTexture::ClampToEdge);
  label.aspect = static_cast<float>(image.width()) / static_cast<float>(image.height());
  label.heightInEms = static_cast<float>(image.height()) / static_cast<float>(pixelSize);
  return &labels_.emplace(text, std::move(label)).first->second;
}

}  // namespace zelto
