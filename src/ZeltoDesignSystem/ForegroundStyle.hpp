#pragma once

class QEvent;
class QWidget;

namespace zelto {

// Draws the widget's text in the dimmed (secondary) colour of the current palette; call again on
// a palette change.
void setSecondaryForeground(QWidget& widget);

// Whether the event changes what the design system's fonts, scaled widths or colours are: the
// application font (the user's text size), the widget's own font or the palette.
bool changesFontsOrScale(const QEvent& event);
bool changesColors(const QEvent& event);

}  // namespace zelto
