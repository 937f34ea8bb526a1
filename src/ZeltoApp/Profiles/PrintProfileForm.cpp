#include "ZeltoApp/Profiles/PrintProfileForm.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/CurrentLocale.hpp"
#include "ZeltoDesignSystem/InspectorRow.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"

namespace zelto {

namespace printProfileFormDetail {

QWidget* group(QWidget* parent, QVBoxLayout*& layout) {
  auto* widget = new QWidget(parent);
  layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  return widget;
}

std::size_t indexOf(ProfileLength length) { return static_cast<std::size_t>(length); }

}  // namespace printProfileFormDetail

PrintProfileForm::PrintProfileForm(Binding profile, std::function<void()> onCalibrate, DisplayUnit unit,
                                   QWidget* parent)
    : QWidget(parent),
      profile_(std::move(profile)),
      onCalibrate_(std::move(onCalibrate)),
      unit_(unit),
      nozzle_(new QComboBox),
      material_(new QComboBox),
      supportFree_(new QCheckBox(appText("Sans support (surplombs à 45°)"))),
      polyholes_(new QCheckBox(appText("Trous polygonaux corrigés (polyholes)"))),
      calibrate_(new QPushButton(appText("Calibrer…"))),
      bedGroup_(nullptr) {
  using printProfileFormDetail::group;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(16);

  QVBoxLayout* profileLayout = nullptr;
  layout->addWidget(group(this, profileLayout));
  profileLayout->addWidget(new PanelSectionHeader(appText("Profil d'impression")));
  for (double diameter : nozzleOptions) nozzle_->addItem(QString(), diameter);
  nozzle_->setAccessibleName(appText("Diamètre de buse"));
  profileLayout->addWidget(
      new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), appText("Diamètre de buse"), nozzle_));
  for (Material material : allMaterials) {
    material_->addItem(QString::fromStdString(materialOptionText(material)), static_cast<int>(material));
  }
  material_->setAccessibleName(appText("Matériau"));
  profileLayout->addWidget(
      new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), appText("Matériau"), material_));
  for (ProfileLength length : {ProfileLength::layerHeight, ProfileLength::fitClearance, ProfileLength::edgeRadius}) {
    profileLayout->addWidget(makeLengthRow(length));
  }
  profileLayout->addWidget(supportFree_);

  QVBoxLayout* bedLayout = nullptr;
  bedGroup_ = group(this, bedLayout);
  bedGroup_->setToolTip(
      appText("Surface utile du plateau : la vue 3D la montre, et une pièce qui la dépasse est signalée."));
  layout->addWidget(bedGroup_);
  bedLayout->addWidget(new PanelSectionHeader(appText("Plateau de l'imprimante")));
  bedLayout->addWidget(makeLengthRow(ProfileLength::bedWidth));
  bedLayout->addWidget(makeLengthRow(ProfileLength::bedDepth));

  QVBoxLayout* holesLayout = nullptr;
  layout->addWidget(group(this, holesLayout));
  holesLayout->addWidget(new PanelSectionHeader(appText("Précision des trous")));
  holesLayout->addWidget(makeLengthRow(ProfileLength::holeCompensation));
  polyholes_->setToolTip(
      appText("Les trous verticaux deviennent des polygones dont les plats tangentent le cercle : "
              "ils sortent plus près de leur cote."));
  holesLayout->addWidget(polyholes_);
  calibrate_->setObjectName(QStringLiteral("zelto.calibrate"));
  calibrate_->setAccessibleName(appText("Calibrer…"));
  holesLayout->addWidget(calibrate_, 0, Qt::AlignLeading);

  // `activated` and `clicked` come from the user only, so showing the bound values writes nothing.
  connect(nozzle_, &QComboBox::activated, this, [this](int index) {
    PrintProfile changed = profile_.get();
    changed.nozzleDiameter = Millimeters(nozzle_->itemData(index).toDouble());
    write(changed);
  });
  connect(material_, &QComboBox::activated, this, [this](int index) {
    PrintProfile changed = profile_.get();
    changed.material = static_cast<Material>(material_->itemData(index).toInt());
    write(changed);
  });
  connect(supportFree_, &QCheckBox::clicked, this, [this](bool checked) {
    PrintProfile changed = profile_.get();
    changed.supportFree = checked;
    write(changed);
  });
  connect(polyholes_, &QCheckBox::clicked, this, [this](bool checked) {
    PrintProfile changed = profile_.get();
    changed.polyholes = checked;
    write(changed);
  });
  connect(calibrate_, &QPushButton::clicked, this, [this] {
    if (onCalibrate_) onCalibrate_();
  });
  refresh();
}

