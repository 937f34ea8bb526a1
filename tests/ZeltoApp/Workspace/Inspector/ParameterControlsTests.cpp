#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "ZeltoApp/Support/InspectorWorkspace.hpp"
#include "ZeltoApp/Workspace/Inspector/ChangeHighlight.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterControls.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto::parameterControlsTests {

using inspectorSupport::Workspace;

double storedLength(const Workspace& harness, const std::string& key) {
  return harness.workspace->values()[key]->asLength()->value;
}

void type(QLineEdit& field, const QString& text) {
  field.setFocus();
  field.selectAll();
  QTest::keyClicks(&field, text);
  QTest::keyClick(&field, Qt::Key_Return);
}

ParameterControl& control(ParameterPanel& panel, const std::string& key) {
  return *dynamic_cast<ParameterControl*>(panel.control(key));
}

struct TypedCase {
  DisplayUnit unit;
  const char* key;
  QString typed;
  std::optional<double> stored;  // nothing: nothing written
  QString shownAfter;
};

TEST(ParameterControlsTests, TypedLengthsAreRoundedToTheStepClampedAndConverted) {
  const TypedCase cases[] = {
      {DisplayUnit::inches, "span", "1", 25.5, "1,004"},
      {DisplayUnit::millimeters, "span", "0,25", 0.5, "0,5"},
      {DisplayUnit::millimeters, "span", "-0,25", 0, "0"},
      {DisplayUnit::millimeters, "width", "1 000", 100, "100"},
      {DisplayUnit::millimeters, "width", "42,74", 42.5, "42,5"},
      {DisplayUnit::millimeters, "width", "abc", std::nullopt, "20"},
      {DisplayUnit::millimeters, "width", "inf", std::nullopt, "20"},
      {DisplayUnit::millimeters, "width", "1e999", std::nullopt, "20"},
      {DisplayUnit::millimeters, "width", "", std::nullopt, "20"},
  };
  for (const TypedCase& typed : cases) {
    SCOPED_TRACE(typed.typed.toStdString());
    Workspace harness;
    const ParameterValues before = harness.workspace->values();
    ParameterPanel panel(*harness.workspace, typed.unit);
    QLineEdit& field = *control(panel, typed.key).textField();
    type(field, typed.typed);
    if (typed.stored) {
      EXPECT_DOUBLE_EQ(storedLength(harness, typed.key), *typed.stored);
      EXPECT_EQ(harness.generationsAfterDebounce(), 2u);
      EXPECT_EQ(harness.undoSteps(), 1);
    } else {
      EXPECT_EQ(harness.workspace->values(), before);
      EXPECT_EQ(harness.generationsAfterDebounce(), 1u);
      EXPECT_EQ(harness.undoSteps(), 0);
    }
    EXPECT_EQ(field.text(), typed.shownAfter);
  }
}

TEST(ParameterControlsTests, TheUnitAndTheSliderFollowTheDisplayUnit) {
  Workspace harness;
  ParameterPanel inches(*harness.workspace, DisplayUnit::inches);
  ParameterControl& span = control(inches, "span");
  EXPECT_EQ(span.unitText(), "in");
  EXPECT_EQ(span.textField()->text(), "1,181");  // 30 mm
  EXPECT_EQ(span.slider()->accessibleValue(), "1,181 in");

  ParameterPanel millimetres(*harness.workspace, DisplayUnit::millimeters);
  EXPECT_EQ(control(millimetres, "span").unitText(), "mm");
  EXPECT_EQ(control(millimetres, "span").slider()->accessibleValue(), "30 mm");
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control(millimetres, "span").slider());
  ASSERT_NE(spoken, nullptr);
  EXPECT_EQ(spoken->text(QAccessible::Value), "30 mm");
}

TEST(ParameterControlsTests, AngleFieldsStoreWholeDegrees) {
  Workspace harness;
  ParameterPanel panel(*harness.workspace, DisplayUnit::inches);
  ParameterControl& tilt = control(panel, "tilt");
  EXPECT_EQ(tilt.unitText(), "°");
  EXPECT_EQ(tilt.textField()->text(), "30");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(tilt.slider())->text(QAccessible::Value), "30°");

  type(*tilt.textField(), "12,6");
  EXPECT_EQ(harness.workspace->values()["tilt"], ParameterValue::angle(Degrees(13)));
  EXPECT_EQ(tilt.slider()->accessibleValue(), "13°");
  tilt.slider()->setValue(tilt.slider()->maximum() + 5);
  EXPECT_EQ(harness.workspace->values()["tilt"], ParameterValue::angle(Degrees(90)));
}

