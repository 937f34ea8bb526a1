#pragma once

#include <vector>

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace zelto {

class StatusBadge;
class WorkspaceViewModel;

// What the inspector shows for a part composed by the assistant: a header, a word on how to
// change it, a badge when the recipe does not build, and one numbered line per step. Nothing is
// editable here; it follows the workspace's recipe and its error.
class RecipePanel : public QWidget {
  Q_OBJECT

 public:
  explicit RecipePanel(WorkspaceViewModel& workspace, QWidget* parent = nullptr);

  // The blocking badge, null while the recipe builds.
  StatusBadge* errorBadge() const { return errorBadge_; }
  // The step lines, in order.
  std::vector<QWidget*> stepRows() const;

  void refresh();

 private:
  WorkspaceViewModel& workspace_;
  QVBoxLayout* layout_;
  QWidget* steps_;
  StatusBadge* errorBadge_ = nullptr;
};

}  // namespace zelto
