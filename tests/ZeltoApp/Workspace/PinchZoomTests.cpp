#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ZeltoApp/Workspace/PinchZoom.hpp"

namespace zelto::pinchZoomTests {

// One gesture event: a begin, an increment of magnification or an end.
struct Event {
  enum Kind { begin, change, end } kind;
  double increment = 0;
};

struct Case {
  const char* name;
  std::vector<Event> events;
  // The product of every factor handed out.
  double zoom;
  int steps;
};

TEST(PinchZoomTests, SuccessiveChangesZoomByTheirRatioAndEveryPinchStartsFromOne) {
  const std::vector<Case> cases = {
      {"one pinch to 1.2", {{Event::begin}, {Event::change, 0.1}, {Event::change, 0.1}, {Event::end}}, 1.2, 2},
      {"1.2 then a new pinch to 1.1",
       {{Event::begin}, {Event::change, 0.2}, {Event::end}, {Event::begin}, {Event::change, 0.1}, {Event::end}},
       1.2 * 1.1,
       2},
      {"out and back in", {{Event::begin}, {Event::change, -0.5}, {Event::change, 0.5}, {Event::end}}, 1.0, 2},
      {"below the minimum delta", {{Event::begin}, {Event::change, 0.004}, {Event::change, 0.004}}, 1.0, 0},
      {"the minimum delta reached in small steps",
       {{Event::begin}, {Event::change, 0.006}, {Event::change, 0.006}, {Event::end}},
       1.012,
       1},
      {"fingers crossing", {{Event::begin}, {Event::change, -1.5}, {Event::change, 1.0}}, 0.5, 1},
      {"not a number", {{Event::begin}, {Event::change, std::nan("")}, {Event::change, 0.5}}, 1.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PinchZoom pinch;
    double zoom = 1;
    int steps = 0;
    for (const Event& event : c.events) {
      switch (event.kind) {
        case Event::begin:
          pinch.begin();
          break;
        case Event::end:
          pinch.end();
          break;
        case Event::change:
          if (const std::optional<float> factor = pinch.change(event.increment)) {
            ASSERT_TRUE(std::isfinite(*factor) && *factor > 0);
            zoom *= *factor;
            ++steps;
          }
          break;
      }
    }
    EXPECT_NEAR(zoom, c.zoom, 1e-5);
    EXPECT_EQ(steps, c.steps);
  }
}

TEST(PinchZoomTests, TheEndOfAPinchLeavesNoRatioBehind) {
  PinchZoom pinch;
  pinch.begin();
  ASSERT_TRUE(pinch.change(0.2));
  EXPECT_DOUBLE_EQ(pinch.pinch(), 1.2);
  pinch.end();
  EXPECT_DOUBLE_EQ(pinch.pinch(), 1);
  EXPECT_DOUBLE_EQ(pinch.magnification(), 1);
}

}  // namespace zelto::pinchZoomTests
