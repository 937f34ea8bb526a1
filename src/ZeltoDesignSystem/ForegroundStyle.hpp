#pragma once

class QEvent;
class QLabel;
class QString;
class QWidget;

namespace zelto {

// Draws the widget's text in the dimmed (secondary) colour of the current palette; call again on
// a palette change.
void setSecondaryForeground(QWidget& widget);

// A wrapping caption in the dimmed colour, for explanations under a sheet's controls.
QLabel* makeSecondaryCaption(QWidget* parent);
// A wrapping caption in the dimmed colour showing `text` as plain text, for the settings' notes.
QLabel* makePlainCaption(const QString& text);

// Whether the event changes the widget's own font or palette, as a parent's change does; changes
// of the whole application come through AppearanceWatcher.
bool changesFontsOrScale(const QEvent& event);
bool changesColors(const QEvent& event);

}  // namespace zelto
