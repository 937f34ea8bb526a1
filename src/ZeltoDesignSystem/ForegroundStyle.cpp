#include "ZeltoDesignSystem/ForegroundStyle.hpp"

#include <QEvent>
#include <QPalette>
#include <QWidget>

#include "ZeltoDesignSystem/Palette.hpp"

namespace zelto {

void setSecondaryForeground(QWidget& widget) {
  QPalette palette = widget.palette();
  const QColor secondary = SystemColor::secondaryLabel();
  palette.setColor(QPalette::WindowText, secondary);
  palette.setColor(QPalette::Text, secondary);
  widget.setPalette(palette);
}

bool changesFontsOrScale(const QEvent& event) { return event.type() == QEvent::FontChange; }

bool changesColors(const QEvent& event) { return event.type() == QEvent::PaletteChange; }

}  // namespace zelto
