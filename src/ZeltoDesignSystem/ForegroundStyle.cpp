#include "ZeltoDesignSystem/ForegroundStyle.hpp"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/Palette.hpp"

namespace zelto {

void setSecondaryForeground(QWidget& widget) {
  QPalette palette = widget.palette();
  const QColor secondary = SystemColor::secondaryLabel();
  palette.setColor(QPalette::WindowText, secondary);
  palette.setColor(QPalette::Text, secondary);
  widget.setPalette(palette);
}

QLabel* makeSecondaryCaption(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  label->setFont(Font::zeltoCaption());
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  setSecondaryForeground(*label);
  return label;
}

QLabel* makePlainCaption(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(Font::zeltoCaption());
  setSecondaryForeground(*label);
  return label;
}

bool changesFontsOrScale(const QEvent& event) { return event.type() == QEvent::FontChange; }

bool changesColors(const QEvent& event) { return event.type() == QEvent::PaletteChange; }

}  // namespace zelto
