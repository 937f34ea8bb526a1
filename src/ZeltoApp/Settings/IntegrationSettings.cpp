#include "ZeltoApp/Settings/IntegrationSettings.hpp"

#include <filesystem>
#include <optional>

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/DesktopApplications.hpp"
#include "ZeltoApp/Export/ExportSheetModel.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto {

namespace {

// The name a path gives when no application can be read from it (one removed since): its file
// name, without the desktop entry's extension.
QString nameFromPath(const std::filesystem::path& path) {
  const std::filesystem::path name = path.extension() == ".desktop" ? path.stem() : path.filename();
  return QString::fromStdString(withoutAppSuffix(name.string()));
}

}  // namespace

IntegrationSettings::IntegrationSettings(UserDefaults& defaults, DesktopApplications& desktop, QWidget* parent)
    : QWidget(parent),
      defaults_(defaults),
      desktop_(desktop),
      form_(new QFormLayout(this)),
      slicerName_(new QLabel),
      choose_(new QPushButton(appText("Choisir…"))),
      systemDefault_(new QPushButton(appText("Par défaut du système"))),
      druvelBadge_(new StatusBadge(StatusLevel::info, appText("Non installé"))) {
  form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  auto* slicerBox = new QWidget;
  auto* slicerStack = new QVBoxLayout(slicerBox);
  slicerStack->setContentsMargins(0, 0, 0, 0);
  slicerStack->setSpacing(4);
  slicerName_->setTextFormat(Qt::PlainText);
  slicerStack->addWidget(slicerName_, 0, Qt::AlignRight);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(choose_);
  buttons->addWidget(systemDefault_);
  slicerStack->addLayout(buttons);
  form_->addRow(appText("Trancheur"), slicerBox);
  slicerNote_ = makePlainCaption(appText("« Trancher » (Ctrl+Maj+T) ouvre la pièce en 3MF dans cette app."));
  form_->addRow(slicerNote_);

  auto* badgeBox = new QWidget;
  auto* badgeRow = new QHBoxLayout(badgeBox);
  badgeRow->setContentsMargins(0, 0, 0, 0);
  badgeRow->addStretch(1);
  badgeRow->addWidget(druvelBadge_);
  form_->addRow(appText("Druvel"), badgeBox);
  druvelNote_ = makePlainCaption(
      appText("La fiche d’export peut ajouter chaque fichier exporté au catalogue de Druvel, avec le gabarit et ses "
              "paramètres dans le 3MF."));
  form_->addRow(druvelNote_);

  connect(choose_, &QPushButton::clicked, this, &IntegrationSettings::chooseSlicer);
  connect(systemDefault_, &QPushButton::clicked, this, &IntegrationSettings::useSystemDefault);
  connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
    if (key == slicerKey) {
      refresh();
    }
  });
}

void IntegrationSettings::chooseSlicer() {
  if (chooser_) {
    chooser_->raise();
    return;
  }
  auto* dialog = new QFileDialog(this, appText("Choisir…"), QString::fromLatin1(applicationsFolder));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setNameFilters({appText("Applications (*.desktop)"), appText("Tous les fichiers (*)")});
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
    if (!file.isEmpty()) {
      defaults_.setString(slicerKey, file);
    }
  });
  chooser_ = dialog;
  dialog->open();
}

void IntegrationSettings::useSystemDefault() { defaults_.setString(slicerKey, QString()); }

QString IntegrationSettings::slicerName() const {
  const QString stored = defaults_.string(slicerKey).value_or(QString());
  if (!stored.isEmpty()) {
    const std::filesystem::path path = stored.toStdString();
    if (const std::optional<DesktopApplication> application = desktop_.application(path)) {
      return QString::fromStdString(withoutAppSuffix(application->name));
    }
    return nameFromPath(path);
  }
  if (const std::optional<DesktopApplication> application = desktop_.defaultApplication(threeMFType)) {
    return appText("Par défaut du système (%1)", QString::fromStdString(withoutAppSuffix(application->name)));
  }
  return appText("Aucune app n’ouvre les fichiers 3MF");
}

void IntegrationSettings::refresh() {
  slicerName_->setText(slicerName());
  systemDefault_->setVisible(!defaults_.string(slicerKey).value_or(QString()).isEmpty());
  if (druvelIsInstalled(desktop_)) {
    druvelBadge_->setLevel(StatusLevel::ok);
    druvelBadge_->setText(appText("Installé"));
  } else {
    druvelBadge_->setLevel(StatusLevel::info);
    druvelBadge_->setText(appText("Non installé"));
  }
}

void IntegrationSettings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

}  // namespace zelto
