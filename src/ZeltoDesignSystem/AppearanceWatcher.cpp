#include "ZeltoDesignSystem/AppearanceWatcher.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace zelto {

AppearanceWatcher& AppearanceWatcher::instance() {
  // Owned by the application, so it ends with it; a later application gets a watcher of its own.
  static QPointer<AppearanceWatcher> watcher;
  if (!watcher) {
    QCoreApplication* application = QCoreApplication::instance();
    Q_ASSERT(application);
    watcher = new AppearanceWatcher(application);
    application->installEventFilter(watcher);
  }
  return *watcher;
}

bool AppearanceWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QCoreApplication::instance()) {
    if (event->type() == QEvent::ApplicationFontChange) {
      emit fontsChanged();
    } else if (event->type() == QEvent::ApplicationPaletteChange) {
      emit colorsChanged();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zelto