TEST(ParameterControlsTests, ASliderDragOfTenStepsIsOneUndoStepAndWholeStepsOnly) {
  Workspace harness;
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  StepSlider& slider = *control(panel, "width").slider();
  const int start = slider.value();
  EXPECT_DOUBLE_EQ(start * 0.5, 20);
  for (int step = 1; step <= 10; ++step) {
    slider.setValue(start + step);
    harness.clock->advance(std::chrono::milliseconds(50));
  }
  EXPECT_DOUBLE_EQ(storedLength(harness, "width"), 25);
  EXPECT_EQ(control(panel, "width").textField()->text(), "25");
  EXPECT_EQ(harness.generationsAfterDebounce(), 2u);
  EXPECT_EQ(harness.undoSteps(), 1);
  EXPECT_EQ(harness.undoManager.undoActionName(), "Modifier « Largeur »");
}

TEST(ParameterControlsTests, WritingTheStoredValueAgainChangesNothing) {
  Workspace harness;
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  // The same width typed again, the picked option picked again, the slider put where it is.
  type(*control(panel, "width").textField(), "20,1");
  control(panel, "style").picker()->choose(0);
  control(panel, "finish").picker()->choose(0);
  control(panel, "width").slider()->setValue(control(panel, "width").slider()->value());
  EXPECT_EQ(harness.undoSteps(), 0);
  EXPECT_EQ(harness.generationsAfterDebounce(), 1u);

  control(panel, "style").picker()->choose(2);
  EXPECT_EQ(harness.workspace->values()["style"], ParameterValue::choice("chamfer"));
  EXPECT_EQ(control(panel, "style").picker()->selectedID(), "chamfer");
  EXPECT_EQ(harness.undoSteps(), 1);
}

TEST(ParameterControlsTests, MissingValuesAndValuesOfAnotherKindShowTheStartAndWriteNothing) {
  ParameterValues odd;
  odd.set("width", ParameterValue::integer(50));
  odd.set("tilt", ParameterValue::length(Millimeters(45)));
  odd.set("count", ParameterValue::toggle(true));
  odd.set("extras", ParameterValue::choice("yes"));
  odd.set("style", ParameterValue::integer(1));
  odd.set("finish", ParameterValue::choice("unknown"));
  Workspace harness(zelto::descriptor<inspectorSupport::FormTemplate>(), odd);
  const ParameterValues before = harness.workspace->values();
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);

  EXPECT_EQ(control(panel, "width").textField()->text(), "10");
  EXPECT_EQ(control(panel, "width").slider()->value(), control(panel, "width").slider()->minimum());
  EXPECT_EQ(control(panel, "tilt").textField()->text(), "0");
  auto& count = dynamic_cast<IntegerField&>(*panel.control("count"));
  EXPECT_EQ(count.textField()->text(), "0");
  EXPECT_FALSE(control(panel, "extras").checkBox()->isChecked());
  EXPECT_EQ(control(panel, "style").picker()->selectedID(), "");
  EXPECT_EQ(control(panel, "finish").picker()->selectedID(), "");
  EXPECT_EQ(control(panel, "finish").picker()->findChild<QComboBox*>()->currentIndex(), -1);

  EXPECT_EQ(harness.workspace->values(), before);
  EXPECT_EQ(harness.undoSteps(), 0);
}

TEST(ParameterControlsTests, IntegersStayInTheirRange) {
  Workspace harness;
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  auto& count = dynamic_cast<IntegerField&>(*panel.control("count"));
  EXPECT_EQ(count.textField()->text(), "3");

  count.stepper()->stepUp();
  EXPECT_EQ(harness.workspace->values()["count"], ParameterValue::integer(4));
  type(*count.textField(), "12");
  EXPECT_EQ(harness.workspace->values()["count"], ParameterValue::integer(10));
  EXPECT_EQ(count.textField()->text(), "10");
  const int steps = harness.undoSteps();
  count.stepper()->stepUp();
  EXPECT_EQ(harness.workspace->values()["count"], ParameterValue::integer(10));
  EXPECT_EQ(harness.undoSteps(), steps);

  for (const QString& unreadable : {QString("2,5"), QString("abc"), QString("99999999999999999999")}) {
    type(*count.textField(), unreadable);
    EXPECT_EQ(harness.workspace->values()["count"], ParameterValue::integer(10)) << unreadable.toStdString();
    EXPECT_EQ(count.textField()->text(), "10");
  }
  type(*count.textField(), "-4");
  EXPECT_EQ(harness.workspace->values()["count"], ParameterValue::integer(0));
}

