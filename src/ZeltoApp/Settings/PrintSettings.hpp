#pragma once

#include <functional>

#include <chrono>
#include <filesystem>
#include <optional>

#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantDialog.hpp"
#include "ZeltoApp/Profiles/PrintProfileForm.hpp"
#include "ZeltoDesignSystem/SymbolName.hpp"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zelto {

class DesktopApplications;
class PrintProfileStore;
class StatusBadge;
class UserDefaults;
struct NamedPrintProfile;

// "Calibré le 12 janv. 2025" (the locale's abbreviated date, no time), or "Jamais calibré".
QString calibrationLine(const std::optional<std::chrono::system_clock::time_point>& calibratedAt,
                        const QLocale& locale = QLocale());

// One row of the profile list: the name as typed, and "Par défaut" under the default profile.
class ProfileRow : public QWidget {
  Q_OBJECT

 public:
  ProfileRow(const NamedPrintProfile& profile, bool isDefault, QWidget* parent = nullptr);

  QLabel& nameLabel() const { return *name_; }
  // Null unless the profile is the default.
  QLabel* defaultLabel() const { return default_; }

 private:
  QLabel* name_;
  QLabel* default_ = nullptr;
};

// The selected profile's name, whether it is the default, and when it was calibrated. Every
// keystroke renames the profile in the store; the store is the only copy, so the fields follow it.
class ProfileEditor : public QWidget {
  Q_OBJECT

 public:
  // `onCalibrate` opens the calibration assistant for the profile; the form's nozzle options are
  // written in `unit`.
  ProfileEditor(PrintProfileStore& store, const QUuid& id, std::function<void()> onCalibrate, DisplayUnit unit,
                QWidget* parent = nullptr);

  QUuid id() const { return id_; }
  QLineEdit& nameField() const { return *nameField_; }
  StatusBadge& defaultBadge() const { return *defaultBadge_; }
  QPushButton& makeDefaultButton() const { return *makeDefault_; }
  QLabel& calibrationLabel() const { return *calibration_; }
  PrintProfileForm& form() const { return *form_; }

  // Shows the stored profile again.
  void refresh();

 private:
  PrintProfileStore& store_;
  QUuid id_;
  QLineEdit* nameField_;
  StatusBadge* defaultBadge_;
  QPushButton* makeDefault_;
  QLabel* calibration_;
  PrintProfileForm* form_;
};

// The Printing tab of the settings: the shared store's profiles, with buttons to copy, remove,
// save to a file and import one, and the selected profile's editor. Every action goes straight to
// the store, which saves and tells every window.
class PrintSettings : public QWidget {
  Q_OBJECT

 public:
  PrintSettings(PrintProfileStore& store, UserDefaults& defaults, DesktopApplications& desktop,
                QWidget* parent = nullptr);

  std::optional<QUuid> selection() const { return selection_; }
  void select(const std::optional<QUuid>& id);

  // "Nouveau profil": a copy of the selected profile (the active one when nothing is selected).
  void newProfile();
  // "Supprimer le profil": asks first; only the dialog's "Supprimer" removes.
  void confirmRemoval();
  void removeSelected();
  // "Partager le profil": asks where to save the selected profile.
  void shareSelected();
  // Writes the profile's document; false after showing the warning when it cannot be written.
  bool saveProfile(const QUuid& id, const std::filesystem::path& path);
  // "Importer un profil": asks for a received file.
  void chooseImport();
  // Adds the profile a file holds and selects it; a file that cannot be read or holds no profile
  // changes nothing and says why in a warning.
  void importProfile(const std::filesystem::path& path);
  // Opens the calibration assistant for the profile.
  void calibrate(const QUuid& id);

  QListWidget& profileList() const { return *list_; }
  QToolButton& newButton() const { return *new_; }
  QToolButton& removeButton() const { return *remove_; }
  QToolButton& shareButton() const { return *share_; }
  QToolButton& importButton() const { return *import_; }
  // Null while nothing (or no existing profile) is selected.
  ProfileEditor* editor() const { return editor_; }
  ProfileRow* row(int index) const;
  QMessageBox* removalConfirmation() const { return removalConfirmation_.data(); }
  QFileDialog* importer() const { return importer_.data(); }
  QFileDialog* shareDialog() const { return shareDialog_.data(); }
  QMessageBox* saveWarning() const { return saveWarning_.data(); }
  QMessageBox* importWarning() const { return importWarning_.data(); }
  // Says, when the tab is shown, that some stored profiles could not be read, unless a main window
  // has said it already.
  QMessageBox* loadNoticeAlert() const { return loadNoticeAlert_.data(); }
  CalibrationAssistantDialog* calibrationSheet() const { return calibrationSheet_.data(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void rebuildList();
  bool renameRowsInPlace();
  void showSelection();
  QToolButton* barButton(SymbolName symbol, const QString& title, const QString& help);

  PrintProfileStore& store_;
  UserDefaults& defaults_;
  DesktopApplications& desktop_;
  std::optional<QUuid> selection_;
  bool rebuilding_ = false;
  QListWidget* list_;
  QToolButton* new_;
  QToolButton* remove_;
  QToolButton* share_;
  QToolButton* import_;
  QVBoxLayout* editorColumn_;
  ProfileEditor* editor_ = nullptr;
  QPointer<QMessageBox> removalConfirmation_;
  QPointer<QFileDialog> importer_;
  QPointer<QFileDialog> shareDialog_;
  QPointer<QMessageBox> saveWarning_;
  QPointer<QMessageBox> importWarning_;
  QPointer<QMessageBox> loadNoticeAlert_;
  QPointer<CalibrationAssistantDialog> calibrationSheet_;
};

}  // namespace zelto
