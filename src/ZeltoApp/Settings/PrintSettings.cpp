#include "ZeltoApp/Settings/PrintSettings.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"

#include <exception>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ZeltoApp/Controls/WrittenText.hpp"
#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/FailureCause.hpp"
#include "ZeltoApp/Core/ProfileFileName.hpp"
#include "ZeltoApp/Core/ZeltoFile.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantDialog.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Profiles/ReceivedProfile.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/TextScale.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {

QLabel* printCaption(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(Font::zeltoCaption());
  setSecondaryForeground(*label);
  return label;
}

QString abbreviatedDate(std::chrono::system_clock::time_point when, const QLocale& locale) {
  const icu::Locale icuLocale(locale.name().toStdString().c_str());
  const std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icuLocale));
  if (!format) {
    return locale.toString(QDateTime::fromSecsSinceEpoch(std::chrono::system_clock::to_time_t(when)).date(),
                           QLocale::ShortFormat);
  }
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  icu::UnicodeString text;
  format->format(static_cast<UDate>(milliseconds), text);
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace

QString calibrationLine(const std::optional<std::chrono::system_clock::time_point>& calibratedAt,
                        const QLocale& locale) {
  if (!calibratedAt) {
    return appText("Jamais calibré");
  }
  return appText("Calibré le %1", abbreviatedDate(*calibratedAt, locale));
}

ProfileRow::ProfileRow(const NamedPrintProfile& profile, bool isDefault, QWidget* parent)
    : QWidget(parent), name_(new QLabel(profile.name)) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(4, 2, 4, 2);
  stack->setSpacing(2);
  name_->setTextFormat(Qt::PlainText);
  stack->addWidget(name_);
  if (isDefault) {
    default_ = printCaption(appText("Par défaut"));
    stack->addWidget(default_);
  }
}

ProfileEditor::ProfileEditor(PrintProfileStore& store, const QUuid& id, std::function<void()> onCalibrate,
                             DisplayUnit unit, QWidget* parent)
    : QWidget(parent),
      store_(store),
      id_(id),
      nameField_(new QLineEdit),
      defaultBadge_(new StatusBadge(StatusLevel::ok, appText("Profil par défaut"))),
      makeDefault_(new QPushButton(appText("Utiliser par défaut"))),
      calibration_(printCaption(QString())),
      form_(new PrintProfileForm({[this] {
                                    const std::optional<NamedPrintProfile> profile = store_.profile(id_);
                                    return profile ? profile->settings : PrintProfile::standard();
                                  },
                                  [this](const PrintProfile& settings) { store_.update(id_, settings); }},
                                 std::move(onCalibrate), unit)) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(12);
  nameField_->setPlaceholderText(appText("Nom du profil"));
  nameField_->setAccessibleName(appText("Nom du profil"));
  stack->addWidget(nameField_);
  auto* line = new QHBoxLayout;
  line->addWidget(defaultBadge_);
  line->addWidget(makeDefault_);
  line->addStretch(1);
  line->addWidget(calibration_);
  stack->addLayout(line);
  stack->addWidget(form_);
  stack->addStretch(1);

  connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& name) { store_.rename(id_, name); });
  connect(makeDefault_, &QPushButton::clicked, this, [this] { store_.setDefault(id_); });
  connect(&store_, &PrintProfileStore::profilesChanged, this, &ProfileEditor::refresh);
  connect(&store_, &PrintProfileStore::defaultIDChanged, this, &ProfileEditor::refresh);
  refresh();
}

void ProfileEditor::refresh() {
  const std::optional<NamedPrintProfile> profile = store_.profile(id_);
  if (!profile) {
    return;
  }
  if (nameField_->text() != profile->name) {
    nameField_->setText(profile->name);
  }
  const bool isDefault = store_.defaultID() == id_;
  defaultBadge_->setVisible(isDefault);
  makeDefault_->setVisible(!isDefault);
  calibration_->setText(calibrationLine(profile->calibratedAt));
  form_->refresh();
}