QLineEdit* PrintProfileForm::lengthField(ProfileLength length) const {
  return fields_[printProfileFormDetail::indexOf(length)];
}

InspectorRow* PrintProfileForm::lengthRow(ProfileLength length) const {
  return rows_[printProfileFormDetail::indexOf(length)];
}

QWidget* PrintProfileForm::makeLengthRow(ProfileLength length) {
  const QString label = appText(profileLengthLabel(length));
  auto* field = new QLineEdit;
  field->setAccessibleName(label);
  auto* unitField = new UnitField(appText("mm"), field);
  auto* row = new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), label, unitField, this);
  fields_[printProfileFormDetail::indexOf(length)] = field;
  rows_[printProfileFormDetail::indexOf(length)] = row;
  // A field left without typing keeps a value from elsewhere that lies outside the range.
  connect(field, &QLineEdit::editingFinished, this, [this, length, field] {
    if (field->isModified()) commitLength(length);
  });
  return row;
}

void PrintProfileForm::commitLength(ProfileLength length) {
  QLineEdit* field = lengthField(length);
  field->setModified(false);
  const PrintProfile current = profile_.get();
  const std::optional<double> stored =
      committedLength(field->text().toStdString(), profileLengthRange(length, current), currentLocaleIdentifier());
  if (stored) write(withProfileLength(current, length, *stored));
  // Also puts back the shown value after text that was not a number.
  refresh();
}

void PrintProfileForm::write(const PrintProfile& changed) {
  if (profile_.set) profile_.set(changed);
  refresh();
}

void PrintProfileForm::setDisplayUnit(DisplayUnit unit) {
  unit_ = unit;
  refreshNozzleTexts();
}

void PrintProfileForm::refreshNozzleTexts() {
  for (int index = 0; index < nozzle_->count(); ++index) {
    nozzle_->setItemText(index, QString::fromStdString(nozzleOptionText(nozzle_->itemData(index).toDouble(), unit_,
                                                                        currentLocaleIdentifier())));
  }
}

void PrintProfileForm::refresh() {
  const PrintProfile profile = profile_.get();
  refreshNozzleTexts();
  {
    const QSignalBlocker blocker(nozzle_);
    // A diameter that is none of the options selects none, and is kept.
    nozzle_->setCurrentIndex(nozzle_->findData(profile.nozzleDiameter.value));
  }
  {
    const QSignalBlocker blocker(material_);
    material_->setCurrentIndex(material_->findData(static_cast<int>(profile.material)));
  }
  for (ProfileLength length : allProfileLengths) {
    QLineEdit* field = lengthField(length);
    const LengthRange range = profileLengthRange(length, profile);
    const QString help = QString::fromStdString(rangeHelpText(range, currentLocaleIdentifier()));
    field->setToolTip(help);
    lengthRow(length)->content()->setToolTip(help);
    if (field->hasFocus() && field->isModified()) continue;
    field->setText(
        QString::fromStdString(lengthFieldText(profileLengthValue(length, profile), currentLocaleIdentifier())));
    field->setModified(false);
  }
  supportFree_->setChecked(profile.supportFree);
  polyholes_->setChecked(profile.polyholes);
}

}  // namespace zelto
