#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>

#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Support/InspectorWorkspace.hpp"
#include "ZeltoApp/Workspace/Inspector/ChangeHighlight.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterControls.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto::parameterPanelTests {

using inspectorSupport::FormTemplate;
using inspectorSupport::Workspace;
using Severity = ValidationIssue::Severity;

QStringList texts(const std::vector<StatusBadge*>& badges) {
  QStringList texts;
  for (const StatusBadge* badge : badges) texts << badge->text();
  return texts;
}

bool shown(const QWidget* widget, const QWidget& panel) { return widget && widget->isVisibleTo(&panel); }

ParameterValues withExtras(bool on) {
  ParameterValues values;
  values.set("extras", ParameterValue::toggle(on));
  return values;
}

TEST(ParameterPanelTests, EachIssueShowsWhereItsFieldIs) {
  inspectorSupport::formIssues = {
      ValidationIssue(std::nullopt, "Sans champ", Severity::blocking),
      ValidationIssue("nope", "Champ inconnu", Severity::warning),
      ValidationIssue("ghost", "Champ caché", Severity::blocking),
      ValidationIssue("width", "Trop large", Severity::warning),
  };
  Workspace harness;
  inspectorSupport::formIssues.clear();
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);

  const std::vector<StatusBadge*> top = panel.generalBadges();
  EXPECT_EQ(texts(top), (QStringList{"Sans champ", "Champ inconnu"}));
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0]->level(), StatusLevel::blocking);
  EXPECT_EQ(top[1]->level(), StatusLevel::warning);
  EXPECT_EQ(panel.control("width")->issues().messages(), QStringList{"Trop large"});
  EXPECT_FALSE(shown(panel.control("ghost"), panel));

  QStringList everyBadge;
  for (const StatusBadge* badge : panel.findChildren<StatusBadge*>()) {
    if (badge->isVisibleTo(&panel)) everyBadge << badge->text();
  }
  EXPECT_FALSE(everyBadge.contains("Champ caché"));
}

TEST(ParameterPanelTests, AHiddenFirstSectionShowsNothingNotEvenTheOverallSize) {
  struct Case {
    bool extras;
    bool model;
    bool sectionShown;
    bool sizeShown;
  };
  for (const Case& c :
       {Case{false, true, false, false}, Case{true, false, true, false}, Case{true, true, true, true}}) {
    SCOPED_TRACE(::testing::Message() << "extras " << c.extras << " model " << c.model);
    Workspace harness(zelto::descriptor<FormTemplate>(), withExtras(c.extras));
    if (c.model) harness.generator->succeedOldest(FakeModelGenerator::model(42));
    ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
    ASSERT_EQ(panel.sections().size(), 3u);
    const ParameterPanel::Section& first = panel.sections()[0];
    EXPECT_EQ(shown(first.widget, panel), c.sectionShown);
    EXPECT_EQ(shown(first.header, panel), c.sectionShown);
    EXPECT_EQ(shown(panel.control("ghost"), panel), c.sectionShown);
    EXPECT_EQ(shown(first.sizeLine, panel), c.sizeShown);
    if (c.sizeShown) {
      EXPECT_EQ(first.sizeLine->text(), QString::fromStdString(sizeText(harness.workspace->model()->bounds,
                                                                        DisplayUnit::millimeters, "fr_FR")) +
                                            " hors tout");
      EXPECT_EQ(first.sizeLine->text(), "42 × 10 × 5 mm hors tout");
    }
    for (std::size_t index = 1; index < panel.sections().size(); ++index) {
      EXPECT_EQ(panel.sections()[index].sizeLine, nullptr);
      EXPECT_TRUE(shown(panel.sections()[index].widget, panel));
    }
  }
}

TEST(ParameterPanelTests, TheOverallSizeFollowsTheModelAndTheUnit) {
  Workspace harness;
  ParameterPanel panel(*harness.workspace, DisplayUnit::inches);
  // The first section is hidden: the size goes nowhere, and appears with the section.
  harness.generator->succeedOldest(FakeModelGenerator::model(25.4));
  EXPECT_FALSE(shown(panel.sections()[0].sizeLine, panel));
  dynamic_cast<ParameterControl&>(*panel.control("extras")).checkBox()->click();
  EXPECT_TRUE(shown(panel.sections()[0].sizeLine, panel));
  EXPECT_EQ(panel.sections()[0].sizeLine->text(),
            QString::fromStdString(sizeText(harness.workspace->model()->bounds, DisplayUnit::inches, "fr_FR")) +
                " hors tout");
  EXPECT_TRUE(panel.sections()[0].sizeLine->text().startsWith("1 × "));
}