PrintSettings::PrintSettings(PrintProfileStore& store, UserDefaults& defaults, DesktopApplications& desktop,
                             QWidget* parent)
    : QWidget(parent),
      store_(store),
      defaults_(defaults),
      desktop_(desktop),
      list_(new QListWidget),
      editorColumn_(new QVBoxLayout) {
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(16, 16, 16, 16);
  columns->setSpacing(16);
  columns->setAlignment(Qt::AlignTop);

  auto* left = new QVBoxLayout;
  left->setSpacing(8);
  list_->setFixedWidth(TextScale::scaled(ZeltoLayout::profileListWidth));
  list_->setMinimumHeight(190);
  list_->setAlternatingRowColors(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  left->addWidget(list_);

  auto* bar = new QHBoxLayout;
  bar->setSpacing(4);
  new_ = barButton("plus", appText("Nouveau profil"), appText("Nouveau profil, copie du profil sélectionné"));
  remove_ = barButton("minus", appText("Supprimer le profil"), appText("Supprimer le profil sélectionné"));
  share_ = barButton(
      "square.and.arrow.up", appText("Partager le profil"),
      appText("Enregistrer le profil sélectionné, avec sa calibration, dans un fichier .zeltoprofile à envoyer"));
  import_ = barButton("square.and.arrow.down", appText("Importer un profil"),
                      appText("Ajouter un profil reçu (.zeltoprofile)"));
  bar->addWidget(new_);
  bar->addWidget(remove_);
  bar->addStretch(1);
  bar->addWidget(share_);
  bar->addWidget(import_);
  left->addLayout(bar);
  columns->addLayout(left);

  editorColumn_->setContentsMargins(0, 0, 0, 0);
  columns->addLayout(editorColumn_, 1);

  connect(new_, &QToolButton::clicked, this, &PrintSettings::newProfile);
  connect(remove_, &QToolButton::clicked, this, &PrintSettings::confirmRemoval);
  connect(share_, &QToolButton::clicked, this, &PrintSettings::shareSelected);
  connect(import_, &QToolButton::clicked, this, &PrintSettings::chooseImport);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    if (rebuilding_) return;
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    selection_ = selected.isEmpty() ? std::nullopt : std::optional(selected.first()->data(Qt::UserRole).toUuid());
    showSelection();
  });
  connect(&store_, &PrintProfileStore::profilesChanged, this, [this] {
    if (!renameRowsInPlace()) rebuildList();
  });
  connect(&store_, &PrintProfileStore::defaultIDChanged, this, &PrintSettings::rebuildList);
  rebuildList();
}

QToolButton* PrintSettings::barButton(SymbolName symbol, const QString& title, const QString& help) {
  auto* button = new QToolButton;
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setIcon(SymbolIcon::named(symbol, palette().color(QPalette::ButtonText)));
  button->setText(title);
  button->setAccessibleName(title);
  button->setToolTip(help);
  return button;
}

ProfileRow* PrintSettings::row(int index) const {
  QListWidgetItem* item = list_->item(index);
  return item != nullptr ? qobject_cast<ProfileRow*>(list_->itemWidget(item)) : nullptr;
}

void PrintSettings::select(const std::optional<QUuid>& id) {
  selection_ = id;
  rebuildList();
}

void PrintSettings::rebuildList() {
  rebuilding_ = true;
  list_->clear();
  for (const NamedPrintProfile& profile : store_.profiles()) {
    auto* item = new QListWidgetItem(list_);
    item->setData(Qt::UserRole, profile.id);
    item->setData(Qt::AccessibleTextRole, profile.name);
    auto* widget = new ProfileRow(profile, profile.id == store_.defaultID());
    item->setSizeHint(widget->sizeHint());
    list_->setItemWidget(item, widget);
    if (selection_ == profile.id) {
      item->setSelected(true);
      list_->setCurrentItem(item);
    }
  }
  rebuilding_ = false;
  showSelection();
}

bool PrintSettings::renameRowsInPlace() {
  // A keystroke in the name field changes one name: the rows stay, only their texts change.
  const QList<NamedPrintProfile>& profiles = store_.profiles();
  if (list_->count() != profiles.size()) return false;
  for (int index = 0; index < list_->count(); ++index) {
    const bool isDefault = profiles[index].id == store_.defaultID();
    if (list_->item(index)->data(Qt::UserRole).toUuid() != profiles[index].id || row(index) == nullptr ||
        (row(index)->defaultLabel() != nullptr) != isDefault) {
      return false;
    }
  }
  for (int index = 0; index < list_->count(); ++index) {
    row(index)->nameLabel().setText(profiles[index].name);
    list_->item(index)->setData(Qt::AccessibleTextRole, profiles[index].name);
  }
  showSelection();
  return true;
}

void PrintSettings::showSelection() {
  remove_->setEnabled(store_.profiles().size() >= 2);
  const bool exists = selection_ && store_.profile(*selection_);
  share_->setVisible(exists && store_.document(*selection_).has_value());
  if (editor_ != nullptr && (!exists || editor_->id() != *selection_)) {
    delete editor_;
    editor_ = nullptr;
  }
  if (exists && editor_ == nullptr) {
    const QUuid id = *selection_;
    editor_ = new ProfileEditor(
        store_, id, [this, id] { calibrate(id); }, currentDisplayUnit(defaults_));
    editorColumn_->addWidget(editor_);
    editor_->show();
  }
}

