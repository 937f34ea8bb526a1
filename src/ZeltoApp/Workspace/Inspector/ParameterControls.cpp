#include "ZeltoApp/Workspace/Inspector/ParameterControls.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "ZeltoApp/Core/CurrentLocale.hpp"
#include "ZeltoApp/Core/LatencyTrace.hpp"
#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Workspace/Inspector/ChangeHighlight.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/InspectorRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/StatusLevel.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto {

namespace parameterControlsDetail {

// A slider read with its text value ("30°", "12,5 mm") rather than its step index.
class StepSliderAccessible : public QAccessibleWidget {
 public:
  explicit StepSliderAccessible(StepSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return static_cast<const StepSlider*>(widget())->accessibleValue();
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* stepSliderAccessible(const QString&, QObject* object) {
  if (auto* slider = qobject_cast<StepSlider*>(object)) return new StepSliderAccessible(slider);
  return nullptr;
}

void installStepSliderAccessibility() {
  static std::once_flag once;
  std::call_once(once, [] { QAccessible::installFactory(stepSliderAccessible); });
}

QString decimalText(double value, int maximumFractionDigits) {
  return QString::fromStdString(localizedDecimalText(value, maximumFractionDigits, currentLocaleIdentifier()));
}

QString label(const ParameterField& field) { return QString::fromStdString(field.label.string()); }

// Slider positions are step indices: position i stands for i × step. Ranges with more positions
// than this, or without a usable step, are cut into this many equal parts instead.
constexpr double maximumPositions = 100000;

bool usesStepIndices(const LengthFieldModel& model) {
  return std::isfinite(model.step) && model.step > 0 &&
         (model.range.upperBound - model.range.lowerBound) / model.step <= maximumPositions;
}

std::pair<int, int> sliderBounds(const LengthFieldModel& model) {
  if (!usesStepIndices(model)) return {0, static_cast<int>(maximumPositions)};
  const int low = static_cast<int>(std::ceil(model.range.lowerBound / model.step - 1e-9));
  const int high = static_cast<int>(std::floor(model.range.upperBound / model.step + 1e-9));
  return {low, std::max(low, high)};
}

double sliderNumber(const LengthFieldModel& model, int position) {
  if (usesStepIndices(model)) return position * model.step;
  return model.range.lowerBound + (model.range.upperBound - model.range.lowerBound) * position / maximumPositions;
}

int sliderPosition(const LengthFieldModel& model, double stored) {
  const auto [low, high] = sliderBounds(model);
  const double span = model.range.upperBound - model.range.lowerBound;
  const double position = usesStepIndices(model) ? std::round(stored / model.step)
                          : span > 0 ? std::round((stored - model.range.lowerBound) / span * maximumPositions)
                                     : 0;
  return static_cast<int>(std::clamp(position, static_cast<double>(low), static_cast<double>(high)));
}

// A stepper whose arrows are all that shows: the number is the text field's beside it. Narrowed to
// its arrows, its own field would still show a sliver of the number's first digit.
class ArrowStepper final : public QSpinBox {
 public:
  explicit ArrowStepper(QWidget* parent) : QSpinBox(parent) { lineEdit()->hide(); }
};

// The label above a segmented picker and the picker under it. Screen readers find the picker alone,
// by its own name, which is the label's text: the label is no element of its own.
class LabelledAboveAccessible : public QAccessibleWidget {
 public:
  explicit LabelledAboveAccessible(LabelledAbove* row) : QAccessibleWidget(row, QAccessible::Client) {}

  int childCount() const override { return picker() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override { return index == 0 ? picker() : nullptr; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == row().picker() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* shown = picker();
    return shown && shown->rect().contains(x, y) ? shown : nullptr;
  }

 private:
  const LabelledAbove& row() const { return *static_cast<const LabelledAbove*>(widget()); }
  QAccessibleInterface* picker() const { return QAccessible::queryAccessibleInterface(row().picker()); }
};

QAccessibleInterface* labelledAboveAccessible(const QString&, QObject* object) {
  if (auto* row = qobject_cast<LabelledAbove*>(object)) return new LabelledAboveAccessible(row);
  return nullptr;
}

void installLabelledAboveAccessibility() {
  static std::once_flag once;
  std::call_once(once, [] { QAccessible::installFactory(labelledAboveAccessible); });
}

int clampedToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

// A text field of the inspector: right-aligned digits in the inspector value font, its label
// given to screen readers only.
QLineEdit* valueField(const ParameterField& field, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setFont(Font::zeltoInspectorValue());
  edit->setAccessibleName(label(field));
  return edit;
}

// Sets the text unless it is already shown, so the cursor of an unchanged field stays put.
void showText(QLineEdit& edit, const QString& text) {
  if (edit.text() != text) edit.setText(text);
  edit.setModified(false);
}

}  // namespace parameterControlsDetail

using namespace parameterControlsDetail;

QString plainToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

FieldIssues::FieldIssues(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(4);
  hide();
}

void FieldIssues::setIssues(const std::vector<ValidationIssue>& issues) {
  std::vector<std::pair<ValidationIssue::Severity, QString>> next;
  next.reserve(issues.size());
  for (const ValidationIssue& issue : issues) {
    next.emplace_back(issue.severity, QString::fromStdString(issue.message.string()));
  }
  if (next == shown_) return;
  shown_ = std::move(next);
  while (QLayoutItem* item = layout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const auto& [severity, message] : shown_) {
    auto* badge = new StatusBadge(
        severity == ValidationIssue::Severity::blocking ? StatusLevel::blocking : StatusLevel::warning, message, this);
    badge->setFont(Font::zeltoCaption());
    layout_->addWidget(badge);
  }
  setVisible(!shown_.empty());
}

QStringList FieldIssues::messages() const {
  QStringList messages;
  for (const auto& shown : shown_) messages << shown.second;
  return messages;
}

StepSlider::StepSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) { installStepSliderAccessibility(); }

QRect StepSlider::handleRect() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

// The trace names the slider by its object name (the field's key); a move's line is written once the
// move is handled, at the time the window system stamped on it, with the position it left.
void StepSlider::mousePressEvent(QMouseEvent* event) {
  latencyTrace::markInput("slider-press", event->timestamp(), objectName());
  QSlider::mousePressEvent(event);
}

void StepSlider::mouseMoveEvent(QMouseEvent* event) {
  QSlider::mouseMoveEvent(event);
  if (latencyTrace::enabled()) {
    latencyTrace::markInput("slider-move", event->timestamp(), objectName() + QLatin1Char('=') + QString::number(value()));
  }
}

void StepSlider::mouseReleaseEvent(QMouseEvent* event) {
  latencyTrace::markInput("slider-release", event->timestamp(), objectName());
  QSlider::mouseReleaseEvent(event);
}

void StepSlider::setAccessibleValue(const QString& text) {
  if (text == accessibleValue_) return;
  accessibleValue_ = text;
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, text);
    QAccessible::updateAccessibility(&event);
  }
}

