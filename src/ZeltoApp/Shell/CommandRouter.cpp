#include "ZeltoApp/Shell/CommandRouter.hpp"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"

namespace zelto {

CommandRouter::CommandRouter(bool followFocus, QObject* parent) : QObject(parent) {
  if (followFocus) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &CommandRouter::followFocusWindow);
  }
}

CommandRouter::~CommandRouter() = default;

const CommandRouter::Entry* CommandRouter::frontEntry() const {
  if (!front_) return nullptr;
  const auto found = entries_.find(front_.data());
  return found == entries_.end() ? nullptr : &found->second;
}

const ZeltoCommandContext* CommandRouter::context() const {
  const Entry* entry = frontEntry();
  if (!entry || !entry->context || !entry->context->viewModel) return nullptr;
  return &*entry->context;
}

MeasureSession* CommandRouter::measureSession() const {
  const Entry* entry = frontEntry();
  return entry && context() ? entry->measureSession.data() : nullptr;
}

WorkspaceViewModel* CommandRouter::workspace() const {
  const ZeltoCommandContext* found = context();
  return found ? found->viewModel->workspace().get() : nullptr;
}

void CommandRouter::watch(QWidget* window) {
  if (entries_.contains(window)) return;
  entries_[window];
  connect(window, &QObject::destroyed, this, [this, window] { withdraw(window); });
}

void CommandRouter::publish(QWidget* window, ZeltoCommandContext context) {
  watch(window);
  entries_[window].context = std::move(context);
  if (window == front_) emit changed();
}

void CommandRouter::publishMeasureSession(QWidget* window, MeasureSession* session) {
  watch(window);
  entries_[window].measureSession = session;
  if (window == front_) emit changed();
}

void CommandRouter::withdraw(QWidget* window) {
  if (entries_.erase(window) == 0) return;
  if (window == front_) emit changed();
}

void CommandRouter::setFrontWindow(QWidget* window) {
  if (front_ == window) return;
  front_ = window;
  emit changed();
}

void CommandRouter::followFocusWindow(QWindow* window) {
  // Focus leaves for a menu's popup, or for another application, while the window stays in front.
  if (!window || window->type() == Qt::Popup || window->type() == Qt::ToolTip) return;
  for (QWidget* candidate : QApplication::topLevelWidgets()) {
    if (candidate->windowHandle() == window) {
      setFrontWindow(candidate);
      return;
    }
  }
  setFrontWindow(nullptr);
}

}  // namespace zelto
