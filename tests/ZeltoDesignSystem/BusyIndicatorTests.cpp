#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimerEvent>

#include "ZeltoDesignSystem/BusyIndicator.hpp"

namespace zelto::busyIndicatorTests {

// The indicator's running timers, as (interval, type).
std::vector<std::pair<int, Qt::TimerType>> timers(BusyIndicator& indicator) {
  std::vector<std::pair<int, Qt::TimerType>> found;
  for (const QAbstractEventDispatcher::TimerInfo& timer :
       QAbstractEventDispatcher::instance()->registeredTimers(&indicator)) {
    found.emplace_back(timer.interval, timer.timerType);
  }
  return found;
}

void tick(BusyIndicator& indicator) {
  const QList<QAbstractEventDispatcher::TimerInfo> running =
      QAbstractEventDispatcher::instance()->registeredTimers(&indicator);
  ASSERT_EQ(running.size(), 1);
  QTimerEvent event(running.front().timerId);
  QCoreApplication::sendEvent(&indicator, &event);
}

// Shown when an edit starts an 80 ms wait, its first step falls between the wait's start and end.
TEST(BusyIndicatorTests, TheFirstStepComesHalfAStepAfterItAppearsTheOthersAWholeStepApart) {
  BusyIndicator indicator;
  EXPECT_TRUE(timers(indicator).empty());
  indicator.show();
  using Timers = std::vector<std::pair<int, Qt::TimerType>>;
  EXPECT_EQ(timers(indicator), (Timers{{40, Qt::PreciseTimer}}));
  tick(indicator);
  EXPECT_EQ(indicator.step(), 1);
  EXPECT_EQ(timers(indicator), (Timers{{80, Qt::PreciseTimer}}));
  tick(indicator);
  EXPECT_EQ(indicator.step(), 2);
  EXPECT_EQ(timers(indicator), (Timers{{80, Qt::PreciseTimer}}));

  indicator.hide();
  EXPECT_TRUE(timers(indicator).empty());
  indicator.show();
  EXPECT_EQ(timers(indicator), (Timers{{40, Qt::PreciseTimer}}));
}

}  // namespace zelto::busyIndicatorTests