// Beside the integer's text field, the stepper shows its arrows and nothing of the number, whatever
// the number; a screen reader still hears the number as its value.
TEST(ParameterControlsTests, TheIntegerStepperShowsOnlyItsArrows) {
  Workspace harness;
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  panel.show();
  auto& count = dynamic_cast<IntegerField&>(*panel.control("count"));
  QSpinBox& stepper = *count.stepper();
  ASSERT_GT(stepper.width(), 0);
  std::vector<QImage> shots;
  // Values within the range, both arrows enabled: only the number would change the picture.
  for (int value : {1, 4, 8}) {
    harness.workspace->setValue(ParameterValue::integer(value), "count");
    ASSERT_EQ(stepper.value(), value);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&stepper)->text(QAccessible::Value), QString::number(value));
    shots.push_back(stepper.grab().toImage());
  }
  EXPECT_EQ(shots[0], shots[1]);
  EXPECT_EQ(shots[0], shots[2]);
}

// The label above a segmented choice is for the eye: a screen reader finds the picker, named by
// that label, and no text of its own.
TEST(ParameterControlsTests, TheLabelAboveASegmentedChoiceIsHiddenFromScreenReaders) {
  Workspace harness;
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  auto& style = control(panel, "style");
  ASSERT_NE(style.choiceLabel(), nullptr);
  EXPECT_TRUE(style.choiceLabel()->isVisibleTo(&panel));
  std::vector<std::pair<QAccessible::Role, QString>> named;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    if (!node) return;
    if (node->text(QAccessible::Name) == "Style") named.emplace_back(node->role(), node->text(QAccessible::Name));
    for (int index = 0; index < node->childCount(); ++index) walk(node->child(index));
  };
  walk(QAccessible::queryAccessibleInterface(&style));
  ASSERT_EQ(named.size(), 1u);
  EXPECT_NE(named.front().first, QAccessible::StaticText);
  QAccessibleInterface* picker = QAccessible::queryAccessibleInterface(style.picker());
  EXPECT_EQ(picker->text(QAccessible::Name), "Style");
  // The picker is reached from the control, so its options are too.
  bool reached = false;
  for (QAccessibleInterface* node = picker->parent(); node; node = node->parent()) {
    if (node->object() == &style) reached = true;
  }
  EXPECT_TRUE(reached);
}

TEST(ParameterControlsTests, TogglesAndChoicesWriteTheirKind) {
  Workspace harness;
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  control(panel, "extras").checkBox()->click();
  EXPECT_EQ(harness.workspace->values()["extras"], ParameterValue::toggle(true));

  QComboBox& menu = *control(panel, "finish").picker()->findChild<QComboBox*>();
  ASSERT_EQ(menu.count(), 4);
  EXPECT_EQ(menu.itemText(3), "<b>Texte</b>");
  menu.setCurrentIndex(2);
  emit menu.activated(2);
  EXPECT_EQ(harness.workspace->values()["finish"], ParameterValue::choice("grain"));
}

TEST(ParameterControlsTests, TheFieldHelpIsTheTooltipAndIssuesShowAsTyped) {
  inspectorSupport::formIssues = {
      ValidationIssue("width", "<img src=\"x\"> trop large", ValidationIssue::Severity::warning),
      ValidationIssue("width", "Bloquant", ValidationIssue::Severity::blocking)};
  Workspace harness;
  inspectorSupport::formIssues.clear();
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  const FieldControl& width = *panel.control("width");
  EXPECT_EQ(width.issues().messages(), (QStringList{"<img src=\"x\"> trop large", "Bloquant"}));
  const auto badges = width.issues().findChildren<StatusBadge*>();
  ASSERT_EQ(badges.size(), 2);
  EXPECT_EQ(badges[0]->level(), StatusLevel::warning);
  EXPECT_EQ(badges[1]->level(), StatusLevel::blocking);
  const QWidget* stack = width.highlight().content();
  EXPECT_EQ(stack->toolTip(), "Largeur hors tout.");
  // Help that looks like markup is escaped, so the tooltip shows it as written.
  const QString markup = panel.control("finish")->highlight().content()->toolTip();
  EXPECT_FALSE(markup.contains("<img"));
  EXPECT_TRUE(markup.contains("&lt;img src=&quot;x.png&quot;&gt;"));
}

}  // namespace zelto::parameterControlsTests
