#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QStringList>

namespace zelto::writtenNames {

// Names as people and other programs write them, with what Qt would read in them: a shortcut
// mark, a doubled one, tags, tags and an entity-like "&", a line break.
inline const QStringList& names() {
  static const QStringList table = {QStringLiteral("Vis & écrou"), QStringLiteral("A && B"),
                                    QStringLiteral("Prusa <i>MK4</i>"), QStringLiteral("<b>x</b> & <img src=x>"),
                                    QStringLiteral("Ligne une\nligne deux")};
  return table;
}

// What a label shows, read as a screen reader reads it: of a text Qt takes for markup, only what
// the markup renders.
inline QString shownText(QLabel& label) {
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&label);
  return interface ? interface->text(QAccessible::Name) : QString();
}

// What every label under `widget` shows.
inline QStringList shownTexts(QWidget& widget) {
  QStringList texts;
  for (QLabel* label : widget.findChildren<QLabel*>()) texts << shownText(*label);
  return texts;
}

// The entries of a menu as a screen reader reads them (a shortcut mark is not read), separators
// left out.
inline QStringList entriesRead(QMenu& menu) {
  QStringList entries;
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&menu);
  for (int index = 0; interface && index < interface->childCount(); ++index) {
    QAccessibleInterface* entry = interface->child(index);
    if (entry->role() != QAccessible::Separator) entries << entry->text(QAccessible::Name);
  }
  return entries;
}

}  // namespace zelto::writtenNames
