#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoApp/Core/GeneratedModel.hpp"

class QLabel;
class QVBoxLayout;

namespace zelto {

class BusyIndicator;
class DesktopApplications;
class InspectorRow;
class PrintProfileForm;
class PrintProfileStore;
class ProfilePicker;
class StatusBadge;
class UserDefaults;
class WorkspaceViewModel;

// Makes the calibration sheet for one profile of the store, parented to `parent`.
using CalibrationPresenter = std::function<QDialog*(PrintProfileStore& store, const QUuid& profileID, QWidget* parent)>;

// The application's calibration assistant, its coupon handed over through `desktop`.
CalibrationPresenter calibrationAssistantPresenter(UserDefaults& defaults, DesktopApplications& desktop);

// One labelled line of the model's description.
struct ModelRow {
  std::string label;
  std::string value;
};

// "Dimensions", "Volume", "Triangles" (grouped for the locale) and "Maillage" of a model.
std::vector<ModelRow> modelRows(const GeneratedModel& model, DisplayUnit unit, std::string_view localeIdentifier = {});

// The inspector's "Impression" tab: what the print check found, the printer profile in use with
// its settings edited in place and its calibration, and a short description of the model. It owns
// no data: it follows the workspace and its profile store, and every edit goes through them.
class PrintingPanel : public QWidget {
  Q_OBJECT

 public:
  PrintingPanel(WorkspaceViewModel& workspace, DisplayUnit unit, CalibrationPresenter presentCalibration,
                QWidget* parent = nullptr);

  bool isCalibrating() const { return isCalibrating_; }
  // The open calibration sheet, null when none is open.
  QDialog* calibrationSheet() const { return sheet_; }

  // Reads the workspace again.
  void refresh();
  void setDisplayUnit(DisplayUnit unit);

  QWidget* printability() const { return printability_; }
  // The badge of the error or of the clean report; null when none is shown.
  StatusBadge* printabilityBadge() const { return printabilityBadge_; }
  // The rows of the findings, each a badge above its remedy.
  std::vector<QWidget*> findingRows() const { return findingRows_; }
  BusyIndicator* spinner() const { return spinner_; }
  ProfilePicker* picker() const { return picker_; }
  PrintProfileForm* form() const { return form_; }
  // The model's description, hidden without a model.
  QWidget* modelSection() const { return modelSection_; }
  const std::vector<InspectorRow*>& modelRowWidgets() const { return modelRows_; }

 signals:
  void isCalibratingChanged(bool calibrating);

 private:
  void calibrate();
  void setCalibrating(bool calibrating);
  void refreshPrintability();
  void refreshModel();

  WorkspaceViewModel& workspace_;
  DisplayUnit unit_;
  CalibrationPresenter presentCalibration_;
  bool isCalibrating_ = false;
  QPointer<QDialog> sheet_;
  QWidget* printability_;
  QVBoxLayout* printabilityContent_;
  StatusBadge* printabilityBadge_ = nullptr;
  std::vector<QWidget*> findingRows_;
  BusyIndicator* spinner_ = nullptr;
  ProfilePicker* picker_;
  PrintProfileForm* form_;
  QWidget* modelSection_;
  std::vector<InspectorRow*> modelRows_;
};

}  // namespace zelto
