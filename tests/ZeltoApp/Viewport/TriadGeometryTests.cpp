#include "ZeltoApp/Viewport/TriadGeometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace zelto::triadGeometryTests {

// The front view: X to the right, Y into the screen, Z up.
TriadAxes frontView() {
  return {Vector3f{1, 0, 0}, Vector3f{-1, 0, 0}, Vector3f{0, 0, -1},
          Vector3f{0, 0, 1}, Vector3f{0, 1, 0},  Vector3f{0, -1, 0}};
}

const TriadBubble& bubbleOf(const std::array<TriadBubble, 6>& bubbles, ViewDirection direction) {
  return *std::find_if(bubbles.begin(), bubbles.end(), [&](const TriadBubble& b) { return b.direction == direction; });
}

TEST(TriadGeometryTests, TheSideLeavesRoomForAClickableBubbleAtEachEnd) {
  EXPECT_EQ(TriadGeometry(44, 20).side(), 116);
  EXPECT_EQ(TriadGeometry(44, 20).center(), (TriadPoint{58, 58}));
  EXPECT_EQ(TriadGeometry(44, 30).side(), 118);
  EXPECT_EQ(TriadGeometry(88, 40).side(), 216);
}

TEST(TriadGeometryTests, TheFrontViewPlacesEachEndAndFadesTheFarOnes) {
  const TriadGeometry geometry(44, 20);
  const auto bubbles = geometry.bubbles(frontView());
  EXPECT_EQ(bubbleOf(bubbles, ViewDirection::right).center, (TriadPoint{102, 58}));
  EXPECT_EQ(bubbleOf(bubbles, ViewDirection::left).center, (TriadPoint{14, 58}));
  EXPECT_EQ(bubbleOf(bubbles, ViewDirection::top).center, (TriadPoint{58, 14}));
  EXPECT_EQ(bubbleOf(bubbles, ViewDirection::back).center, (TriadPoint{58, 58}));
  EXPECT_EQ(bubbleOf(bubbles, ViewDirection::front).center, (TriadPoint{58, 58}));
  EXPECT_DOUBLE_EQ(bubbleOf(bubbles, ViewDirection::back).opacity, 0.55);
  EXPECT_DOUBLE_EQ(bubbleOf(bubbles, ViewDirection::front).opacity, 1);
  EXPECT_DOUBLE_EQ(bubbleOf(bubbles, ViewDirection::right).opacity, 0.775);
  // Back is drawn first and front last, so the front bubble covers the back one at the centre.
  EXPECT_EQ(bubbles.front().direction, ViewDirection::back);
  EXPECT_EQ(bubbles.back().direction, ViewDirection::front);
  EXPECT_EQ(geometry.bubbleAt({58, 58}, frontView()), ViewDirection::front);
  EXPECT_EQ(geometry.bubbleAt({102 + 13.9, 58}, frontView()), ViewDirection::right);
  EXPECT_EQ(geometry.bubbleAt({102 + 14.1, 58}, frontView()), std::nullopt);
  EXPECT_EQ(geometry.bubbleAt({80, 36}, frontView()), std::nullopt);
}

TEST(TriadGeometryTests, ArmsAreDrawnFarthestFirstAndNegativeOnesLighter) {
  const auto arms = TriadGeometry(44, 20).arms(frontView());
  std::vector<ViewDirection> order;
  for (const TriadArm& arm : arms) {
    order.push_back(arm.direction);
  }
  // Equal depths keep the order right, left, back, front, top, bottom.
  EXPECT_EQ(order, (std::vector<ViewDirection>{ViewDirection::back, ViewDirection::right, ViewDirection::left,
                                               ViewDirection::top, ViewDirection::bottom, ViewDirection::front}));
  for (const TriadArm& arm : arms) {
    const bool positive = TriadGeometry::isPositive(arm.direction);
    EXPECT_EQ(arm.width, positive ? 2 : 1);
    EXPECT_EQ(arm.opacity, positive ? 1 : 0.45);
  }
}

TEST(TriadGeometryTests, ADragTurnsHalfATurnAcrossTheSideAndOnlyPastThreePoints) {
  const TriadGeometry geometry(44, 20);
  TriadDrag drag;
  drag.press({20, 50});
  EXPECT_FALSE(drag.move({22, 51}, geometry));
  float horizontal = 0;
  float vertical = 0;
  for (int step = 1; step <= 10; ++step) {
    const auto turn = drag.move({20 + 5.8 * step, 50}, geometry);
    ASSERT_TRUE(turn);
    horizontal += turn->first;
    vertical += turn->second;
  }
  EXPECT_NEAR(horizontal, std::numbers::pi / 2, 1e-5);
  EXPECT_EQ(vertical, 0);
  EXPECT_FALSE(drag.release());

  // The next drag starts from its own press, not from where the last one ended.
  drag.press({10, 10});
  const auto first = drag.move({10, 14}, geometry);
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->first, 0);
  EXPECT_FLOAT_EQ(first->second, 4 * 3.1415925f / 116);

  drag.press({30, 30});
  EXPECT_FALSE(drag.move({31, 31}, geometry));
  EXPECT_TRUE(drag.release());
}

}  // namespace zelto::triadGeometryTests
