#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAction>
#include <QSignalSpy>

#include "ZeltoApp/Core/UndoManager.hpp"

namespace zelto::undoManagerTests {

// A value whose every change registers the change back, as a document does.
struct Counter {
  explicit Counter(UndoManager& manager) : manager(manager) {}

  QObject target;
  int value = 0;
  UndoManager& manager;

  void set(int next, const QString& name) {
    const int previous = value;
    manager.registerUndo(&target, [this, previous, name] { set(previous, name); });
    manager.setActionName(name);
    value = next;
  }
};

TEST(UndoManagerTests, UndoAndRedoAlternateUnderOneName) {
  UndoManager manager;
  Counter counter(manager);
  counter.set(1, "Un");
  counter.set(2, "Deux");
  EXPECT_EQ(manager.undoActionName(), "Deux");
  EXPECT_FALSE(manager.canRedo());

  manager.undo();
  EXPECT_EQ(counter.value, 1);
  EXPECT_EQ(manager.redoActionName(), "Deux") << "the registration made while undoing is the redo step";
  EXPECT_EQ(manager.undoActionName(), "Un");
  manager.redo();
  EXPECT_EQ(counter.value, 2);
  EXPECT_EQ(manager.undoActionName(), "Deux") << "the registration made while redoing is an undo step";
  EXPECT_FALSE(manager.canRedo());

  manager.undo();
  manager.undo();
  EXPECT_EQ(counter.value, 0);
  EXPECT_FALSE(manager.canUndo());
  manager.undo();  // nothing left: no effect
  EXPECT_EQ(counter.value, 0);
  manager.redo();
  EXPECT_EQ(counter.value, 1);
}

TEST(UndoManagerTests, ANewEditClearsTheRedoSteps) {
  UndoManager manager;
  Counter counter(manager);
  counter.set(1, "Un");
  manager.undo();
  ASSERT_TRUE(manager.canRedo());
  counter.set(5, "Cinq");
  EXPECT_FALSE(manager.canRedo());
  EXPECT_TRUE(manager.redoActionName().isEmpty());
}

TEST(UndoManagerTests, StepsOfAGoneTargetArePassedOver) {
  UndoManager manager;
  Counter kept(manager);
  kept.set(1, "Gardé");
  {
    auto gone = std::make_unique<Counter>(manager);
    gone->set(7, "Parti");
  }
  EXPECT_EQ(manager.undoActionName(), "Gardé");
  manager.undo();
  EXPECT_EQ(kept.value, 0);
  EXPECT_FALSE(manager.canUndo());
}

TEST(UndoManagerTests, RemovingATargetsStepsLeavesTheOthers) {
  UndoManager manager;
  Counter first(manager);
  Counter second(manager);
  first.set(1, "Premier");
  second.set(2, "Second");
  manager.removeAllActions(&second.target);
  EXPECT_EQ(manager.undoActionName(), "Premier");
}

TEST(UndoManagerTests, TheEditMenuActionsFollowTheStacks) {
  UndoManager manager;
  QObject menu;
  QAction* undo = manager.createUndoAction(&menu);
  QAction* redo = manager.createRedoAction(&menu);
  EXPECT_EQ(undo->text(), "Annuler");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
  EXPECT_EQ(redo->shortcut(), QKeySequence(QKeySequence::Redo));

  Counter counter(manager);
  QSignalSpy changes(&manager, &UndoManager::changed);
  counter.set(3, "Modifier « Largeur »");
  EXPECT_GE(changes.count(), 1);
  EXPECT_EQ(undo->text(), "Annuler Modifier « Largeur »");
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());

  undo->trigger();
  EXPECT_EQ(counter.value, 0);
  EXPECT_EQ(redo->text(), "Rétablir Modifier « Largeur »");
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_EQ(undo->text(), "Annuler");
  redo->trigger();
  EXPECT_EQ(counter.value, 3);
}

}  // namespace zelto::undoManagerTests
