#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUuid>

#include "ZeltoApp/Export/ExportModel.hpp"
#include "ZeltoApp/Profiles/NamedPrintProfile.hpp"

class QFileDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

template <typename T>
class QFutureWatcher;

namespace zelto {

class CalibrationAssistantModel;
class DesktopApplications;
class PrintProfileStore;
class StatusBadge;
class UserDefaults;

// The coupon's export source for a profile: the "calibration.fit" template with its form's
// defaults, built with the profile's settings. Blocks while the part is built; throws
// GenerationError, or CalibrationCouponMissing when the catalogue lacks the template.
ExportSource makeCouponSource(const PrintProfile& settings);

// The catalogue has no calibration coupon; `what()` is the French sentence the user reads.
class CalibrationCouponMissing : public std::exception {
 public:
  const char* what() const noexcept override;
};

// What the user reads of a failed coupon task.
QString couponFailureText(const std::exception_ptr& failure);

// The five-step sheet that calibrates one printer profile: why, print the coupon, measure its
// holes, try its pins, apply. Nothing is written before "Appliquer au profil"; the coupon is built
// and handed over off the user's thread. "Enregistrer en 3MF…" asks where at once and makes the
// coupon while the user chooses; the file is written once both are done.
class CalibrationAssistantDialog : public QDialog {
  Q_OBJECT

 public:
  // Hands the coupon to a slicer, off the user's thread; false when no application opens 3MF
  // files. Throws what `openInSlicer` throws.
  using SlicerOpener = std::function<bool(const ExportSource&)>;
  // Makes the coupon's source for the settings, off the user's thread; throws as makeCouponSource.
  using CouponMaker = std::function<ExportSource(const PrintProfile&)>;

  // Calibrates the profile `profileID`, or the active profile when no profile has that id. Without
  // an opener the coupon goes to the slicer chosen in the settings through `desktop`.
  CalibrationAssistantDialog(PrintProfileStore& store, const QUuid& profileID, UserDefaults& defaults,
                             DesktopApplications& desktop, SlicerOpener openSlicer = {}, QWidget* parent = nullptr);
  ~CalibrationAssistantDialog() override;

  CalibrationAssistantModel& model() const { return *model_; }
  // The profile being calibrated, read afresh from the store.
  NamedPrintProfile profile() const;
  const std::optional<QString>& couponMessage() const { return couponMessage_; }
  bool isCouponTaskRunning() const { return couponTaskRunning_; }

  // The coupon is made with `make` in place of makeCouponSource, from the next save on.
  void setCouponMaker(CouponMaker make);

  void sliceCoupon();
  void saveCoupon();
  // Writes the result into the profile and closes the sheet.
  void apply();

 signals:
  // A coupon task ended, well or not.
  void couponTaskFinished();

 private:
  struct CouponOutcome;

  void buildStep();
  void refresh();
  void refreshHoles();
  void profilesChanged();
  void startCouponTask(std::function<CouponOutcome()> work, std::function<void(CouponOutcome)> done);
  void startPackage(const PrintProfile& settings);
  void packageMade();
  void showSaveDialog();
  void writeChosenFile();
  void endSave(std::optional<QString> message);

  QWidget* whyStep();
  QWidget* printStep();
  QWidget* holesStep();
  QWidget* fitStep();
  QWidget* applyStep();

  PrintProfileStore& store_;
  UserDefaults& defaults_;
  DesktopApplications& desktop_;
  SlicerOpener openSlicer_;
  CalibrationAssistantModel* model_;
  std::optional<QString> couponMessage_;
  std::optional<QString> rebindNotice_;
  bool couponTaskRunning_ = false;
  CouponMaker makeCoupon_ = makeCouponSource;
  // The coupon's 3MF package, made or being made for `packageSettings_`. It is kept while the sheet
  // lives, so that a cancelled save loses nothing; a failed one is made again at the next save.
  std::optional<PrintProfile> packageSettings_;
  QFutureWatcher<CouponOutcome>* package_ = nullptr;
  // A save runs from the press until the file is written, the dialog cancelled or the making failed.
  bool saving_ = false;
  QPointer<QFileDialog> saveDialog_;
  std::optional<QString> savePath_;

  QLabel* title_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* progressCaption_ = nullptr;
  StatusBadge* rebindBadge_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* backButton_ = nullptr;
  QPushButton* primaryButton_ = nullptr;
  // Widgets of the step shown, when it has them.
  QPushButton* sliceButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  StatusBadge* couponBadge_ = nullptr;
  std::vector<QLineEdit*> measurementFields_;
  std::vector<QLabel*> holeUnits_;
  std::vector<StatusBadge*> holeWarnings_;
  QLabel* holesCaption_ = nullptr;
  QWidget* summaryBox_ = nullptr;
  QLabel* summary_ = nullptr;
};

}  // namespace zelto
