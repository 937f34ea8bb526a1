#pragma once

#include <QFont>

namespace zelto {

// True when the ten digits of the font have the same advance, so numbers that change in place
// do not shift sideways.
bool hasTabularDigits(const QFont& font);
// The font itself when its digits are tabular, else the system's fixed font at its size.
QFont withMonospacedDigits(const QFont& font);

// The text styles of the application, as roles over the application font (read anew on each call,
// so they follow the user's text size): title 1.6×, headline bold, body, callout 0.92×, caption
// 0.85×, caption2 0.8× of the body size.
namespace Font {
QFont zeltoHero();
QFont zeltoSectionTitle();
QFont zeltoValue();
QFont zeltoStatusValue();
QFont zeltoInspector();
QFont zeltoInspectorValue();
QFont zeltoAxisLabel();
QFont zeltoCaption();
}  // namespace Font

}  // namespace zelto
