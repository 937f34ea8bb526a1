#include "ZeltoApp/Shell/TerminationSignals.hpp"

#include <gtest/gtest.h>

#include <csignal>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace zelto::terminationSignalsTests {

TEST(TerminationSignalsTests, EachSignalReachesTheEventLoopAndTheOldHandlersComeBack) {
  std::vector<int> received;
  {
    TerminationSignals quitOnSignals([&](int signal) { received.push_back(signal); });
    ASSERT_TRUE(quitOnSignals.isActive());
    // Only one set of handlers at a time: a second one stays inactive.
    const TerminationSignals second([](int) {});
    EXPECT_FALSE(second.isActive());

    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGINT), 0);
    QDeadlineTimer deadline(std::chrono::seconds(5));
    while (received.size() < 2 && !deadline.hasExpired()) {
      QCoreApplication::processEvents();
      QThread::msleep(1);
    }
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
  }
  struct sigaction current {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

}  // namespace zelto::terminationSignalsTests
