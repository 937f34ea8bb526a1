#pragma once

#include <map>
#include <optional>

#include <QObject>
#include <QPointer>

#include "ZeltoApp/Main/ZeltoCommandContext.hpp"

class QWidget;
class QWindow;

namespace zelto {

class MeasureSession;

// Which main window is in front and what it offers the menus. Every main window publishes its
// command context (and its workspace view its measure session) here; the menus of every window
// read the front one's. A window that is not a main window in front (the settings window, or no
// window at all) leaves the menus without a context. One per application, main thread only.
class CommandRouter : public QObject {
  Q_OBJECT

 public:
  // Follows the application's focus window when `followFocus`.
  explicit CommandRouter(bool followFocus = true, QObject* parent = nullptr);
  ~CommandRouter() override;

  // The front main window's context; nothing when no main window is in front or its view model
  // is gone.
  const ZeltoCommandContext* context() const;
  MeasureSession* measureSession() const;
  // The view model's open workspace, when there is a context.
  WorkspaceViewModel* workspace() const;

  // A window's values replace what it published before; they are forgotten when it is destroyed.
  void publish(QWidget* window, ZeltoCommandContext context);
  void publishMeasureSession(QWidget* window, MeasureSession* session);
  void withdraw(QWidget* window);

  QWidget* frontWindow() const { return front_; }
  // The top-level window in front; one that published nothing counts as no main window.
  void setFrontWindow(QWidget* window);

 signals:
  // The front window changed, or the front window published new values.
  void changed();

 private:
  struct Entry {
    std::optional<ZeltoCommandContext> context;
    QPointer<MeasureSession> measureSession;
  };

  void followFocusWindow(QWindow* window);
  void watch(QWidget* window);
  const Entry* frontEntry() const;

  std::map<QWidget*, Entry> entries_;
  QPointer<QWidget> front_;
};

}  // namespace zelto
