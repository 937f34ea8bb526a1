#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoApp/Profiles/ProfileFormRules.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zelto {

class InspectorRow;

// Edits the ten settings of one printer profile in place. It keeps no profile: every committed
// change writes the whole settings, one field changed, through the host's setter, and `refresh`
// shows what the getter returns. Values outside a row's range that come from elsewhere are shown
// and kept until the user commits an entry in that row.
class PrintProfileForm : public QWidget {
  Q_OBJECT

 public:
  struct Binding {
    std::function<PrintProfile()> get;
    std::function<void(const PrintProfile&)> set;
  };

  // The nozzle options are written in `unit`; lengths are always millimetres.
  PrintProfileForm(Binding profile, std::function<void()> onCalibrate, DisplayUnit unit, QWidget* parent = nullptr);

  // Shows the bound settings again, keeping any text being typed in a field that has focus.
  void refresh();
  void setDisplayUnit(DisplayUnit unit);

  QComboBox* nozzleChoice() const { return nozzle_; }
  QComboBox* materialChoice() const { return material_; }
  QLineEdit* lengthField(ProfileLength length) const;
  InspectorRow* lengthRow(ProfileLength length) const;
  QCheckBox* supportFreeBox() const { return supportFree_; }
  QCheckBox* polyholesBox() const { return polyholes_; }
  QPushButton* calibrateButton() const { return calibrate_; }
  QWidget* bedGroup() const { return bedGroup_; }

 private:
  QWidget* makeLengthRow(ProfileLength length);
  void commitLength(ProfileLength length);
  void write(const PrintProfile& changed);
  void refreshNozzleTexts();

  Binding profile_;
  std::function<void()> onCalibrate_;
  DisplayUnit unit_;
  QComboBox* nozzle_;
  QComboBox* material_;
  std::array<QLineEdit*, allProfileLengths.size()> fields_{};
  std::array<InspectorRow*, allProfileLengths.size()> rows_{};
  QCheckBox* supportFree_;
  QCheckBox* polyholes_;
  QPushButton* calibrate_;
  QWidget* bedGroup_;
};

}  // namespace zelto
