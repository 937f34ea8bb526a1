#pragma once

#include <QDialog>

#include "ZeltoApp/Export/ExportSheetModel.hpp"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace zelto {

class StatusBadge;

// The dialog in which the user exports the part of a window: format, orientation and unit, the
// main print finding, the options, then Qt's own save dialog. It deletes itself when closed, and
// a build still running then goes nowhere.
class ExportSheet : public QDialog {
  Q_OBJECT

 public:
  ExportSheet(ExportSource source, QString summary, UserDefaults& defaults, DesktopApplications& desktop,
              QWidget* parent = nullptr);

  ExportSheetModel& model() { return *model_; }
  QPushButton& exportButton() { return *exportButton_; }
  QPushButton& cancelButton() { return *cancelButton_; }

 private:
  QWidget* makeFormatChoice();
  QWidget* makeOrientationRow();
  QWidget* makeUnitChoice();
  QWidget* makePrintability();
  void refresh();
  void showSaveDialog();

  ExportSheetModel* model_;
  QButtonGroup* formats_ = nullptr;
  QButtonGroup* orientations_ = nullptr;
  QButtonGroup* units_ = nullptr;
  QWidget* unitChoice_ = nullptr;
  QCheckBox* includesDesign_ = nullptr;
  QCheckBox* opensSlicer_ = nullptr;
  QCheckBox* addsToDruvel_ = nullptr;
  StatusBadge* failure_ = nullptr;
  QPushButton* exportButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace zelto