void PrintSettings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!selection_) {
    select(store_.activeID());
  }
  if (const std::optional<QString> notice = store_.takeLoadNotice()) {
    QMessageBox* alert =
        makeWrittenAlert(QMessageBox::Warning, appText("Impression"), *notice, QString(), QMessageBox::Ok, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    loadNoticeAlert_ = alert;
    // Once the tab is on screen, so that the alert has a window to stand over.
    QMetaObject::invokeMethod(alert, [alert] { alert->open(); }, Qt::QueuedConnection);
  }
}

void PrintSettings::newProfile() { select(store_.duplicate(selection_).id); }

void PrintSettings::confirmRemoval() {
  const std::optional<NamedPrintProfile> profile = selection_ ? store_.profile(*selection_) : std::nullopt;
  const QString question = appText("Supprimer le profil « %1 » ?", profile ? profile->name : QString());
  QMessageBox* dialog =
      makeWrittenAlert(QMessageBox::Warning, question, question,
                       appText("Ses réglages et sa calibration seront perdus."), QMessageBox::Cancel, this);
  QPushButton* confirm = dialog->addButton(appText("Supprimer"), QMessageBox::DestructiveRole);
  dialog->setDefaultButton(QMessageBox::Cancel);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(confirm, &QPushButton::clicked, this, &PrintSettings::removeSelected);
  removalConfirmation_ = dialog;
  dialog->open();
}

void PrintSettings::removeSelected() {
  if (selection_) {
    store_.remove(*selection_);
  }
  select(store_.defaultID());
}

void PrintSettings::shareSelected() {
  const std::optional<PrintProfileDocument> document = selection_ ? store_.document(*selection_) : std::nullopt;
  if (!document) {
    return;
  }
  const QUuid id = *selection_;
  auto* dialog = new QFileDialog(this, appText("Partager le profil"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setNameFilter(appText("Profils Zelto (*.zeltoprofile)"));
  dialog->selectFile(QString::fromStdString(profileFileName(document->name)));
  connect(dialog, &QFileDialog::fileSelected, this, [this, id](const QString& file) {
    if (!file.isEmpty()) saveProfile(id, file.toStdString());
  });
  shareDialog_ = dialog;
  dialog->open();
}

bool PrintSettings::saveProfile(const QUuid& id, const std::filesystem::path& path) {
  const std::optional<PrintProfileDocument> document = store_.document(id);
  if (!document) {
    return false;
  }
  try {
    ZeltoProfileFile{*document}.write(path);
    return true;
  } catch (const std::exception& error) {
    const AppError failure = AppError::persistenceFailure(writeFailureCause(error));
    QMessageBox* warning = makeWrittenAlert(QMessageBox::Warning, appText("Partager le profil"), failure.description(),
                                            QString(), QMessageBox::Ok, this);
    warning->setAttribute(Qt::WA_DeleteOnClose);
    saveWarning_ = warning;
    warning->open();
    return false;
  }
}

void PrintSettings::chooseImport() {
  auto* dialog = new QFileDialog(this, appText("Importer un profil"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilter(appText("Profils Zelto (*.zeltoprofile)"));
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
    if (!file.isEmpty()) importProfile(file.toStdString());
  });
  importer_ = dialog;
  dialog->open();
}

void PrintSettings::importProfile(const std::filesystem::path& path) {
  std::variant<PrintProfileDocument, AppError> received = readReceivedProfile(path);
  if (const auto* document = std::get_if<PrintProfileDocument>(&received)) {
    select(store_.importProfile(*document).id);
    return;
  }
  if (importWarning_) importWarning_->close();
  QMessageBox* warning = makeWrittenAlert(QMessageBox::Warning, appText("Importer un profil"),
                                          std::get<AppError>(received).description(), QString(), QMessageBox::Ok, this);
  warning->setAttribute(Qt::WA_DeleteOnClose);
  importWarning_ = warning;
  warning->open();
}

void PrintSettings::calibrate(const QUuid& id) {
  if (calibrationSheet_) {
    calibrationSheet_->raise();
    return;
  }
  auto* sheet = new CalibrationAssistantDialog(store_, id, defaults_, desktop_, {}, this);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setWindowModality(Qt::WindowModal);
  calibrationSheet_ = sheet;
  sheet->open();
}

}  // namespace zelto
