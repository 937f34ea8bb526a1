#pragma once

#include <QPointer>
#include <QWidget>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoApp/Workspace/Inspector/AssistantPanel.hpp"
#include "ZeltoApp/Workspace/PrintingPanel.hpp"

class QButtonGroup;
class QScrollArea;
class QToolButton;

namespace zelto {

class Announcer;
class ConversationViewModel;
class WorkspaceViewModel;

// The column beside the 3D stage: a two-way switch between the part's parameters and its printing
// information, a scrolling area with the chosen panel, and the assistant below, outside the scroll
// area, under both tabs. It only chooses what to show; the panels read and edit the workspace. The
// unit is fixed for the column's life: the workspace view builds a new column when it changes.
class InspectorView : public QWidget {
  Q_OBJECT

 public:
  enum class Tab { parameters, printing };

  struct Inputs {
    ConversationViewModel& conversation;
    AssistantAvailability availability;
    AssistantEngine engine;
    AssistantPanel::FocusRequest focusRequest;
    AssistantPanel::SendAction onSend;
    AssistantPanel::RetryAction onRetry;
    Announcer& announcer;
    // Opens the calibration sheet from the printing panel; none leaves it closed.
    CalibrationPresenter presentCalibration;
  };

  InspectorView(WorkspaceViewModel& workspace, const Inputs& inputs, DisplayUnit unit, QWidget* parent = nullptr);

  Tab tab() const { return tab_; }
  void setTab(Tab tab);

  // "Paramètres" and "Impression".
  QToolButton* tabButton(Tab tab) const;
  QScrollArea* panelArea() const { return panelArea_; }
  // The panel shown in the area, null when it is empty. Its rows are built once the inspector is
  // seen, just after the event that shows it (or here, when asked before).
  QWidget* panel() const;
  AssistantPanel* assistant() const { return assistant_; }
  DisplayUnit unit() const { return unit_; }

 private:
  enum class Content { none, parameters, recipe, printing };

  Content wantedContent() const;
  // Builds the panel again when the kind of content it should show changed; while the inspector
  // is not seen, only once it is.
  void showContent();
  void buildContent();
  void showEvent(QShowEvent* event) override;

  WorkspaceViewModel& workspace_;
  DisplayUnit unit_;
  CalibrationPresenter presentCalibration_;
  Tab tab_ = Tab::parameters;
  QButtonGroup* tabs_;
  QScrollArea* panelArea_;
  QPointer<QWidget> panel_;
  Content content_ = Content::none;
  bool contentPending_ = false;
  AssistantPanel* assistant_;
};

}  // namespace zelto
