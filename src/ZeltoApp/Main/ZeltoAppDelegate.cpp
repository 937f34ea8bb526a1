#include "ZeltoApp/Main/ZeltoAppDelegate.hpp"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "ZeltoApp/Controls/WrittenText.hpp"
#include "ZeltoApp/Core/AppText.hpp"

namespace zelto {

void ZeltoAppDelegate::setRecents(std::vector<Recent> recents) {
  if (recents == recents_) return;
  recents_ = std::move(recents);
  emit recentsChanged();
}

void ZeltoAppDelegate::setOpenWindow(OpenWindow openWindow) {
  // Actions cannot be compared: every assignment is a change.
  openWindow_ = std::move(openWindow);
  emit openWindowChanged();
}

QMenu* ZeltoAppDelegate::buildDockMenu(QWidget* parent) const {
  auto* menu = new QMenu(parent);
  const QPointer<const ZeltoAppDelegate> delegate(this);
  QAction* newWindow = menu->addAction(appText("Nouvelle fenêtre"));
  connect(newWindow, &QAction::triggered, this, [delegate] {
    if (delegate) delegate->openNewWindow();
  });
  if (recents_.empty()) return menu;
  menu->addSeparator();
  const std::size_t count = std::min(recents_.size(), static_cast<std::size_t>(maximumRecentItems));
  for (std::size_t position = 0; position < count; ++position) {
    const Recent& recent = recents_[position];
    QAction* item = menu->addAction(entryText(recent.name));
    item->setProperty("tag", static_cast<int>(position));
    item->setData(recent.id);
    // The item opens the project it names, even when the list has changed since the menu was built.
    const QUuid id = recent.id;
    connect(item, &QAction::triggered, this, [delegate, id] {
      if (delegate) delegate->openProject(id);
    });
  }
  return menu;
}

void ZeltoAppDelegate::openNewWindow() const {
  if (openWindow_) openWindow_(std::nullopt);
}

void ZeltoAppDelegate::openRecent(int tag) const {
  if (tag < 0 || static_cast<std::size_t>(tag) >= recents_.size()) return;
  openProject(recents_[static_cast<std::size_t>(tag)].id);
}

void ZeltoAppDelegate::openProject(const QUuid& id) const {
  if (openWindow_) openWindow_(WindowRequest::forProject(id));
}

}  // namespace zelto
