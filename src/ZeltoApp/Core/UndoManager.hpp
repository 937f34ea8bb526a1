#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;

namespace zelto {

// The undo and redo steps of one window. A step is a handler that puts its target back; a handler
// registers the step that reverses it, and the manager files that registration as a redo step
// while undoing and as an undo step while redoing, so undo and redo alternate under one name.
// Steps whose target is gone are passed over.
class UndoManager : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void()>;

  explicit UndoManager(QObject* parent = nullptr);
  ~UndoManager() override;

  // Files a step on the undo stack, or on the redo stack while undoing. An ordinary registration
  // (neither undoing nor redoing) clears the redo stack.
  void registerUndo(QObject* target, Handler handler);
  // Names the step registered last (the redo step while undoing).
  void setActionName(const QString& name);

  bool canUndo() const;
  bool canRedo() const;
  // The name of the step that undo or redo would run; empty when there is none.
  QString undoActionName() const;
  QString redoActionName() const;
  bool isUndoing() const { return mode_ == Mode::undoing; }
  bool isRedoing() const { return mode_ == Mode::redoing; }

  void undo();
  void redo();
  // Forgets every step aimed at `target`.
  void removeAllActions(QObject* target);

  // Edit-menu actions that follow the stacks: "Annuler <name>" on the standard undo shortcut and
  // "Rétablir <name>" on the standard redo shortcut, disabled when there is nothing to do.
  QAction* createUndoAction(QObject* parent);
  QAction* createRedoAction(QObject* parent);

 signals:
  void changed();

 private:
  struct Step {
    QPointer<QObject> target;
    Handler handler;
    QString name;
  };
  enum class Mode { normal, undoing, redoing };

  // The top step with a live target, dropping those whose target is gone; null when none is left.
  static Step* liveTop(std::vector<Step>& stack);
  static const Step* liveTop(const std::vector<Step>& stack);
  void run(std::vector<Step>& from, Mode mode);

  std::vector<Step> undoStack_;
  std::vector<Step> redoStack_;
  Mode mode_ = Mode::normal;
};

}  // namespace zelto
