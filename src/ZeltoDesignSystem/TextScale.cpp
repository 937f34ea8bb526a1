#include "ZeltoDesignSystem/TextScale.hpp"

#include <cmath>

#include <QFont>
#include <QGuiApplication>

namespace zelto {

namespace {
double applicationFontSize() {
  const QFont font = QGuiApplication::font();
  return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}
}  // namespace

double TextScale::factor() {
  static const double starting = applicationFontSize();
  const double now = applicationFontSize();
  return starting > 0 && now > 0 ? now / starting : 1.0;
}

bool TextScale::isAccessibilitySize() { return factor() >= 1.6; }

int TextScale::scaled(double base) { return static_cast<int>(std::lround(base * factor())); }

}  // namespace zelto
