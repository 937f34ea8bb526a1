#include "ZeltoApp/Settings/IntelligenceSettings.hpp"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Settings/ClaudeAppSection.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {

QString usageText(PrivateCloudStatus::Usage usage) {
  switch (usage) {
    case PrivateCloudStatus::Usage::belowLimit:
      return appText("Sous la limite");
    case PrivateCloudStatus::Usage::approachingLimit:
      return appText("Limite bientôt atteinte");
    case PrivateCloudStatus::Usage::limitReached:
      return appText("Limite atteinte");
  }
  return {};
}

StatusLevel usageLevel(PrivateCloudStatus::Usage usage) {
  switch (usage) {
    case PrivateCloudStatus::Usage::belowLimit:
      return StatusLevel::ok;
    case PrivateCloudStatus::Usage::approachingLimit:
      return StatusLevel::warning;
    case PrivateCloudStatus::Usage::limitReached:
      return StatusLevel::blocking;
  }
  return StatusLevel::info;
}

// The abbreviated date and the short time of the current locale ("15 déc. 2026 14:30").
QString resetDateText(const PrivateCloudStatus::Date& date) {
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(milliseconds).toLocalTime();
  const QLocale locale;
  return locale.toString(local.date(), QStringLiteral("d MMM yyyy")) + QLatin1Char(' ') +
         locale.toString(local.time(), QLocale::ShortFormat);
}

}  // namespace

AvailabilityBadge::AvailabilityBadge(AssistantAvailability availability, QWidget* parent)
    : StatusBadge(StatusLevel::ok, QString(), parent), availability_(availability) {
  setAvailability(availability);
}

void AvailabilityBadge::setAvailability(AssistantAvailability availability) {
  availability_ = availability;
  if (isAvailable(availability)) {
    setLevel(StatusLevel::ok);
    setText(appText("Disponible"));
    return;
  }
  setLevel(StatusLevel::warning);
  const std::optional<std::string> reason = explanation(availability);
  setText(reason ? QString::fromStdString(*reason) : appText("Indisponible"));
}

QString privacyNote(AssistantEngine engine) {
  if (engine == AssistantEngine::onDevice) {
    return appText(
        "Vos descriptions et vos pièces restent sur cet ordinateur : aucune donnée n’est envoyée sur Internet.");
  }
  return appText(
      "Vos descriptions et les paramètres de la pièce en cours sont envoyés à %1. Les pièces restent calculées sur cet "
      "ordinateur.",
      QString::fromStdString(badge(engine)));
}

IntelligenceSettings::IntelligenceSettings(EngineSettings& engines, DesktopApplications& desktop,
                                           CloudStatusProvider cloudStatus, QWidget* parent)
    : QWidget(parent), engines_(engines), cloudStatus_(std::move(cloudStatus)), cloud_(cloudStatus_()) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll);

  auto* content = new QWidget;
  auto* stack = new QVBoxLayout(content);
  const int margin = static_cast<int>(ZeltoSpacing::large);
  stack->setContentsMargins(margin, margin, margin, margin);
  stack->setSpacing(static_cast<int>(ZeltoSpacing::medium));
  stack->addWidget(buildEngineSection());
  stack->addWidget(buildCloudSection());
  stack->addWidget(buildClaudeSection());
  claudeAppSection_ = new ClaudeAppSection(engines_.defaults(), desktop);
  stack->addWidget(claudeAppSection_);
  privacyNote_ = makePlainCaption(QString());
  stack->addWidget(privacyNote_);
  stack->addStretch(1);
  scroll->setWidget(content);

  connect(&engines_, &EngineSettings::preferredChanged, this, &IntelligenceSettings::refresh);
  connect(&engines_, &EngineSettings::hasClaudeKeyChanged, this, &IntelligenceSettings::refresh);
  connect(&engines_, &EngineSettings::lastErrorChanged, this, &IntelligenceSettings::refresh);
  connect(&engines_, &EngineSettings::claudeModelChanged, this, &IntelligenceSettings::refresh);
  refreshCloud();
  refresh();
}

QString IntelligenceSettings::engineDescription(AssistantEngine engine) {
  switch (engine) {
    case AssistantEngine::onDevice:
      return appText("Hors ligne et sans limite. Recommandé.");
    case AssistantEngine::privateCloud:
      return appText("Contexte plus grand et raisonnement, avec une limite quotidienne. Connexion requise.");
    case AssistantEngine::claude:
      return appText("Modèle d’Anthropic, avec votre propre clé. Connexion requise.");
  }
  return {};
}