FieldControl::FieldControl(ParameterField field, WorkspaceViewModel& workspace, QWidget* parent)
    : QWidget(parent), field_(std::move(field)), workspace_(workspace) {
  auto* stack = new QWidget;
  auto* stackLayout = new QVBoxLayout(stack);
  stackLayout->setContentsMargins(0, 0, 0, 0);
  stackLayout->setSpacing(4);
  rows_ = new QVBoxLayout;
  rows_->setSpacing(4);
  stackLayout->addLayout(rows_);
  issues_ = new FieldIssues(stack);
  stackLayout->addWidget(issues_);
  stack->setToolTip(plainToolTip(QString::fromStdString(field_.help.string())));
  highlight_ = new ChangeHighlight(stack, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(highlight_);
}

LabelledAbove::LabelledAbove(const QString& text, QWidget* picker, QWidget* parent)
    : QWidget(parent), label_(new QLabel(text, this)), picker_(picker) {
  installLabelledAboveAccessibility();
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(label_);
  layout->addWidget(picker_);
}

void FieldControl::refresh() {
  refreshValue();
  issues_->setIssues(workspace_.issues(field_.key));
  highlight_->setOn(workspace_.highlightedKeys().contains(field_.key));
}

void FieldControl::write(const ParameterValue& value) { workspace_.setValue(value, field_.key); }

ChoicePicker::ChoicePicker(const ParameterField& field, std::vector<ChoiceOption> options,
                           WorkspaceViewModel& workspace, QWidget* parent)
    : QWidget(parent), key_(field.key), options_(std::move(options)), workspace_(workspace) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setAccessibleName(label(field));
  if (isSegmented()) {
    layout->setSpacing(0);
    buttons_ = new QButtonGroup(this);
    buttons_->setExclusive(true);
    for (std::size_t index = 0; index < options_.size(); ++index) {
      auto* button = new QToolButton(this);
      button->setText(QString::fromStdString(options_[index].label.string()));
      button->setCheckable(true);
      button->setAutoRaise(false);
      button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      buttons_->addButton(button, static_cast<int>(index));
      layout->addWidget(button);
    }
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int index) { choose(index); });
  } else {
    menu_ = new QComboBox(this);
    menu_->setAccessibleName(label(field));
    for (const ChoiceOption& option : options_) {
      menu_->addItem(QString::fromStdString(option.label.string()), QString::fromStdString(option.id));
    }
    layout->addWidget(menu_);
    connect(menu_, &QComboBox::activated, this, [this](int index) { choose(index); });
  }
}

