#include "ZeltoApp/Core/FreedMemory.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include "ZeltoApp/Support/FakeMainThreadScheduler.hpp"

namespace zelto::freedMemoryTests {

using namespace std::chrono_literals;

// Requests at the given times (ms); how many times the memory went back, read at `readAt` ms.
int givenBack(const std::vector<int>& requestsAt, int readAt) {
  const auto clock = std::make_shared<FakeMainThreadScheduler>();
  int count = 0;
  FreedMemory memory(clock, [&count] { ++count; });
  int now = 0;
  for (const int at : requestsAt) {
    clock->advance(std::chrono::milliseconds(at - now));
    now = at;
    memory.request();
  }
  clock->advance(std::chrono::milliseconds(readAt - now));
  return count;
}

TEST(FreedMemoryTests, theMemoryGoesBackOnceTheRequestsHaveStoppedForAQuietPeriod) {
  ASSERT_EQ(FreedMemory::quiet, 1000ms);
  struct Case {
    std::vector<int> requestsAt;
    int readAt;
    int expected;
  };
  const Case cases[] = {
      {{}, 5000, 0},                      // nothing freed, nothing to give back
      {{0}, 999, 0},                      // still within the quiet period
      {{0}, 1000, 1},                     // once, at its end
      {{0, 400, 800, 1200}, 2199, 0},     // every request starts the period again
      {{0, 400, 800, 1200}, 2200, 1},     // a burst gives back once
      {{0, 1500}, 2499, 1},               // two bursts apart: the first is done
      {{0, 1500}, 2500, 2},               // and the second gives back again
  };
  for (const Case& test : cases) {
    EXPECT_EQ(givenBack(test.requestsAt, test.readAt), test.expected)
        << test.requestsAt.size() << " requests, read at " << test.readAt << " ms";
  }
}

TEST(FreedMemoryTests, aPendingReturnEndsWithItsOwner) {
  const auto clock = std::make_shared<FakeMainThreadScheduler>();
  int count = 0;
  {
    FreedMemory memory(clock, [&count] { ++count; });
    memory.request();
  }
  EXPECT_EQ(clock->pendingCount(), 0u);
  clock->advance(2s);
  EXPECT_EQ(count, 0);
}

#if defined(__GLIBC__) && !defined(ZELTO_SANITIZED)

// The heaps the allocator added for four threads allocating at once in a fresh process of the
// probe's (the probe's exit status), with the allocator's own settings left out of its
// environment.
int heapsAddedForWorkers(const QString& mode) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* setting : {"MALLOC_ARENA_MAX", "MALLOC_ARENA_TEST", "GLIBC_TUNABLES", "LD_PRELOAD"}) {
    environment.remove(setting);
  }
  QProcess probe;
  probe.setProcessEnvironment(environment);
  probe.start(ZELTO_HEAP_PROBE, {mode});
  if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit) return -1;
  return probe.exitCode();
}

TEST(FreedMemoryTests, workerThreadsAllocateFromTheOneHeapOnceAsked) {
  // Left alone, the allocator gives every thread that allocates a heap of its own, whose free top
  // it never hands back: in a process where no thread ran before, one for each of the four.
  EXPECT_EQ(heapsAddedForWorkers("many"), 4);
  EXPECT_EQ(heapsAddedForWorkers("one"), 0);
}

#endif

}  // namespace zelto::freedMemoryTests