QWidget* IntelligenceSettings::buildEngineSection() {
  auto* section = new QGroupBox;
  auto* form = new QFormLayout(section);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  auto* picker = new QWidget;
  picker->setAccessibleName(appText("Moteur de l’assistant"));
  auto* options = new QVBoxLayout(picker);
  options->setContentsMargins(0, 0, 0, 0);
  options->setSpacing(static_cast<int>(ZeltoSpacing::small));
  engineGroup_ = new QButtonGroup(this);
  engineGroup_->setExclusive(true);
  for (const AssistantEngine engine : allAssistantEngines) {
    auto* option = new QWidget;
    auto* optionStack = new QVBoxLayout(option);
    optionStack->setContentsMargins(0, 0, 0, 0);
    optionStack->setSpacing(static_cast<int>(ZeltoSpacing::xxSmall));
    auto* radio = new QRadioButton(QString::fromStdString(label(engine)));
    radio->setObjectName(QStringLiteral("zelto.engine.") + QString::fromUtf8(rawValue(engine).data()));
    auto* caption = makePlainCaption(engineDescription(engine));
    // The description sits under the title, past the radio's indicator.
    caption->setContentsMargins(radio->iconSize().width() + 8, 0, 0, 0);
    radio->setAccessibleDescription(caption->text());
    optionStack->addWidget(radio);
    optionStack->addWidget(caption);
    options->addWidget(option);
    engineGroup_->addButton(radio, static_cast<int>(engine));
    options_[engine] = radio;
    optionCaptions_[engine] = caption;
    connect(radio, &QRadioButton::clicked, this, [this, engine] {
      if (engines_.preferred() != engine) {
        engines_.setPreferred(engine);
      }
    });
  }
  form->addRow(appText("Moteur de l’assistant"), picker);
  stateBadge_ = new AvailabilityBadge(AssistantAvailability::available);
  form->addRow(appText("État"), stateBadge_);
  return section;
}

QGroupBox* IntelligenceSettings::buildCloudSection() {
  cloudSection_ = new QGroupBox(appText("Cloud privé"));
  cloudForm_ = new QFormLayout(cloudSection_);
  cloudForm_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  return cloudSection_;
}

QGroupBox* IntelligenceSettings::buildClaudeSection() {
  claudeSection_ = new QGroupBox(appText("Claude"));
  auto* form = new QFormLayout(claudeSection_);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  auto* keyRows = new QWidget;
  auto* keyStack = new QVBoxLayout(keyRows);
  keyStack->setContentsMargins(0, 0, 0, 0);

  storedKeyRow_ = new QWidget;
  auto* stored = new QHBoxLayout(storedKeyRow_);
  stored->setContentsMargins(0, 0, 0, 0);
  storedKey_ = new QLabel(appText("Enregistrée dans le trousseau"));
  removeKey_ = new QPushButton(appText("Supprimer"));
  removeKey_->setObjectName(QStringLiteral("zelto.removeKey"));
  connect(removeKey_, &QPushButton::clicked, this, &IntelligenceSettings::confirmKeyRemoval);
  stored->addWidget(storedKey_, 1);
  stored->addWidget(removeKey_);
  keyStack->addWidget(storedKeyRow_);

  keyEntryRow_ = new QWidget;
  auto* entry = new QHBoxLayout(keyEntryRow_);
  entry->setContentsMargins(0, 0, 0, 0);
  keyField_ = new QLineEdit;
  keyField_->setObjectName(QStringLiteral("zelto.apiKey"));
  keyField_->setEchoMode(QLineEdit::Password);
  keyField_->setAccessibleName(appText("Clé API"));
  keyField_->setPlaceholderText(QStringLiteral("sk-ant-…"));
  saveKey_ = new QPushButton(appText("Enregistrer"));
  saveKey_->setObjectName(QStringLiteral("zelto.saveKey"));
  saveKey_->setEnabled(false);
  connect(keyField_, &QLineEdit::textChanged, this,
          [this](const QString& text) { saveKey_->setEnabled(!text.trimmed().isEmpty()); });
  connect(keyField_, &QLineEdit::returnPressed, this, &IntelligenceSettings::saveKey);
  connect(saveKey_, &QPushButton::clicked, this, &IntelligenceSettings::saveKey);
  entry->addWidget(keyField_, 1);
  entry->addWidget(saveKey_);
  keyStack->addWidget(keyEntryRow_);
  form->addRow(appText("Clé API"), keyRows);

  modelPicker_ = new QComboBox;
  modelPicker_->setObjectName(QStringLiteral("zelto.claudeModel"));
  for (const ClaudeModelChoice& model : claudeModels) {
    modelPicker_->addItem(QString::fromUtf8(model.label), QString::fromUtf8(model.identifier));
  }
  connect(modelPicker_, &QComboBox::activated, this, &IntelligenceSettings::chooseModel);
  form->addRow(appText("Modèle"), modelPicker_);

  billingNote_ = makePlainCaption(
      appText("Les demandes à Claude sont facturées sur votre compte Anthropic. Seuls la description et les "
              "paramètres de la pièce sont envoyés, jamais un fichier."));
  form->addRow(billingNote_);
  errorBadge_ = new StatusBadge(StatusLevel::blocking, QString());
  errorBadge_->setFont(Font::zeltoCaption());
  form->addRow(errorBadge_);
  return claudeSection_;
}

