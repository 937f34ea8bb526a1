#include "ZeltoApp/Workspace/Inspector/RecipePanel.hpp"

#include <mutex>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/CurrentLocale.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterControls.hpp"
#include "ZeltoApp/Workspace/Inspector/RecipeStepSummary.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace recipePanelDetail {

constexpr const char* stepRowName = "zelto.recipe.step";

// A step line is read as one element, its label ("Étape 2 : box l 20…"); the number and the
// summary are not read again on their own.
class StepRowAccessible : public QAccessibleWidget {
 public:
  explicit StepRowAccessible(QWidget* row) : QAccessibleWidget(row, QAccessible::StaticText) {}
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* stepRowAccessible(const QString&, QObject* object) {
  if (object && object->isWidgetType() && object->objectName() == QLatin1String(stepRowName)) {
    return new StepRowAccessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

void installStepRowAccessibility() {
  static std::once_flag once;
  std::call_once(once, [] { QAccessible::installFactory(stepRowAccessible); });
}

}  // namespace recipePanelDetail

RecipePanel::RecipePanel(WorkspaceViewModel& workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace), layout_(new QVBoxLayout(this)), steps_(new QWidget(this)) {
  recipePanelDetail::installStepRowAccessibility();
  layout_->setContentsMargins(16, 16, 16, 16);
  layout_->setSpacing(8);
  layout_->addWidget(new PanelSectionHeader(appText("Recette libre"), this));
  auto* explanation = new QLabel(
      appText("Objet hors catalogue composé par l’assistant. Décrivez vos modifications dans la conversation."), this);
  explanation->setWordWrap(true);
  explanation->setFont(Font::zeltoCaption());
  setSecondaryForeground(*explanation);
  layout_->addWidget(explanation);
  auto* stepsLayout = new QVBoxLayout(steps_);
  stepsLayout->setContentsMargins(0, 0, 0, 0);
  stepsLayout->setSpacing(8);
  layout_->addWidget(steps_);
  layout_->addStretch(1);
  for (auto signal : {&WorkspaceViewModel::recipeChanged, &WorkspaceViewModel::recipeErrorChanged,
                      &WorkspaceViewModel::generationErrorChanged}) {
    connect(&workspace_, signal, this, &RecipePanel::refresh);
  }
  refresh();
}

std::vector<QWidget*> RecipePanel::stepRows() const {
  std::vector<QWidget*> rows;
  for (int index = 0; index < steps_->layout()->count(); ++index)
    rows.push_back(steps_->layout()->itemAt(index)->widget());
  return rows;
}

void RecipePanel::refresh() {
  delete errorBadge_;
  errorBadge_ = nullptr;
  if (workspace_.recipeError()) {
    errorBadge_ =
        new StatusBadge(StatusLevel::blocking,
                        appText("Cette recette ne se construit pas. Décrivez la pièce autrement à l’assistant."), this);
    errorBadge_->setFont(Font::zeltoCaption());
    // The diagnostic form of the error, the one the workspace keeps as its generation error.
    errorBadge_->setToolTip(plainToolTip(QString::fromStdString(workspace_.generationError().value_or(std::string()))));
    layout_->insertWidget(2, errorBadge_);
  }

  QLayout* stepsLayout = steps_->layout();
  while (QLayoutItem* item = stepsLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (!workspace_.recipe()) return;
  const std::vector<RecipeStep>& steps = workspace_.recipe()->steps;
  const std::string locale = currentLocaleIdentifier();
  for (std::size_t index = 0; index < steps.size(); ++index) {
    const QString number = QString::fromStdString(localizedDecimalText(static_cast<double>(index + 1), 0, locale));
    const QString summary = QString::fromStdString(stepSummary(steps[index], locale));
    auto* row = new QWidget(steps_);
    row->setObjectName(QLatin1String(recipePanelDetail::stepRowName));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    auto* numberLabel = new QLabel(number, row);
    numberLabel->setFont(withMonospacedDigits(Font::zeltoCaption()));
    numberLabel->setMinimumWidth(18);
    numberLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    setSecondaryForeground(*numberLabel);
    auto* summaryLabel = new QLabel(summary, row);
    summaryLabel->setTextFormat(Qt::PlainText);
    summaryLabel->setWordWrap(true);
    summaryLabel->setFont(Font::zeltoInspectorValue());
    rowLayout->addWidget(numberLabel, 0, Qt::AlignTop);
    rowLayout->addWidget(summaryLabel, 1);
    row->setAccessibleName(appText("Étape %1 : %2").arg(number, summary));
    stepsLayout->addWidget(row);
  }
}

}  // namespace zelto
