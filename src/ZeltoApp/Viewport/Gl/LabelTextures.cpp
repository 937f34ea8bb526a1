#include "ZeltoApp/Viewport/Gl/LabelTextures.hpp"

#include <QFont>
#include <QFontMetrics>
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
  Label label;
  label.texture = std::make_unique<QOpenGLTexture>(image.mirrored(), QOpenGLTexture::GenerateMipMaps);
  label.texture->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
  label.texture->setMagnificationFilter(QOpenGLTexture::Linear);
  label.texture->setWrapMode(QOpenGLTexture::ClampToEdge);
  label.aspect = static_cast<float>(image.width()) / static_cast<float>(image.height());
  label.heightInEms = static_cast<float>(image.height()) / static_cast<float>(pixelSize);
  return &labels_.emplace(text, std::move(label)).first->second;
}

}  // namespace zelto