void IntelligenceSettings::saveKey() {
  const QString typed = keyField_->text();
  if (typed.trimmed().isEmpty()) {
    return;
  }
  engines_.setClaudeKey(typed.toStdString());
  keyField_->clear();
}

void IntelligenceSettings::confirmKeyRemoval() {
  if (!removalConfirmation_.isNull()) {
    return;
  }
  const QString title = appText("Supprimer la clé API de Claude ?");
  auto* dialog = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
  dialog->setInformativeText(appText("Il faudra la saisir de nouveau pour utiliser Claude."));
  QPushButton* remove = dialog->addButton(appText("Supprimer"), QMessageBox::DestructiveRole);
  QPushButton* cancel = dialog->addButton(appText("Annuler"), QMessageBox::RejectRole);
  dialog->setDefaultButton(cancel);
  dialog->setEscapeButton(cancel);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton* clicked) {
    if (clicked == remove) {
      engines_.setClaudeKey(std::nullopt);
    }
  });
  removalConfirmation_ = dialog;
  dialog->open();
}

void IntelligenceSettings::chooseModel(int index) {
  if (index < 0 || index >= static_cast<int>(claudeModels.size())) {
    return;
  }
  const QString identifier = QString::fromUtf8(claudeModels[static_cast<std::size_t>(index)].identifier);
  engines_.setClaudeModel(identifier);
  engines_.defaults().setString(EngineSettings::modelKey, identifier);
}

void IntelligenceSettings::refresh() {
  const AssistantEngine preferred = engines_.preferred();
  // The remote engine's availability reads the keyring: once per engine and refresh.
  std::map<AssistantEngine, AssistantAvailability> availability;
  for (const AssistantEngine engine : allAssistantEngines) {
    availability[engine] = engines_.availability(engine);
    QRadioButton* option = options_.at(engine);
    const bool enabled = isAvailable(availability[engine]) || engine == preferred;
    option->setEnabled(enabled);
    optionCaptions_.at(engine)->setEnabled(enabled);
    option->setChecked(engine == preferred);
  }
  stateBadge_->setAvailability(availability[preferred]);

  const bool hasKey = engines_.hasClaudeKey();
  storedKeyRow_->setVisible(hasKey);
  keyEntryRow_->setVisible(!hasKey);

  int modelIndex = -1;
  for (std::size_t index = 0; index < claudeModels.size(); ++index) {
    if (engines_.claudeModel() == QString::fromUtf8(claudeModels[index].identifier)) {
      modelIndex = static_cast<int>(index);
    }
  }
  modelPicker_->setCurrentIndex(modelIndex);

  if (const std::optional<AppError>& error = engines_.lastError()) {
    errorBadge_->setText(error->description());
    errorBadge_->show();
  } else {
    errorBadge_->hide();
  }
  privacyNote_->setText(privacyNote(preferred));
}

void IntelligenceSettings::refreshCloud() {
  while (cloudForm_->rowCount() > 0) {
    cloudForm_->removeRow(0);
  }
  cloudForm_->addRow(appText("Disponibilité"), new AvailabilityBadge(cloud_.availability()));
  if (!isAvailable(cloud_.availability())) {
    return;
  }
  cloudForm_->addRow(appText("Limite quotidienne"),
                     new StatusBadge(usageLevel(cloud_.usage()), usageText(cloud_.usage())));
  if (const std::optional<PrivateCloudStatus::Date>& reset = cloud_.resetDate()) {
    cloudForm_->addRow(appText("Renouvellement"), new QLabel(resetDateText(*reset)));
  }
  if (cloud_.canIncreaseLimit()) {
    auto* increase = new QPushButton(appText("Options pour relever la limite…"));
    connect(increase, &QPushButton::clicked, this, [] { PrivateCloudStatus::showLimitIncreaseOptions(); });
    cloudForm_->addRow(increase);
  }
}

void IntelligenceSettings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The cloud's rows are built again only when its status has changed since they were.
  PrivateCloudStatus status = cloudStatus_();
  if (status != cloud_) {
    cloud_ = std::move(status);
    refreshCloud();
  }
  refresh();
}

}  // namespace zelto