TEST(ParameterPanelTests, ChoicesOfThreeOptionsAreSegmentedUnderTheirLabelAndLongerOnesAreMenus) {
  Workspace harness;
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  const auto& style = dynamic_cast<ParameterControl&>(*panel.control("style"));
  ASSERT_NE(style.choiceLabel(), nullptr);
  EXPECT_EQ(style.choiceLabel()->text(), "Style");
  EXPECT_TRUE(style.picker()->isSegmented());
  EXPECT_EQ(style.picker()->findChildren<QAbstractButton*>().size(), 3);
  EXPECT_EQ(style.picker()->selectedID(), "flat");

  const auto& finish = dynamic_cast<ParameterControl&>(*panel.control("finish"));
  EXPECT_EQ(finish.choiceLabel(), nullptr);
  EXPECT_FALSE(finish.picker()->isSegmented());
  const auto* row = qobject_cast<InspectorRow*>(finish.picker()->parentWidget());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->labelText(), "Finition");
}

TEST(ParameterPanelTests, TheAssistantsChangeIsTintedUntilTheWorkspaceClearsIt) {
  Workspace harness;
  harness.generator->succeedOldest(FakeModelGenerator::model(20));
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  const ChangeHighlight& width = panel.control("width")->highlight();
  EXPECT_FALSE(width.isOn());
  EXPECT_EQ(width.accessibleDescription(), "");

  ParameterValues values = harness.workspace->values();
  values.set("width", ParameterValue::length(Millimeters(60)));
  harness.workspace->applyAssistantValues(values, {"width"});
  EXPECT_TRUE(width.isOn());
  EXPECT_EQ(width.accessibleDescription(), "Modifié par l’assistant");
  EXPECT_EQ(width.toolTip(), "");
  EXPECT_FALSE(panel.control("span")->highlight().isOn());
  EXPECT_EQ(dynamic_cast<ParameterControl&>(*panel.control("width")).textField()->text(), "60");
  EXPECT_TRUE(QTest::qWaitFor([&] { return width.tintOpacity() == ChangeHighlight::onOpacity; }, 2000));

  harness.clock->advance(WorkspaceViewModel::highlightDuration);
  EXPECT_FALSE(width.isOn());
  EXPECT_EQ(width.accessibleDescription(), "");
  EXPECT_TRUE(QTest::qWaitFor([&] { return width.tintOpacity() == 0; }, 2000));
}

// The latency trace's lines written while it lives, with the trace switched on.
class TraceLines {
 public:
  TraceLines() {
    lines().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.latency.debug=true"));
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
      if (QLatin1String(context.category) == QLatin1String("zelto.latency")) lines() << message;
    });
  }
  ~TraceLines() {
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.latency.debug=false"));
  }
  // The lines of one step, without their times.
  QStringList of(const QString& step) const {
    QStringList found;
    for (const QString& line : lines()) {
      const QStringList words = line.split(QLatin1Char(' '));
      if (words.size() >= 2 && words[1] == step) found << QStringList(words.mid(2)).join(QLatin1Char(' '));
    }
    return found;
  }

 private:
  static QStringList& lines() {
    static QStringList written;
    return written;
  }
  QtMessageHandler previous_ = nullptr;
};

