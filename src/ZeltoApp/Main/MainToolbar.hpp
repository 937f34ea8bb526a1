#pragma once

#include <QMetaObject>
#include <QToolBar>

class QAction;
class QButtonGroup;
class QPushButton;
class QToolButton;

namespace zelto {

class MainViewModel;

// The main window's toolbar: a new project, the part's view, the photo measure, the assistant, the
// inspector, export and the slicer. What it does to the window's own state (sheets, inspector) it
// asks for by signal; what belongs to the part goes to the view model. Items follow the open part:
// the view picker only while a part is open, the inspector while a part is open, export and the
// slicer once it is built.
class MainToolbar : public QToolBar {
  Q_OBJECT

 public:
  explicit MainToolbar(MainViewModel& viewModel, QWidget* parent = nullptr);

  // The window tells whether its inspector shows, which screen readers hear on its item.
  void setShowsInspector(bool shows);
  // "Affichés" or "Masqués".
  QString inspectorValue() const;

  QAction& action(const QString& objectName) const;
  QButtonGroup& viewModes() const { return *viewModes_; }
  QPushButton& sliceButton() const { return *slice_; }

 signals:
  void measurePhotoRequested();
  // The assistant asks for the inspector; the view model's focus request follows at once.
  void showInspectorRequested();
  void toggleInspectorRequested();
  void exportRequested();
  void sliceRequested();

 private:
  void followWorkspace();
  void refresh();

  MainViewModel& viewModel_;
  QButtonGroup* viewModes_;
  QPushButton* slice_;
  QAction* viewModeAction_;
  QAction* inspector_;
  QAction* export_;
  QAction* sliceAction_;
  bool showsInspector_ = true;
  std::vector<QMetaObject::Connection> workspaceConnections_;
};

}  // namespace zelto
