#include "ZeltoApp/Settings/GeneralSettings.hpp"

#include <QButtonGroup>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"

namespace zelto {

GeneralSettings::GeneralSettings(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent),
      defaults_(defaults),
      form_(new QFormLayout(this)),
      unitGroup_(new QButtonGroup(this)),
      exportNote_(new QLabel) {
  auto* options = new QWidget;
  auto* stack = new QVBoxLayout(options);
  stack->setContentsMargins(0, 0, 0, 0);
  const std::map<DisplayUnit, QString> titles{
      {DisplayUnit::millimeters, appText("Millimètres")},
      {DisplayUnit::inches, appText("Pouces")},
  };
  for (const DisplayUnit unit : allDisplayUnits) {
    auto* option = new QRadioButton(titles.at(unit));
    unitGroup_->addButton(option, static_cast<int>(unit));
    stack->addWidget(option);
    options_[unit] = option;
  }
  form_->addRow(appText("Unité d’affichage"), options);

  exportNote_->setText(
      appText("Les fichiers exportés restent en millimètres, sauf choix contraire dans la fiche d’export."));
  exportNote_->setTextFormat(Qt::PlainText);
  exportNote_->setWordWrap(true);
  exportNote_->setFont(Font::zeltoCaption());
  setSecondaryForeground(*exportNote_);
  form_->addRow(exportNote_);

  showCurrentUnit();
  // Only a click writes: showing the locale's unit must leave "display.unit" absent.
  connect(unitGroup_, &QButtonGroup::idClicked, this, [this](int id) {
    const auto unit = static_cast<DisplayUnit>(id);
    defaults_.setString(displayUnitDefaultsKey, QString::fromUtf8(rawValue(unit).data()));
  });
  connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
    if (key == displayUnitDefaultsKey) {
      showCurrentUnit();
    }
  });
}

void GeneralSettings::showCurrentUnit() { options_.at(currentDisplayUnit(defaults_))->setChecked(true); }

}  // namespace zelto