std::string ChoicePicker::selectedID() const {
  const int index = buttons_ ? buttons_->checkedId() : menu_->currentIndex();
  return index >= 0 && static_cast<std::size_t>(index) < options_.size() ? options_[index].id : std::string();
}

void ChoicePicker::choose(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= options_.size()) return;
  workspace_.setValue(ParameterValue::choice(options_[index].id), key_);
  refresh();
}

void ChoicePicker::refresh() {
  const std::optional<ParameterValue> value = workspace_.values()[key_];
  const std::string id = value ? value->asChoice().value_or(std::string()) : std::string();
  const auto found =
      std::find_if(options_.begin(), options_.end(), [&](const ChoiceOption& option) { return option.id == id; });
  const int index = found == options_.end() ? -1 : static_cast<int>(found - options_.begin());
  if (buttons_) {
    // An exclusive group cannot clear its last checked button by itself.
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons()) button->setChecked(buttons_->id(button) == index);
    buttons_->setExclusive(true);
  } else {
    menu_->setCurrentIndex(index);
  }
}

ParameterControl::ParameterControl(ParameterField field, WorkspaceViewModel& workspace, DisplayUnit unit,
                                   QWidget* parent)
    : FieldControl(std::move(field), workspace, parent) {
  const ParameterField::Kind::Payload& payload = field_.kind.payload();
  if (const auto* length = std::get_if<ParameterField::Kind::Length>(&payload)) {
    const double factor = unit == DisplayUnit::inches ? millimetersPerInch : 1;
    buildMeasure(LengthFieldModel{length->range, length->step, factor}, false, unit);
  } else if (const auto* angle = std::get_if<ParameterField::Kind::Angle>(&payload)) {
    buildMeasure(LengthFieldModel{angle->range, 1, 1}, true, unit);
  } else if (std::holds_alternative<ParameterField::Kind::Toggle>(payload)) {
    check_ = new QCheckBox(label(field_), this);
    rows().addWidget(check_);
    connect(check_, &QCheckBox::clicked, this, [this](bool checked) { write(ParameterValue::toggle(checked)); });
  } else if (const auto* choice = std::get_if<ParameterField::Kind::Choice>(&payload)) {
    picker_ = new ChoicePicker(field_, choice->options, workspace_, this);
    if (picker_->isSegmented()) {
      auto* row = new LabelledAbove(label(field_), picker_, this);
      choiceLabel_ = &row->label();
      rows().addWidget(row);
    } else {
      rows().addWidget(new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), label(field_), picker_, this));
    }
  }
  refresh();
}

void ParameterControl::buildMeasure(const LengthFieldModel& model, bool isAngle, DisplayUnit unit) {
  model_ = model;
  isAngle_ = isAngle;
  const bool inches = !isAngle && unit == DisplayUnit::inches;
  fieldDigits_ = inches ? 3 : 2;
  spokenDigits_ = inches ? 3 : 1;
  unit_ = isAngle ? QStringLiteral("°")
                  : QString::fromUtf8(unitSuffix(unit).data(), static_cast<qsizetype>(unitSuffix(unit).size()));
  spokenUnit_ = isAngle ? unit_ : QLatin1Char(' ') + unit_;
  text_ = valueField(field_, this);
  rows().addWidget(
      new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), label(field_), new UnitField(unit_, text_), this));
  slider_ = new StepSlider(this);
  slider_->setObjectName(QString::fromStdString(field_.key));
  slider_->setAccessibleName(label(field_));
  const auto [low, high] = sliderBounds(model_);
  slider_->setRange(low, high);
  slider_->setAttribute(Qt::WA_MacSmallSize);
  rows().addWidget(slider_);
  connect(text_, &QLineEdit::editingFinished, this, [this] { commitText(); });
  connect(slider_, &QSlider::valueChanged, this, [this](int position) { moveSlider(position); });
}

