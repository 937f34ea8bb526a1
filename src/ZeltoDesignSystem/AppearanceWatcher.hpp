#pragma once

#include <QObject>

namespace zelto {

// Tells the design system's components when the application font (the user's text size) or the
// application palette (light or dark) changes. Qt sends those changes to the application object
// and to top-level windows only; a component whose font is a role of its own, not inherited, would
// otherwise never hear of them.
class AppearanceWatcher : public QObject {
  Q_OBJECT

 public:
  // The one watcher of the running application, made on first use.
  static AppearanceWatcher& instance();

 signals:
  void fontsChanged();
  void colorsChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
};

}  // namespace zelto
