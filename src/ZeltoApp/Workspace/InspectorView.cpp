#include "ZeltoApp/Workspace/InspectorView.hpp"

#include <QButtonGroup>
#include <QMetaObject>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"
#include "ZeltoApp/Workspace/Inspector/RecipePanel.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"

namespace zelto {

InspectorView::InspectorView(WorkspaceViewModel& workspace, const Inputs& inputs, DisplayUnit unit, QWidget* parent)
    : QWidget(parent), workspace_(workspace), unit_(unit), presentCalibration_(inputs.presentCalibration) {
  setFont(Font::zeltoInspector());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* switcher = new QWidget(this);
  switcher->setAccessibleName(appText("Panneau"));
  auto* switcherLayout = new QHBoxLayout(switcher);
  switcherLayout->setContentsMargins(12, 8, 12, 8);
  switcherLayout->setSpacing(0);
  tabs_ = new QButtonGroup(switcher);
  tabs_->setExclusive(true);
  for (const auto& [tab, title] : {std::pair{Tab::parameters, "Paramètres"}, std::pair{Tab::printing, "Impression"}}) {
    auto* button = new QToolButton(switcher);
    button->setText(appText(title));
    button->setCheckable(true);
    button->setChecked(tab == tab_);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tabs_->addButton(button, static_cast<int>(tab));
    switcherLayout->addWidget(button);
  }
  connect(tabs_, &QButtonGroup::idClicked, this, [this](int id) { setTab(static_cast<Tab>(id)); });
  layout->addWidget(switcher);

  panelArea_ = new QScrollArea(this);
  panelArea_->setWidgetResizable(true);
  panelArea_->setFrameShape(QFrame::NoFrame);
  panelArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(panelArea_, 1);

  assistant_ = new AssistantPanel(inputs.conversation, inputs.availability, inputs.engine, inputs.focusRequest,
                                  inputs.onSend, inputs.onRetry, inputs.announcer, this);
  layout->addWidget(assistant_);

  // A part whose kind changes (an assistant's recipe replacing nothing, say) needs another panel.
  connect(&workspace_, &WorkspaceViewModel::templateChanged, this, &InspectorView::showContent);
  connect(&workspace_, &WorkspaceViewModel::recipeChanged, this, &InspectorView::showContent);
  showContent();
}

QToolButton* InspectorView::tabButton(Tab tab) const {
  return static_cast<QToolButton*>(tabs_->button(static_cast<int>(tab)));
}

void InspectorView::setTab(Tab tab) {
  tabButton(tab)->setChecked(true);
  if (tab_ == tab) return;
  tab_ = tab;
  showContent();
}

InspectorView::Content InspectorView::wantedContent() const {
  if (tab_ == Tab::printing) return Content::printing;
  if (workspace_.templateDescriptor()) return Content::parameters;
  if (workspace_.recipe()) return Content::recipe;
  return Content::none;
}

QWidget* InspectorView::panel() const {
  if (contentPending_) const_cast<InspectorView*>(this)->buildContent();
  return panel_;
}

void InspectorView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // After the event that shows the inspector: the window has answered the click that opened the
  // part before it lays out the rows, and they are there for the first frame drawn.
  if (contentPending_) {
    QMetaObject::invokeMethod(
        this, [this] { buildContent(); }, Qt::QueuedConnection);
  }
}

void InspectorView::showContent() {
  if (!isVisible()) {
    contentPending_ = true;
    return;
  }
  buildContent();
}

void InspectorView::buildContent() {
  contentPending_ = false;
  const Content wanted = wantedContent();
  if (wanted == content_ && (panel_ || wanted == Content::none)) return;
  content_ = wanted;
  QWidget* panel = nullptr;
  switch (wanted) {
    case Content::parameters:
      panel = new ParameterPanel(workspace_, unit_);
      break;
    case Content::recipe:
      panel = new RecipePanel(workspace_);
      break;
    case Content::printing:
      panel = new PrintingPanel(workspace_, unit_, presentCalibration_);
      break;
    case Content::none:
      break;
  }
  // setWidget deletes the panel shown before.
  if (panel) {
    panelArea_->setWidget(panel);
  } else {
    delete panelArea_->takeWidget();
  }
  panel_ = panel;
}

}  // namespace zelto
