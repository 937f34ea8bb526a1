#include "ZeltoApp/Viewport/OrientationTriad.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include <QAccessible>
#include <QTest>

#include "ZeltoApp/Support/OrthographicProjector.hpp"
#include "ZeltoApp/Viewport/ViewportOrientation.hpp"
#include "ZeltoDesignSystem/Support/ScopedTextScale.hpp"

namespace zelto::orientationTriadTests {

struct Recorder {
  explicit Recorder(OrientationTriad& triad) {
    triad.setOnSelect([this](ViewDirection direction) { selected.push_back(direction); });
    triad.setOnTurn([this](float h, float v) { turns.emplace_back(h, v); });
  }
  std::pair<float, float> total() const {
    std::pair<float, float> sum{0, 0};
    for (const auto& [h, v] : turns) {
      sum.first += h;
      sum.second += v;
    }
    return sum;
  }
  std::vector<ViewDirection> selected;
  std::vector<std::pair<float, float>> turns;
};

TEST(OrientationTriadTests, ItIsSizedFromItsArmAndBubbleAndGrowsWithTheText) {
  ViewportOrientation orientation;
  OrientationTriad triad(orientation);
  EXPECT_EQ(triad.size(), QSize(116, 116));
  triad.setBubble(30);
  EXPECT_EQ(triad.size(), QSize(118, 118));
  triad.setBubble(20);
  {
    designSystemSupport::ScopedTextScale large(2.0);
    QApplication::processEvents();
    EXPECT_EQ(triad.size(), QSize(216, 216));
  }
  QApplication::processEvents();
  EXPECT_EQ(triad.size(), QSize(116, 116));
}

TEST(OrientationTriadTests, AClickOnABubbleSelectsItsSideWithoutTurning) {
  ViewportOrientation orientation;
  OrientationTriad triad(orientation);
  Recorder recorder(triad);
  triad.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&triad));
  QTest::mouseClick(&triad, Qt::LeftButton, {}, QPoint(102, 58));
  QTest::mouseClick(&triad, Qt::LeftButton, {}, QPoint(58, 14));
  QTest::mouseClick(&triad, Qt::LeftButton, {}, QPoint(58, 58));
  EXPECT_EQ(recorder.selected,
            (std::vector<ViewDirection>{ViewDirection::right, ViewDirection::top, ViewDirection::front}));
  EXPECT_TRUE(recorder.turns.empty());

  // Once the part is turned a quarter about its vertical axis, X points at the viewer.
  testing::OrthographicProjector projector;
  projector.rotation = {0, -0.70710677f, 0, 0.70710677f};
  orientation.update(projector);
  recorder.selected.clear();
  QTest::mouseClick(&triad, Qt::LeftButton, {}, QPoint(58, 58));
  EXPECT_EQ(recorder.selected, std::vector<ViewDirection>{ViewDirection::right});
}

TEST(OrientationTriadTests, ADragTurnsTheViewAndANewDragDoesNotJump) {
  ViewportOrientation orientation;
  OrientationTriad triad(orientation);
  Recorder recorder(triad);
  triad.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&triad));
  QTest::mousePress(&triad, Qt::LeftButton, {}, QPoint(30, 58));
  for (int step = 1; step <= 10; ++step) {
    QTest::mouseMove(&triad, QPoint(30 + static_cast<int>(std::lround(5.8 * step)), 58));
  }
  QTest::mouseRelease(&triad, Qt::LeftButton, {}, QPoint(88, 58));
  EXPECT_NEAR(recorder.total().first, std::numbers::pi / 2, 1e-5);
  EXPECT_EQ(recorder.total().second, 0);
  EXPECT_TRUE(recorder.selected.empty());

  recorder.turns.clear();
  QTest::mousePress(&triad, Qt::LeftButton, {}, QPoint(58, 20));
  QTest::mouseMove(&triad, QPoint(58, 25));
  QTest::mouseRelease(&triad, Qt::LeftButton, {}, QPoint(58, 25));
  ASSERT_EQ(recorder.turns.size(), 1u);
  EXPECT_FLOAT_EQ(recorder.turns[0].first, 0);
  EXPECT_FLOAT_EQ(recorder.turns[0].second, 5 * 3.1415925f / 116);
  EXPECT_TRUE(recorder.selected.empty());
}

TEST(OrientationTriadTests, AssistiveTechnologiesTurnTheViewAndReadEachBubble) {
  ViewportOrientation orientation;
  OrientationTriad triad(orientation);
  Recorder recorder(triad);
  triad.show();
  QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&triad);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->text(QAccessible::Name), "Orientation de la vue");
  QAccessibleActionInterface* actions = element->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ(actions->actionNames(), (QStringList{"Tourner vers la gauche", "Tourner vers la droite",
                                                 "Basculer vers le haut", "Basculer vers le bas"}));
  const float s = std::numbers::pi_v<float> / 12;
  for (const QString& name : actions->actionNames()) {
    actions->doAction(name);
  }
  EXPECT_EQ(recorder.turns, (std::vector<std::pair<float, float>>{{-s, 0.0f}, {s, 0.0f}, {0.0f, -s}, {0.0f, s}}));

  ASSERT_EQ(element->childCount(), 6);
  const std::vector<std::pair<QString, QString>> expected{{"Face", "−Y"},   {"Arrière", "+Y"}, {"Gauche", "−X"},
                                                          {"Droite", "+X"}, {"Dessus", "+Z"},  {"Dessous", "−Z"}};
  for (int index = 0; index < 6; ++index) {
    QAccessibleInterface* bubble = element->child(index);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->text(QAccessible::Name), expected[index].first);
    EXPECT_EQ(bubble->text(QAccessible::Value), expected[index].second);
    EXPECT_EQ(bubble->text(QAccessible::Description), "Oriente la vue de ce côté de la pièce.");
    EXPECT_EQ(bubble->role(), QAccessible::Button);
    EXPECT_EQ(element->indexOfChild(bubble), index);
    EXPECT_EQ(bubble->parent(), element);
  }
  EXPECT_EQ(element->child(0)->text(QAccessible::Value).front(), QChar(0x2212));
  element->child(4)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(recorder.selected, std::vector<ViewDirection>{ViewDirection::top});
  const QRect right = element->child(3)->rect();
  EXPECT_EQ(right, QRect(triad.mapToGlobal(QPoint(102 - 14, 58 - 14)), QSize(28, 28)));
}

}  // namespace zelto::orientationTriadTests
