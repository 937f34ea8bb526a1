#include "ZeltoApp/Profiles/ProfilePicker.hpp"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoDesignSystem/InspectorRow.hpp"

namespace zelto {

ProfilePicker::ProfilePicker(PrintProfileStore& store, QWidget* parent)
    : QWidget(parent), store_(store), choice_(new QComboBox) {
  choice_->setAccessibleName(appText("Profil d’impression"));
  // Long names must not widen the inspector.
  choice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  choice_->setMinimumContentsLength(8);
  // The choice takes the row's width beside its label.
  choice_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  row_ = new InspectorRow(InspectorRowStyle::zeltoInspectorWideControl(), appText("Profil"), choice_, this);
  row_->setToolTip(appText("Les profils se gèrent dans Réglages > Impression."));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(row_);
  connect(choice_, &QComboBox::activated, this,
          [this](int index) { store_.setActiveID(choice_->itemData(index).toUuid()); });
  for (auto signal : {&PrintProfileStore::profilesChanged, &PrintProfileStore::defaultIDChanged,
                      &PrintProfileStore::activeIDChanged}) {
    connect(&store_, signal, this, &ProfilePicker::rebuild);
  }
  rebuild();
}

QString ProfilePicker::entryText(const NamedPrintProfile& profile, bool isDefault) {
  return isDefault ? appText("%1 (par défaut)", profile.name) : profile.name;
}

void ProfilePicker::rebuild() {
  const QSignalBlocker blocker(choice_);
  choice_->clear();
  // Items are plain text; the active profile falls back to the first one as the store does.
  for (const NamedPrintProfile& profile : store_.profiles()) {
    choice_->addItem(entryText(profile, profile.id == store_.defaultID()), profile.id);
  }
  choice_->setCurrentIndex(choice_->findData(store_.active().id));
}

}  // namespace zelto
