#pragma once

#include <mutex>

#include <QAccessible>
#include <QString>

namespace zelto {

// Installs, once, the accessibility interfaces of the design system's widgets: what a screen
// reader hears of a badge, a status item, a value row, a header, a chip or an icon-only button.
// Every component calls it when it is built.
void installAccessibility();

// Installs, once, a factory that gives every `Widget` the interface `Interface`, made from the
// widget. A widget class calls it when it is built.
template <typename Widget, typename Interface>
void installAccessibleInterface() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
      if (auto* widget = qobject_cast<Widget*>(object)) {
        return new Interface(widget);
      }
      return nullptr;
    });
  });
}

}  // namespace zelto
