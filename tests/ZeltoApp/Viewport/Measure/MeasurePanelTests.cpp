#include "ZeltoApp/Viewport/Measure/MeasurePanel.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"
#include "ZeltoDesignSystem/Support/ScopedTextScale.hpp"

namespace zelto::measurePanelTests {

using Row = MeasureResultsGrid::Row;

MeasurePoint vertex(Vector3d at) { return {at, MeasurePoint::Vertex{}}; }
MeasurePoint face(Vector3d at, Vector3d normal) { return {at, MeasurePoint::Face{normal}}; }
MeasurePoint circle(Vector3d at, double diameter) { return {at, MeasurePoint::CircleCenter{diameter}}; }

// A panel on a stage, as the workspace shows it over the viewport.
struct Stage {
  explicit Stage(DisplayUnit shownUnit = DisplayUnit::millimeters) : unit(shownUnit) {
    session.setActive(true);
    auto* layout = new QVBoxLayout(&stage);
    field = new QLineEdit(&stage);
    layout->addWidget(field);
    panel = new MeasurePanel(
        session, [this] { return unit; }, &stage);
    layout->addWidget(panel);
  }

  const MeasureResultsGrid& results() const { return *panel->findChild<MeasureResultsGrid*>("measure.results"); }
  QLabel& hint() const { return *panel->findChild<QLabel*>("measure.hint"); }
  QLabel& firstPoint() const { return *panel->findChild<QLabel*>("measure.firstPoint"); }
  QPushButton& clear() const { return *panel->findChild<QPushButton*>("measure.clear"); }
  QPushButton& finish() const { return *panel->findChild<QPushButton*>("measure.finish"); }

  // The rows as the labels of the grid show them.
  std::vector<Row> shownRows() const {
    std::vector<Row> rows;
    const auto* grid = static_cast<const QGridLayout*>(results().layout());
    for (int row = 0; row < grid->rowCount(); ++row) {
      const auto* label = grid->itemAtPosition(row, 0);
      const auto* value = grid->itemAtPosition(row, 1);
      if (label && value) {
        rows.push_back({static_cast<QLabel*>(label->widget())->text(), static_cast<QLabel*>(value->widget())->text()});
      }
    }
    return rows;
  }