double ParameterControl::storedNumber() const { return model_.storedNumber(workspace_.values()[field_.key], isAngle_); }

void ParameterControl::store(double number) {
  if (isAngle_) {
    write(ParameterValue::angle(Degrees(number)));
  } else {
    write(ParameterValue::length(Millimeters(number)));
  }
}

QString ParameterControl::fieldText(double stored) const { return decimalText(model_.displayed(stored), fieldDigits_); }

void ParameterControl::commitText() {
  latencyTrace::mark("commit", QString::fromStdString(field_.key));
  if (const std::optional<double> shown =
          readLocalizedDecimal(text_->text().toStdString(), currentLocaleIdentifier())) {
    if (const std::optional<double> stored = model_.storableFromDisplayed(*shown)) store(*stored);
  }
  // Whatever was typed, the field shows the stored value once committed.
  showText(*text_, fieldText(storedNumber()));
}

void ParameterControl::moveSlider(int position) {
  if (const std::optional<double> stored = model_.storable(sliderNumber(model_, position))) store(*stored);
}

void ParameterControl::refreshValue() {
  if (check_) {
    const std::optional<ParameterValue> value = workspace_.values()[field_.key];
    check_->setChecked(value && value->asToggle().value_or(false));
    return;
  }
  if (picker_) {
    picker_->refresh();
    return;
  }
  const double stored = storedNumber();
  if (!(text_->hasFocus() && text_->isModified())) showText(*text_, fieldText(stored));
  if (!slider_->isSliderDown()) {
    const QSignalBlocker blocker(slider_);
    slider_->setValue(sliderPosition(model_, stored));
  }
  slider_->setAccessibleValue(decimalText(model_.displayed(stored), spokenDigits_) + spokenUnit_);
}

IntegerField::IntegerField(ParameterField field, WorkspaceViewModel& workspace, QWidget* parent)
    : FieldControl(std::move(field), workspace, parent) {
  const auto* integer = std::get_if<ParameterField::Kind::Integer>(&field_.kind.payload());
  if (!integer) return;
  range_ = integer->range;
  text_ = valueField(field_, this);
  stepper_ = new ArrowStepper(this);
  stepper_->setRange(clampedToInt(range_.lowerBound), clampedToInt(range_.upperBound));
  stepper_->setSingleStep(1);
  stepper_->setAccessibleName(label(field_));
  // Only the arrows show: the number is the text field's.
  stepper_->setFixedWidth(stepper_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
  stepper_->setFocusPolicy(Qt::NoFocus);
  rows().addWidget(new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), label(field_),
                                    new UnitField(text_, stepper_), this));
  connect(text_, &QLineEdit::editingFinished, this, [this] { commitText(); });
  connect(stepper_, &QSpinBox::valueChanged, this, [this](int value) { store(value); });
  refresh();
}

std::int64_t IntegerField::storedNumber() const {
  const std::optional<ParameterValue> value = workspace_.values()[field_.key];
  const std::optional<std::int64_t> integer = value ? value->asInteger() : std::nullopt;
  return integer.value_or(range_.lowerBound);
}

void IntegerField::store(std::int64_t number) {
  write(ParameterValue::integer(std::clamp(number, range_.lowerBound, std::max(range_.lowerBound, range_.upperBound))));
}

void IntegerField::commitText() {
  latencyTrace::mark("commit", QString::fromStdString(field_.key));
  if (const std::optional<std::int64_t> number =
          readLocalizedInteger(text_->text().toStdString(), currentLocaleIdentifier()))
    store(*number);
  showText(*text_, decimalText(static_cast<double>(storedNumber()), 0));
}

void IntegerField::refreshValue() {
  if (!text_) return;
  const std::int64_t stored = storedNumber();
  if (!(text_->hasFocus() && text_->isModified())) showText(*text_, decimalText(static_cast<double>(stored), 0));
  const QSignalBlocker blocker(stepper_);
  stepper_->setValue(clampedToInt(stored));
}

FieldGroup::FieldGroup(const std::vector<ParameterField>& fields, WorkspaceViewModel& workspace, DisplayUnit unit,
                       QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (const ParameterField& field : fields) {
    FieldControl* control = field.kind.valueCase() == ParameterValue::Case::integer
                                ? static_cast<FieldControl*>(new IntegerField(field, workspace, this))
                                : static_cast<FieldControl*>(new ParameterControl(field, workspace, unit, this));
    controls_.push_back(control);
    layout->addWidget(control);
  }
}

}  // namespace zelto
