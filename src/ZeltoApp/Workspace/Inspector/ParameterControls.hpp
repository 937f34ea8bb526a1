#pragma once

#include <string>
#include <vector>

#include <QRect>
#include <QSlider>
#include <QString>
#include <QWidget>

#include "ZeltoApp/Controls/LengthFieldModel.hpp"
#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoTemplates/Model/ParameterField.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;

namespace zelto {

class ChangeHighlight;
class WorkspaceViewModel;

// A tooltip that shows `text` as written: tooltips read text that looks like markup as rich text,
// which could draw or load what the text names, so such text is escaped first.
QString plainToolTip(const QString& text);

// The validation issues under one field, one badge each, in order.
class FieldIssues : public QWidget {
  Q_OBJECT

 public:
  explicit FieldIssues(QWidget* parent = nullptr);

  void setIssues(const std::vector<ValidationIssue>& issues);
  // The messages shown, in order.
  QStringList messages() const;

 private:
  QVBoxLayout* layout_;
  std::vector<std::pair<ValidationIssue::Severity, QString>> shown_;
};

// A slider over whole steps whose value screen readers hear as a text with its unit.
class StepSlider : public QSlider {
  Q_OBJECT

 public:
  explicit StepSlider(QWidget* parent = nullptr);

  void setAccessibleValue(const QString& text);
  QString accessibleValue() const { return accessibleValue_; }
  // The handle's rectangle, in the slider's coordinates.
  QRect handleRect() const;

 protected:
  // Trace the pointer on the slider (press, each move with the position it gives, release).
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString accessibleValue_;
};

// What every field's control shares: the rows of its kind, the issues of its key under them, the
// field's help as the tooltip of the whole, and the assistant's tint around it. Controls hold no
// values: `refresh` reads them again from the workspace, and every edit goes through
// `WorkspaceViewModel::setValue`.
class FieldControl : public QWidget {
  Q_OBJECT

 public:
  const ParameterField& field() const { return field_; }
  const ChangeHighlight& highlight() const { return *highlight_; }
  const FieldIssues& issues() const { return *issues_; }

  // Reads the value, the issues and the highlight of the field again. A text being typed in the
  // field (focused and edited) is left alone.
  void refresh();

 protected:
  FieldControl(ParameterField field, WorkspaceViewModel& workspace, QWidget* parent);

  // Where the kind's rows go, above the issues.
  QVBoxLayout& rows() { return *rows_; }
  void write(const ParameterValue& value);
  virtual void refreshValue() = 0;

  ParameterField field_;
  WorkspaceViewModel& workspace_;

 private:
  ChangeHighlight* highlight_;
  QVBoxLayout* rows_;
  FieldIssues* issues_;
};

// The picker of a choice field: a segmented row of buttons for up to three options, a pop-up
// menu for more. An option id that the field does not offer selects nothing.
class ChoicePicker : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::size_t segmentedLimit = 3;

  ChoicePicker(const ParameterField& field, std::vector<ChoiceOption> options, WorkspaceViewModel& workspace,
               QWidget* parent = nullptr);

  bool isSegmented() const { return options_.size() <= segmentedLimit; }
  // The id of the selected option, empty when none is.
  std::string selectedID() const;
  // Chooses the option at `index` as a click or a menu choice does.
  void choose(int index);
  void refresh();

 private:
  std::string key_;
  std::vector<ChoiceOption> options_;
  WorkspaceViewModel& workspace_;
  QButtonGroup* buttons_ = nullptr;
  QComboBox* menu_ = nullptr;
};

// A field label shown above its picker. The label is for the eye only: the picker carries the same
// text as its accessible name, and screen readers find the picker alone.
class LabelledAbove : public QWidget {
  Q_OBJECT

 public:
  LabelledAbove(const QString& text, QWidget* picker, QWidget* parent = nullptr);

  QLabel& label() const { return *label_; }
  QWidget* picker() const { return picker_; }

 private:
  QLabel* label_;
  QWidget* picker_;
};

// The control of a length, angle, toggle or choice field.
class ParameterControl : public FieldControl {
  Q_OBJECT

 public:
  ParameterControl(ParameterField field, WorkspaceViewModel& workspace, DisplayUnit unit, QWidget* parent = nullptr);

  // The parts of the kind, null where the kind has none.
  QLineEdit* textField() const { return text_; }
  StepSlider* slider() const { return slider_; }
  QCheckBox* checkBox() const { return check_; }
  ChoicePicker* picker() const { return picker_; }
  QString unitText() const { return unit_; }
  // The field label shown above a segmented picker; null otherwise.
  QLabel* choiceLabel() const { return choiceLabel_; }

 protected:
  void refreshValue() override;

 private:
  void buildMeasure(const LengthFieldModel& model, bool isAngle, DisplayUnit unit);
  void commitText();
  void moveSlider(int index);
  double storedNumber() const;
  void store(double number);
  QString fieldText(double stored) const;

  LengthFieldModel model_{{0, 0}, 1, 1};
  bool isAngle_ = false;
  int fieldDigits_ = 2;
  int spokenDigits_ = 1;
  QString unit_;
  QString spokenUnit_;
  QLineEdit* text_ = nullptr;
  StepSlider* slider_ = nullptr;
  QCheckBox* check_ = nullptr;
  ChoicePicker* picker_ = nullptr;
  QLabel* choiceLabel_ = nullptr;
};

// The control of an integer field: its text and a stepper, both within the field's range.
class IntegerField : public FieldControl {
  Q_OBJECT

 public:
  IntegerField(ParameterField field, WorkspaceViewModel& workspace, QWidget* parent = nullptr);

  QLineEdit* textField() const { return text_; }
  QSpinBox* stepper() const { return stepper_; }

 protected:
  void refreshValue() override;

 private:
  std::int64_t storedNumber() const;
  void store(std::int64_t number);
  void commitText();

  ClosedRange<std::int64_t> range_{0, 0};
  QLineEdit* text_ = nullptr;
  QSpinBox* stepper_ = nullptr;
};

// The controls of one section's fields, in order: an integer field for integers, a parameter
// control otherwise.
class FieldGroup : public QWidget {
  Q_OBJECT

 public:
  FieldGroup(const std::vector<ParameterField>& fields, WorkspaceViewModel& workspace, DisplayUnit unit,
             QWidget* parent = nullptr);

  const std::vector<FieldControl*>& controls() const { return controls_; }

 private:
  std::vector<FieldControl*> controls_;
};

}  // namespace zelto
