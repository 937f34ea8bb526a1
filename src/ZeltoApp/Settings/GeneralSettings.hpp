#pragma once

#include <map>

#include <QWidget>

#include "ZeltoApp/Core/DisplayUnit.hpp"

class QButtonGroup;
class QFormLayout;
class QLabel;
class QRadioButton;

namespace zelto {

class UserDefaults;

// The General tab of the settings: the unit lengths are shown in. It shows the unit the rest of
// the application uses (the stored choice, else the locale's) and writes only when the user picks
// one, so every view that reads "display.unit" follows at once.
class GeneralSettings : public QWidget {
  Q_OBJECT

 public:
  explicit GeneralSettings(UserDefaults& defaults, QWidget* parent = nullptr);

  QRadioButton& unitOption(DisplayUnit unit) const { return *options_.at(unit); }
  QFormLayout& form() const { return *form_; }
  QLabel& exportNote() const { return *exportNote_; }

 private:
  void showCurrentUnit();

  UserDefaults& defaults_;
  QFormLayout* form_;
  QButtonGroup* unitGroup_;
  std::map<DisplayUnit, QRadioButton*> options_;
  QLabel* exportNote_;
};

}  // namespace zelto
