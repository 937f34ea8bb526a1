#include "ZeltoApp/Viewport/Gl/LabelTextures.hpp"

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
  label.texture->setMipLevels(label.texture->maximumMipLevels());
  label.texture->allocateStorage(QOpenGLTexture::Red, QOpenGLTexture::UInt8);
  QOpenGLPixelTransferOptions rows;
  rows.setAlignment(1);
  rows.setRowLength(static_cast<int>(coverage.bytesPerLine()));
  label.texture->setData(0, QOpenGLTexture::Red, QOpenGLTexture::UInt8, coverage.constBits(), &rows);
  label.texture->generateMipMaps();
  label.texture->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
  label.texture->setMagnificationFilter(QOpenGLTexture::Linear);
  label.texture->setWrapMode(QOpenGLTexture::ClampToEdge);
  label.aspect = static_cast<float>(image.width()) / static_cast<float>(image.height());
  label.heightInEms = static_cast<float>(image.height()) / static_cast<float>(pixelSize);
  return &labels_.emplace(text, std::move(label)).first->second;
}

}  // namespace zelto
