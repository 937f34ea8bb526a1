#pragma once

#include <optional>

#include <QGroupBox>
#include <QString>

class QCheckBox;
class QFormLayout;
class QLabel;
class QPushButton;

namespace zelto {

class DesktopApplications;
class UserDefaults;

// The part of the Intelligence settings that registers the tool server with an outside assistant
// client: the configuration of its desktop application and the command line of its command-line
// tool, copied to the clipboard; whether the tool server may read the open part; and the folder
// where it leaves the parts it creates. The server's path is read again at every copy and show.
class ClaudeAppSection : public QGroupBox {
  Q_OBJECT

 public:
  enum class Copied { desktop, code };

  static constexpr const char* sharesOpenPartKey = "mcpSharesOpenPart";

  ClaudeAppSection(UserDefaults& defaults, DesktopApplications& desktop, QWidget* parent = nullptr);

  void copyConfiguration();
  void copyCommand();
  // Creates the Inbox folder when missing (a failure is ignored) and shows it in the file manager.
  void revealInbox();

  std::optional<Copied> copied() const { return copied_; }
  QFormLayout& form() const { return *form_; }
  QPushButton& configurationButton() const { return *configurationButton_; }
  QPushButton& commandButton() const { return *commandButton_; }
  QCheckBox& sharesOpenPartToggle() const { return *sharesOpenPart_; }
  // Null when there is no shared folder.
  QPushButton* inboxButton() const { return inboxButton_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();

  UserDefaults& defaults_;
  DesktopApplications& desktop_;
  std::optional<Copied> copied_;
  QFormLayout* form_;
  QWidget* configurationRow_ = nullptr;
  QWidget* commandRow_ = nullptr;
  QPushButton* configurationButton_ = nullptr;
  QPushButton* commandButton_ = nullptr;
  QCheckBox* sharesOpenPart_ = nullptr;
  QPushButton* inboxButton_ = nullptr;
};

}  // namespace zelto