void sendMouse(QWidget& widget, QEvent::Type type, QPoint local) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(local), widget.mapToGlobal(QPointF(local)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

TEST(ParameterPanelTests, TheTracedHandlePlaceStartsADragThatIsTracedMoveByMove) {
  TraceLines trace;
  Workspace harness;
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  panel.resize(360, 900);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QCoreApplication::processEvents();
  StepSlider& slider = *dynamic_cast<ParameterControl&>(*panel.control("width")).slider();

  // "width=<position>@x,y:left-right" on the screen.
  const QStringList sliders = trace.of(QStringLiteral("sliders"));
  ASSERT_FALSE(sliders.isEmpty());
  const QRegularExpressionMatch traced =
      QRegularExpression(QStringLiteral("(?:^| )width=(\\d+)@(-?\\d+),(-?\\d+):(-?\\d+)-(-?\\d+)"))
          .match(sliders.last());
  ASSERT_TRUE(traced.hasMatch()) << sliders.last().toStdString();
  EXPECT_EQ(traced.captured(1).toInt(), slider.value());
  const QPoint handle = slider.mapFromGlobal(QPoint(traced.captured(2).toInt(), traced.captured(3).toInt()));
  EXPECT_EQ(traced.captured(4).toInt(), slider.mapToGlobal(QPoint(0, 0)).x());
  EXPECT_EQ(traced.captured(5).toInt(), slider.mapToGlobal(QPoint(slider.width() - 1, 0)).x());

  // A press there takes the handle, so moving the pointer drags it.
  sendMouse(slider, QEvent::MouseButtonPress, handle);
  EXPECT_TRUE(slider.isSliderDown());
  QStringList positions;
  for (int step = 1; step <= 3; ++step) {
    sendMouse(slider, QEvent::MouseMove, handle + QPoint(12 * step, 0));
    positions << QStringLiteral("width=") + QString::number(slider.value());
  }
  sendMouse(slider, QEvent::MouseButtonRelease, handle + QPoint(36, 0));
  EXPECT_GT(harness.workspace->values()["width"]->asLength()->value, 20);
  EXPECT_EQ(trace.of(QStringLiteral("slider-press")), QStringList{"width"});
  EXPECT_EQ(trace.of(QStringLiteral("slider-move")), positions);
  EXPECT_EQ(trace.of(QStringLiteral("slider-release")), QStringList{"width"});
  EXPECT_EQ(positions.removeDuplicates(), 0) << "each move went further";
}

TEST(ParameterPanelTests, ARefreshKeepsTheTextBeingTyped) {
  Workspace harness;
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  panel.show();
  QApplication::setActiveWindow(&panel);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  QLineEdit* width = dynamic_cast<ParameterControl&>(*panel.control("width")).textField();
  width->setFocus();
  width->selectAll();
  QTest::keyClicks(width, "55");
  width->setCursorPosition(1);

  harness.workspace->setValue(ParameterValue::length(Millimeters(12)), "span");
  harness.generator->succeedOldest(FakeModelGenerator::model(20));
  EXPECT_EQ(dynamic_cast<ParameterControl&>(*panel.control("width")).textField(), width);
  EXPECT_TRUE(width->hasFocus());
  EXPECT_EQ(width->text(), "55");
  EXPECT_EQ(width->cursorPosition(), 1);
  EXPECT_EQ(dynamic_cast<ParameterControl&>(*panel.control("span")).textField()->text(), "12");

  QTest::keyClick(width, Qt::Key_Tab);
  EXPECT_EQ(harness.workspace->values()["width"], ParameterValue::length(Millimeters(55)));
}

TEST(ParameterPanelTests, TheGridfinityBinFormShowsEveryVisibleFieldOfItsSchema) {
  const TemplateDescriptor bin = *TemplateRegistry::descriptor(TemplateID("gridfinity.bin"));
  Workspace harness(bin);
  ParameterPanel panel(*harness.workspace, DisplayUnit::millimeters);
  const ParameterSchema& schema = bin.schema();
  const std::vector<ParameterSchema::Section> sections = schema.sections();
  ASSERT_EQ(panel.sections().size(), sections.size());
  EXPECT_EQ(panel.photoSection(), nullptr) << "a template without a picture has no photo section";
  for (std::size_t index = 0; index < sections.size(); ++index) {
    EXPECT_EQ(panel.sections()[index].header != nullptr, sections[index].title.has_value());
  }
  for (const ParameterField& field : schema.fields) {
    ASSERT_NE(panel.control(field.key), nullptr) << field.key;
    EXPECT_EQ(shown(panel.control(field.key), panel), field.isVisible(harness.workspace->values())) << field.key;
  }
  // Ticking the scoop shows its radius at once.
  ASSERT_FALSE(shown(panel.control("scoopRadius"), panel) &&
               harness.workspace->values()["scoop"] == ParameterValue::toggle(false));
  const bool scoop = harness.workspace->values()["scoop"]->asToggle().value_or(false);
  dynamic_cast<ParameterControl&>(*panel.control("scoop")).checkBox()->click();
  EXPECT_EQ(shown(panel.control("scoopRadius"), panel), !scoop);
}

}  // namespace zelto::parameterPanelTests
