#pragma once

#include <map>
#include <memory>
#include <string>

#include <QImage>
#include <QOpenGLTexture>

namespace zelto {

// One texture per distinct label text, drawn white on transparent in DejaVu Sans (whose digits are
// tabular) and tinted when drawn; the texture keeps the text's coverage alone, in its red channel.
// Every call needs the widget's context current.
class LabelTextures {
 public:
  // The font's pixel size in the textures: large enough to stay sharp on a zoomed-in bed.
  static constexpr int pixelSize = 64;

  struct Label {
    std::unique_ptr<QOpenGLTexture> texture;
    // The texture's width over its height.
    float aspect = 1;
    // The texture's height in font sizes: a quad of height `heightInEms` × point size shows the
    // text at that point size.
    float heightInEms = 1;
  };

  // The texture of `text`, drawn now if needed; none for an empty text.
  const Label* label(const std::string& text);
  void clear() { labels_.clear(); }
  std::size_t size() const { return labels_.size(); }

  // The picture of the text, whose alpha is uploaded.
  static QImage render(const QString& text);
  // The next smaller level of a coverage picture (Format_Alpha8): half as wide and half as high
  // (never under one texel), each texel the rounded mean of the two by two it covers. The levels
  // are made here rather than by the driver, which would compile a drawing program for it.
  static QImage halved(const QImage& coverage);

 private:
  std::map<std::string, Label> labels_;
};

}  // namespace zelto
