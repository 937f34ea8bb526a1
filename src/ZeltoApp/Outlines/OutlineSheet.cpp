#include "ZeltoApp/Outlines/OutlineSheet.hpp"

#include <optional>
#include <utility>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ZeltoApp/Controls/WrittenText.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Outlines/ImportValueRow.hpp"
#include "ZeltoApp/Outlines/OutlineRecipeTrial.hpp"
#include "ZeltoApp/Outlines/OutlineSolidModel.hpp"
#include "ZeltoApp/Outlines/SegmentedPicker.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

using Operation = OutlineRecipe::Operation;

OutlineSheet::OutlineSheet(const QString& title, OutlineSolidModel& model, ImportHandler onImport,
                           QFormLayout::FieldGrowthPolicy growth, QWidget* parent)
    : QDialog(parent), model_(model), onImport_(std::move(onImport)), trial_(new OutlineRecipeTrial(this)) {
  setModal(true);
  setFixedWidth(static_cast<int>(ZeltoLayout::exportSheetWidth));
  setWindowTitle(title);

  column_ = new QVBoxLayout(this);
  const int margin = static_cast<int>(ZeltoSpacing::xLarge);
  column_->setContentsMargins(margin, margin, margin, margin);
  column_->setSpacing(static_cast<int>(ZeltoSpacing::large));

  header_ = new QVBoxLayout();
  header_->setSpacing(static_cast<int>(ZeltoSpacing::xSmall));
  auto* headline = new QLabel(title, this);
  headline->setObjectName("headline");
  showAsWritten(*headline);
  headline->setFont(Font::zeltoSectionTitle());
  headline->setWordWrap(true);
  header_->addWidget(headline);
  column_->addLayout(header_);

  form_ = new QFormLayout();
  form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form_->setFieldGrowthPolicy(growth);

  for (auto changed : {&OutlineSolidModel::operationChanged, &OutlineSolidModel::heightChanged,
                       &OutlineSolidModel::angleChanged, &OutlineSolidModel::failureChanged}) {
    connect(&model_, changed, this, [this] {
      ++changes_;
      emit solidChanged();
    });
  }
  connect(trial_, &OutlineRecipeTrial::runningChanged, this, &OutlineSheet::importingChanged);
}

void OutlineSheet::finishForm() {
  operationPicker_ = new SegmentedPicker(appText("Pièce"), this);
  operationPicker_->addSegment(appText("Extrusion"), static_cast<int>(Operation::extrude));
  operationPicker_->addSegment(appText("Révolution"), static_cast<int>(Operation::revolve));
  form_->addRow(appText("Pièce"), operationPicker_);
  OutlineSolidModel* model = &model_;
  heightRow_ = new ImportValueRow(
      appText("Hauteur"), [model] { return model->height(); }, [model](double value) { model->setHeight(value); },
      {0.1, 300}, appText("mm"), this);
  form_->addRow(heightRow_->title(), heightRow_);
  angleRow_ = new ImportValueRow(
      appText("Angle"), [model] { return model->angle(); }, [model](double value) { model->setAngle(value); },
      {0.1, 360}, QStringLiteral("°"), this);
  form_->addRow(angleRow_->title(), angleRow_);
  connect(operationPicker_, &SegmentedPicker::picked, this,
          [this](int value) { model_.setOperation(static_cast<Operation>(value)); });
  column_->addLayout(form_);

  note_ = makeSecondaryCaption(this);
  column_->addWidget(note_);
  badge_ = new StatusBadge(StatusLevel::blocking, QString(), this);
  column_->addWidget(badge_);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  cancelButton_ = new QPushButton(appText("Annuler"), this);
  cancelButton_->setAutoDefault(false);
  importButton_ = new QPushButton(appText("Importer"), this);
  importButton_->setDefault(true);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(importButton_);
  column_->addLayout(buttons);

  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(importButton_, &QPushButton::clicked, this, &OutlineSheet::import);
}

void OutlineSheet::showSolid(const QString& revolutionNote, bool ready) {
  const bool revolves = model_.operation() == Operation::revolve;
  operationPicker_->setValue(static_cast<int>(model_.operation()));
  form_->setRowVisible(heightRow_, !revolves);
  form_->setRowVisible(angleRow_, revolves);
  heightRow_->refresh();
  angleRow_->refresh();
  note_->setText(revolves ? revolutionNote
                          : appText("Le contour est extrudé selon la verticale, centré sur la pièce."));
  const std::optional<QString>& failure = model_.failure();
  badge_->setVisible(failure.has_value());
  if (failure) badge_->setText(*failure);
  enableImport(ready);
}

void OutlineSheet::enableImport(bool ready) {
  importButton_->setEnabled(ready && !model_.failure() && !trial_->isRunning());
}

bool OutlineSheet::isImporting() const { return trial_->isRunning(); }

void OutlineSheet::import() {
  if (!importButton_->isEnabled()) return;
  std::optional<Recipe> recipe = model_.formRecipe();
  if (!recipe) return;
  const std::uint64_t changes = changes_;
  trial_->start(std::move(*recipe), [this, changes](const Recipe& built, bool builds) {
    // The user changed something meanwhile: this recipe is no longer the one asked for.
    if (changes != changes_) return;
    if (builds) {
      onImport_(built);
    } else {
      model_.refuseUnbuildable();
    }
  });
}

}  // namespace zelto
