#include "ZeltoApp/Core/UndoManager.hpp"

#include <utility>

#include <QAction>
#include <QKeySequence>

#include "ZeltoApp/Core/AppText.hpp"

namespace zelto {

UndoManager::UndoManager(QObject* parent) : QObject(parent) {}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(QObject* target, Handler handler) {
  if (mode_ == Mode::undoing) {
    redoStack_.push_back(Step{target, std::move(handler), {}});
  } else {
    if (mode_ == Mode::normal) redoStack_.clear();
    undoStack_.push_back(Step{target, std::move(handler), {}});
  }
  emit changed();
}

void UndoManager::setActionName(const QString& name) {
  std::vector<Step>& stack = mode_ == Mode::undoing ? redoStack_ : undoStack_;
  if (stack.empty() || stack.back().name == name) return;
  stack.back().name = name;
  emit changed();
}

UndoManager::Step* UndoManager::liveTop(std::vector<Step>& stack) {
  while (!stack.empty() && stack.back().target.isNull()) stack.pop_back();
  return stack.empty() ? nullptr : &stack.back();
}

const UndoManager::Step* UndoManager::liveTop(const std::vector<Step>& stack) {
  for (auto step = stack.rbegin(); step != stack.rend(); ++step) {
    if (!step->target.isNull()) return &*step;
  }
  return nullptr;
}

bool UndoManager::canUndo() const { return liveTop(undoStack_) != nullptr; }

bool UndoManager::canRedo() const { return liveTop(redoStack_) != nullptr; }

QString UndoManager::undoActionName() const {
  const Step* step = liveTop(undoStack_);
  return step ? step->name : QString();
}

QString UndoManager::redoActionName() const {
  const Step* step = liveTop(redoStack_);
  return step ? step->name : QString();
}

void UndoManager::undo() { run(undoStack_, Mode::undoing); }

void UndoManager::redo() { run(redoStack_, Mode::redoing); }

void UndoManager::run(std::vector<Step>& from, Mode mode) {
  // A step that runs while another one runs would file its registrations on the wrong stack.
  if (mode_ != Mode::normal || liveTop(from) == nullptr) return;
  Step step = std::move(from.back());
  from.pop_back();
  mode_ = mode;
  step.handler();
  mode_ = Mode::normal;
  emit changed();
}

void UndoManager::removeAllActions(QObject* target) {
  const auto aimedAt = [target](const Step& step) { return step.target == target; };
  const std::size_t before = undoStack_.size() + redoStack_.size();
  std::erase_if(undoStack_, aimedAt);
  std::erase_if(redoStack_, aimedAt);
  if (undoStack_.size() + redoStack_.size() != before) emit changed();
}

QAction* UndoManager::createUndoAction(QObject* parent) {
  auto* action = new QAction(parent);
  action->setShortcut(QKeySequence::Undo);
  const auto follow = [this, action] {
    const QString name = undoActionName();
    action->setText(name.isEmpty() ? appText("Annuler") : appText("Annuler %1", name));
    action->setEnabled(canUndo());
  };
  follow();
  connect(this, &UndoManager::changed, action, follow);
  connect(action, &QAction::triggered, this, &UndoManager::undo);
  return action;
}

QAction* UndoManager::createRedoAction(QObject* parent) {
  auto* action = new QAction(parent);
  action->setShortcut(QKeySequence::Redo);
  const auto follow = [this, action] {
    const QString name = redoActionName();
    action->setText(name.isEmpty() ? appText("Rétablir") : appText("Rétablir %1", name));
    action->setEnabled(canRedo());
  };
  follow();
  connect(this, &UndoManager::changed, action, follow);
  connect(action, &QAction::triggered, this, &UndoManager::redo);
  return action;
}

}  // namespace zelto
