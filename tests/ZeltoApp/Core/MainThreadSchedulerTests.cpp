#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include <QTest>

#include "ZeltoApp/Core/MainThreadScheduler.hpp"

namespace zelto::mainThreadSchedulerTests {

using namespace std::chrono_literals;

TEST(MainThreadSchedulerTests, CallsRunAfterTheirDelayUnlessCancelled) {
  TimerMainThreadScheduler scheduler;
  std::vector<int> order;
  const auto start = scheduler.now();
  MainThreadScheduler::TimePoint ranAt{};
  scheduler.after(40ms, [&] {
    order.push_back(2);
    ranAt = scheduler.now();
  });
  scheduler.after(10ms, [&] { order.push_back(1); });
  MainThreadScheduler::Handle cancelled = scheduler.after(20ms, [&] { order.push_back(3); });
  cancelled.cancel();
  EXPECT_TRUE(cancelled.isCancelled());
  EXPECT_TRUE(order.empty()) << "nothing runs before the event loop does";

  EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 5000));
  QTest::qWait(40);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_GE(ranAt - start, 40ms) << "never before its delay";
}

TEST(MainThreadSchedulerTests, CallsPendingWhenTheSchedulerGoesNeverRun) {
  bool ran = false;
  MainThreadScheduler::Handle handle;
  {
    TimerMainThreadScheduler scheduler;
    handle = scheduler.after(1ms, [&] { ran = true; });
  }
  QTest::qWait(30);
  EXPECT_FALSE(ran);
  handle.cancel();  // after its scheduler: harmless
  EXPECT_TRUE(handle.isCancelled());
}

TEST(MainThreadSchedulerTests, ACallMayDestroyItsScheduler) {
  auto scheduler = std::make_unique<TimerMainThreadScheduler>();
  bool ran = false;
  scheduler->after(1ms, [&] {
    scheduler.reset();
    ran = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
  EXPECT_FALSE(scheduler);
}

}  // namespace zelto::mainThreadSchedulerTests
