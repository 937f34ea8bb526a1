#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "ZeltoApp/Core/SharedFolderPublishing.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Settings/ClaudeAppSection.hpp"
#include "ZeltoApp/Settings/ToolServerRegistration.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"

namespace zelto::claudeAppSectionTests {

// Sets an environment variable for the scope, or removes it; restores it afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* previous = std::getenv(name)) previous_ = previous;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (previous_) {
      ::setenv(name_, previous_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

struct Section {
  MemoryUserDefaults defaults;
  testing::RecordingDesktopApplications desktop;
  ClaudeAppSection view{defaults, desktop};

  QWidget* labelOf(QWidget& field) const { return view.form().labelForField(field.parentWidget()); }
};

TEST(ClaudeAppSectionTests, ExplainsTheRegistrationAndOffersBothTexts) {
  Section section;
  EXPECT_EQ(section.view.title(), "Claude pour ordinateur et Claude Code");
  auto* note = qobject_cast<QLabel*>(section.view.form().itemAt(0, QFormLayout::SpanningRole)->widget());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(),
            "Ajoutez Zelto comme serveur MCP dans l’app Claude : Claude choisit un gabarit et ses paramètres, Zelto "
            "construit, vérifie et ouvre la pièce. Claude ne dessine jamais la géométrie.");

  QPushButton& configuration = section.view.configurationButton();
  auto* configurationLabel = qobject_cast<QLabel*>(section.labelOf(configuration));
  ASSERT_NE(configurationLabel, nullptr);
  EXPECT_EQ(configurationLabel->text(), "Claude pour ordinateur");
  const QString pasteHelp =
      "À coller dans claude_desktop_config.json (Claude > Réglages > Développeur > Modifier la configuration)";
  EXPECT_EQ(configuration.parentWidget()->toolTip(), pasteHelp);
  EXPECT_EQ(configurationLabel->toolTip(), pasteHelp);

  QPushButton& command = section.view.commandButton();
  auto* commandLabel = qobject_cast<QLabel*>(section.labelOf(command));
  ASSERT_NE(commandLabel, nullptr);
  EXPECT_EQ(commandLabel->text(), "Claude Code");
  EXPECT_EQ(command.parentWidget()->toolTip(),
            QString::fromStdString(toolServerCommand(sharedFolderServerExecutablePath())));

  EXPECT_EQ(configuration.text(), "Copier la configuration");
  EXPECT_EQ(command.text(), "Copier la commande");
}

TEST(ClaudeAppSectionTests, CopyingPutsTheTextOnTheClipboardAndMarksTheButton) {
  Section section;
  const std::string server = sharedFolderServerExecutablePath();
  QApplication::clipboard()->setText("before");

  section.view.configurationButton().click();
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(toolServerConfiguration(server)));
  EXPECT_EQ(section.view.configurationButton().text(), "Copiée");
  EXPECT_EQ(section.view.commandButton().text(), "Copier la commande");
  EXPECT_EQ(section.view.copied(), ClaudeAppSection::Copied::desktop);

  section.view.commandButton().click();
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(toolServerCommand(server)));
  EXPECT_EQ(section.view.configurationButton().text(), "Copier la configuration");
  EXPECT_EQ(section.view.commandButton().text(), "Copiée");
  EXPECT_EQ(section.view.copied(), ClaudeAppSection::Copied::code);
}

TEST(ClaudeAppSectionTests, TheToggleStartsOffAndWritesAtOnce) {
  Section section;
  QCheckBox& toggle = section.view.sharesOpenPartToggle();
  EXPECT_EQ(toggle.text(), "Claude peut lire la pièce ouverte");
  EXPECT_FALSE(toggle.isChecked());
  EXPECT_EQ(section.defaults.string(ClaudeAppSection::sharesOpenPartKey), std::nullopt);
  auto* subtitle = toggle.parentWidget()->findChild<QLabel*>();
  ASSERT_NE(subtitle, nullptr);
  EXPECT_EQ(subtitle->text(), "Gabarit et paramètres, ou recette, sans la conversation.");

  toggle.click();
  EXPECT_EQ(section.defaults.string(ClaudeAppSection::sharesOpenPartKey), "true");
  toggle.click();
  EXPECT_EQ(section.defaults.string(ClaudeAppSection::sharesOpenPartKey), "false");

  section.defaults.setString(ClaudeAppSection::sharesOpenPartKey, "true");
  EXPECT_TRUE(toggle.isChecked());
  MemoryUserDefaults stored;
  stored.setString(ClaudeAppSection::sharesOpenPartKey, "true");
  testing::RecordingDesktopApplications desktop;
  EXPECT_TRUE(ClaudeAppSection(stored, desktop).sharesOpenPartToggle().isChecked());
}

TEST(ClaudeAppSectionTests, WithoutASharedFolderThereIsNoInboxButton) {
  const ScopedEnvironment noHome("HOME", nullptr);
  ASSERT_EQ(sharedFolderInboxURL(), std::nullopt);
  Section section;
  EXPECT_EQ(section.view.form().rowCount(), 4);
  EXPECT_EQ(section.view.inboxButton(), nullptr);
}

TEST(ClaudeAppSectionTests, TheInboxButtonCreatesTheFolderAndRevealsIt) {
  const std::optional<std::filesystem::path> inbox = sharedFolderInboxURL();
  ASSERT_TRUE(inbox.has_value());
  std::filesystem::remove_all(*inbox);
  Section section;
  EXPECT_EQ(section.view.form().rowCount(), 5);
  ASSERT_NE(section.view.inboxButton(), nullptr);
  EXPECT_EQ(section.view.inboxButton()->text(), "Afficher les pièces créées par Claude");
  section.view.inboxButton()->click();
  EXPECT_TRUE(std::filesystem::is_directory(*inbox));
  EXPECT_EQ(section.desktop.calls, std::vector<std::string>{"reveal " + inbox->string()});
}

}  // namespace zelto::claudeAppSectionTests
