#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QUuid>

#include "ZeltoApp/Core/WindowRequest.hpp"

class QMenu;
class QWidget;

namespace zelto {

// The application's menu of windows: a new window and the five newest projects. It knows neither
// projects nor windows: the main windows give it the recent list and the action that opens a
// window. Main thread only.
class ZeltoAppDelegate : public QObject {
  Q_OBJECT

 public:
  struct Recent {
    QString name;
    QUuid id;
    friend bool operator==(const Recent&, const Recent&) = default;
  };
  using OpenWindow = std::function<void(const std::optional<WindowRequest>&)>;

  static constexpr int maximumRecentItems = 5;

  explicit ZeltoAppDelegate(QObject* parent = nullptr) : QObject(parent) {}

  const std::vector<Recent>& recents() const { return recents_; }
  void setRecents(std::vector<Recent> recents);

  const OpenWindow& openWindow() const { return openWindow_; }
  void setOpenWindow(OpenWindow openWindow);

  // A new menu, owned by `parent`: "Nouvelle fenêtre", then a separator and the first five recent
  // projects by name when there are any. Each recent item is tagged with its position (its data
  // also carries the project's id, which is what it opens).
  QMenu* buildDockMenu(QWidget* parent) const;

  // Opens a window for nothing in particular; does nothing while no window has given its action.
  void openNewWindow() const;
  // Opens the project at `tag` in the current recent list; nothing for a tag outside it.
  void openRecent(int tag) const;
  // Opens the project with this id; nothing while no window has given its action.
  void openProject(const QUuid& id) const;

 signals:
  void recentsChanged();
  void openWindowChanged();

 private:
  std::vector<Recent> recents_;
  OpenWindow openWindow_;
};

}  // namespace zelto
