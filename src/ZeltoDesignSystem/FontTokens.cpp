#include "ZeltoDesignSystem/FontTokens.hpp"

#include <cmath>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace zelto {

namespace {
QFont textStyle(double relativeSize, QFont::Weight weight) {
  QFont font = QGuiApplication::font();
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * relativeSize);
  } else {
    font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * relativeSize)));
  }
  font.setWeight(weight);
  return font;
}

constexpr double titleSize = 1.6;
constexpr double calloutSize = 0.92;
constexpr double captionSize = 0.85;
constexpr double caption2Size = 0.8;
}  // namespace

bool hasTabularDigits(const QFont& font) {
  const QFontMetricsF metrics(font);
  const double zero = metrics.horizontalAdvance(QLatin1Char('0'));
  for (char digit = '1'; digit <= '9'; ++digit) {
    if (metrics.horizontalAdvance(QLatin1Char(digit)) != zero) {
      return false;
    }
  }
  return true;
}

QFont withMonospacedDigits(const QFont& font) {
  if (hasTabularDigits(font)) {
    return font;
  }
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (font.pointSizeF() > 0) {
    fixed.setPointSizeF(font.pointSizeF());
  } else {
    fixed.setPixelSize(font.pixelSize());
  }
  fixed.setWeight(font.weight());
  return fixed;
}

namespace Font {
QFont zeltoHero() { return textStyle(titleSize, QFont::DemiBold); }
QFont zeltoSectionTitle() { return textStyle(1.0, QFont::Bold); }
QFont zeltoValue() { return withMonospacedDigits(textStyle(1.0, QFont::Normal)); }
QFont zeltoStatusValue() { return withMonospacedDigits(textStyle(calloutSize, QFont::Normal)); }
QFont zeltoInspector() { return textStyle(calloutSize, QFont::Normal); }
QFont zeltoInspectorValue() { return withMonospacedDigits(textStyle(calloutSize, QFont::Normal)); }
QFont zeltoAxisLabel() { return textStyle(caption2Size, QFont::Bold); }
QFont zeltoCaption() { return textStyle(captionSize, QFont::Normal); }
}  // namespace Font

}  // namespace zelto