  DisplayUnit unit;
  MeasureSession session;
  QWidget stage;
  QLineEdit* field;
  MeasurePanel* panel;
};

TEST(MeasurePanelTests, APairShowsItsMeasuresInTheDisplayUnit) {
  struct Case {
    std::string name;
    MeasurePoint a;
    MeasurePoint b;
    DisplayUnit unit;
    std::vector<Row> expected;
  };
  const std::vector<Case> cases{
      {"two vertices 3 mm apart",
       vertex({1, 2, 3}),
       vertex({4, 2, 3}),
       DisplayUnit::millimeters,
       {{"Distance", "3,00 mm"}, {"ΔX", "3,00 mm"}, {"ΔY", "0,00 mm"}, {"ΔZ", "0,00 mm"}}},
      {"negative differences",
       vertex({4, 6, 12}),
       vertex({1, 2, 0}),
       DisplayUnit::millimeters,
       {{"Distance", "13,00 mm"}, {"ΔX", "3,00 mm"}, {"ΔY", "4,00 mm"}, {"ΔZ", "12,00 mm"}}},
      {"opposite walls",
       face({0, 0, 0}, {1, 0, 0}),
       face({2.4, 0, 0}, {-1, 0, 0}),
       DisplayUnit::millimeters,
       {{"Distance", "2,40 mm"}, {"ΔX", "2,40 mm"}, {"ΔY", "0,00 mm"}, {"ΔZ", "0,00 mm"}, {"Épaisseur", "2,40 mm"}}},
      {"perpendicular faces",
       face({0, 0, 0}, {1, 0, 0}),
       face({0, 0, 5}, {0, 0, 1}),
       DisplayUnit::millimeters,
       {{"Distance", "5,00 mm"}, {"ΔX", "0,00 mm"}, {"ΔY", "0,00 mm"}, {"ΔZ", "5,00 mm"}, {"Angle", "90,00 °"}}},
      {"a face and a vertex",
       face({0, 0, 0}, {1, 0, 0}),
       vertex({0, 0, 5}),
       DisplayUnit::millimeters,
       {{"Distance", "5,00 mm"}, {"ΔX", "0,00 mm"}, {"ΔY", "0,00 mm"}, {"ΔZ", "5,00 mm"}}},
      {"two circle centres",
       circle({0, 0, 0}, 6),
       circle({10, 0, 0}, 8),
       DisplayUnit::millimeters,
       {{"Distance", "10,00 mm"},
        {"ΔX", "10,00 mm"},
        {"ΔY", "0,00 mm"},
        {"ΔZ", "0,00 mm"},
        {"Diamètre", "Ø 6,00 mm"},
        {"Diamètre", "Ø 8,00 mm"}}},
      {"25.4 mm in inches",
       vertex({0, 0, 0}),
       vertex({0, 25.4, 0}),
       DisplayUnit::inches,
       {{"Distance", "1,000 in"}, {"ΔX", "0,000 in"}, {"ΔY", "1,000 in"}, {"ΔZ", "0,000 in"}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Stage stage(test.unit);
    stage.session.setPoints({test.a, test.b});
    EXPECT_EQ(stage.shownRows(), test.expected);
    EXPECT_TRUE(stage.results().isVisibleTo(stage.panel));
    EXPECT_FALSE(stage.hint().isVisibleTo(stage.panel));
  }
}

TEST(MeasurePanelTests, TheResultsAreOneAccessibleElementReadingEveryRow) {
  Stage stage;
  stage.session.setPoints({face({0, 0, 0}, {1, 0, 0}), face({2.4, 0, 0}, {-1, 0, 0})});
  QAccessibleInterface* results =
      QAccessible::queryAccessibleInterface(stage.panel->findChild<QWidget*>("measure.results"));
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->childCount(), 0);
  EXPECT_EQ(results->text(QAccessible::Name),
            QString("Distance 2,40 mm, ΔX 2,40 mm, ΔY 0,00 mm, ΔZ 0,00 mm, Épaisseur 2,40 mm"));
}

TEST(MeasurePanelTests, TheHintFollowsThePicksAndDescribesTheFirstPoint) {
  Stage stage;
  EXPECT_EQ(stage.hint().text(), "Cliquez un premier point : sommet, arête, face ou trou.");
  EXPECT_FALSE(stage.firstPoint().isVisibleTo(stage.panel));
  EXPECT_FALSE(stage.clear().isVisibleTo(stage.panel));
  EXPECT_FALSE(stage.results().isVisibleTo(stage.panel));

  struct Case {
    MeasurePoint point;
    QString sentence;
  };
  for (const auto& [point, sentence] :
       std::vector<Case>{{circle({0, 0, 0}, 6), "Premier point : centre d’un cercle de 6,00 mm."},
                         {face({0, 0, 0}, {0, 0, 1}), "Premier point : sur une face."},
                         {MeasurePoint{{0, 0, 0}, MeasurePoint::EdgeMidpoint{}}, "Premier point : milieu d’une arête."},
                         {vertex({0, 0, 0}), "Premier point : un sommet."}}) {
    stage.session.setPoints({point});
    EXPECT_EQ(stage.hint().text(), "Cliquez le second point.");
    EXPECT_TRUE(stage.firstPoint().isVisibleTo(stage.panel));
    EXPECT_EQ(stage.firstPoint().text(), sentence);
    EXPECT_TRUE(stage.clear().isVisibleTo(stage.panel));
  }
  EXPECT_EQ(stage.hint().textFormat(), Qt::PlainText);
}

TEST(MeasurePanelTests, ClearEmptiesThePointsAndFinishOrEscapeEndsMeasuring) {
  Stage stage;
  stage.stage.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage.stage));
  stage.session.setPoints({vertex({0, 0, 0}), vertex({1, 0, 0})});
  QTest::mouseClick(&stage.clear(), Qt::LeftButton);
  EXPECT_TRUE(stage.session.points().empty());
  EXPECT_TRUE(stage.session.isActive());

  QTest::mouseClick(&stage.finish(), Qt::LeftButton);
  EXPECT_FALSE(stage.session.isActive());

  // Escape anywhere on the stage, here in a field beside the panel.
  stage.session.setActive(true);
  stage.session.setPoints({vertex({0, 0, 0})});
  stage.stage.activateWindow();
  stage.field->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return stage.field->hasFocus(); }));
  QTest::keyClick(stage.field, Qt::Key_Escape);
  EXPECT_FALSE(stage.session.isActive());
  EXPECT_TRUE(stage.session.points().empty());
}

TEST(MeasurePanelTests, ThePanelIsOfFixedWidthAndStacksItsHeaderAtLargeTextSizes) {
  Stage stage;
  stage.session.setPoints({vertex({0, 0, 0})});
  stage.stage.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage.stage));
  const auto buttonsRight = [&] { return stage.finish().mapTo(stage.panel, QPoint(stage.finish().width(), 0)).x(); };
  EXPECT_EQ(stage.panel->width(), 260);
  EXPECT_FALSE(stage.panel->isHeaderStacked());
  {
    designSystemSupport::ScopedTextScale large(2.0);
    QApplication::processEvents();
    EXPECT_EQ(stage.panel->width(), 260);
    EXPECT_TRUE(stage.panel->isHeaderStacked());
    EXPECT_LE(buttonsRight(), 260 - 12);
  }
  QApplication::processEvents();
  EXPECT_FALSE(stage.panel->isHeaderStacked());
  EXPECT_LE(buttonsRight(), 260 - 12);
}

}  // namespace zelto::measurePanelTests
