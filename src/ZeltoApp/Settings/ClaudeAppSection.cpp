#include "ZeltoApp/Settings/ClaudeAppSection.hpp"

#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/SharedFolderPublishing.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/DesktopApplications.hpp"
#include "ZeltoApp/Settings/ToolServerRegistration.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"

namespace zelto {

namespace {

void putOnClipboard(const std::string& text) {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear(QClipboard::Clipboard);
  clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

// A form row's content: the button at the trailing edge, so that the tooltip covers the row.
QWidget* trailingButtonRow(QPushButton* button) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  layout->addWidget(button);
  return row;
}

}  // namespace

ClaudeAppSection::ClaudeAppSection(UserDefaults& defaults, DesktopApplications& desktop, QWidget* parent)
    : QGroupBox(appText("Claude pour ordinateur et Claude Code"), parent),
      defaults_(defaults),
      desktop_(desktop),
      form_(new QFormLayout(this)) {
  form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form_->addRow(makePlainCaption(
      appText("Ajoutez Zelto comme serveur MCP dans l’app Claude : Claude choisit un gabarit et ses paramètres, "
              "Zelto construit, vérifie et ouvre la pièce. Claude ne dessine jamais la géométrie.")));

  configurationButton_ = new QPushButton;
  configurationButton_->setObjectName(QStringLiteral("zelto.copyConfiguration"));
  connect(configurationButton_, &QPushButton::clicked, this, &ClaudeAppSection::copyConfiguration);
  configurationRow_ = trailingButtonRow(configurationButton_);
  form_->addRow(appText("Claude pour ordinateur"), configurationRow_);
  const QString pasteHelp =
      appText("À coller dans claude_desktop_config.json (Claude > Réglages > Développeur > Modifier la configuration)");
  configurationRow_->setToolTip(pasteHelp);
  form_->labelForField(configurationRow_)->setToolTip(pasteHelp);

  commandButton_ = new QPushButton;
  commandButton_->setObjectName(QStringLiteral("zelto.copyCommand"));
  connect(commandButton_, &QPushButton::clicked, this, &ClaudeAppSection::copyCommand);
  commandRow_ = trailingButtonRow(commandButton_);
  form_->addRow(appText("Claude Code"), commandRow_);

  auto* toggleBox = new QWidget;
  auto* toggleStack = new QVBoxLayout(toggleBox);
  toggleStack->setContentsMargins(0, 0, 0, 0);
  toggleStack->setSpacing(2);
  sharesOpenPart_ = new QCheckBox(appText("Claude peut lire la pièce ouverte"));
  sharesOpenPart_->setChecked(defaults_.string(sharesOpenPartKey) == QStringLiteral("true"));
  auto* subtitle = makePlainCaption(appText("Gabarit et paramètres, ou recette, sans la conversation."));
  subtitle->setContentsMargins(sharesOpenPart_->iconSize().width() + 6, 0, 0, 0);
  toggleStack->addWidget(sharesOpenPart_);
  toggleStack->addWidget(subtitle);
  connect(sharesOpenPart_, &QCheckBox::toggled, this, [this](bool on) {
    defaults_.setString(sharesOpenPartKey, on ? QStringLiteral("true") : QStringLiteral("false"));
  });
  connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
    if (key == sharesOpenPartKey) {
      sharesOpenPart_->setChecked(defaults_.string(sharesOpenPartKey) == QStringLiteral("true"));
    }
  });
  form_->addRow(toggleBox);

  if (sharedFolderInboxURL()) {
    inboxButton_ = new QPushButton(appText("Afficher les pièces créées par Claude"));
    inboxButton_->setObjectName(QStringLiteral("zelto.revealInbox"));
    connect(inboxButton_, &QPushButton::clicked, this, &ClaudeAppSection::revealInbox);
    form_->addRow(inboxButton_);
  }
  refresh();
}

void ClaudeAppSection::copyConfiguration() {
  putOnClipboard(toolServerConfiguration(sharedFolderServerExecutablePath()));
  copied_ = Copied::desktop;
  refresh();
}

void ClaudeAppSection::copyCommand() {
  putOnClipboard(toolServerCommand(sharedFolderServerExecutablePath()));
  copied_ = Copied::code;
  refresh();
}

void ClaudeAppSection::revealInbox() {
  const std::optional<std::filesystem::path> inbox = sharedFolderInboxURL();
  if (!inbox) {
    return;
  }
  std::error_code ignored;
  std::filesystem::create_directories(*inbox, ignored);
  try {
    desktop_.reveal(*inbox);
  } catch (const DesktopLaunchError&) {
    // Nothing is reported from here: the user sees no file manager and can open the folder by hand.
  }
}

void ClaudeAppSection::refresh() {
  configurationButton_->setText(copied_ == Copied::desktop ? appText("Copiée") : appText("Copier la configuration"));
  commandButton_->setText(copied_ == Copied::code ? appText("Copiée") : appText("Copier la commande"));
  const QString command = QString::fromStdString(toolServerCommand(sharedFolderServerExecutablePath()));
  commandRow_->setToolTip(command);
  form_->labelForField(commandRow_)->setToolTip(command);
}

void ClaudeAppSection::showEvent(QShowEvent* event) {
  QGroupBox::showEvent(event);
  refresh();
}

}  // namespace zelto
