#include "ZeltoApp/Core/FreedMemory.hpp"

#include <gtest/gtest.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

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

constexpr const char* probeVariable = "ZELTO_HEAP_PROBE";

// The heaps the allocator holds, counted in its own report.
int heapCount() {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  if (stream == nullptr) return -1;
  malloc_info(0, stream);
  std::fclose(stream);
  const std::string report(text, size);
  std::free(text);
  int count = 0;
  for (std::size_t at = report.find("<heap nr="); at != std::string::npos; at = report.find("<heap nr=", at + 1)) {
    ++count;
  }
  return count;
}

// In a process of its own: four threads allocate at once, as the pool's workers do while a part is
// made. 0 when no heap was added for them, 1 when one was, 2 when one heap could not be asked for.
[[noreturn]] void probeHeaps(std::string_view mode) {
  if (mode == "one" && !FreedMemory::keepOneHeap()) std::_Exit(2);
  const int before = heapCount();
  std::barrier together(4);
  std::vector<std::thread> workers;
  for (int index = 0; index < 4; ++index) {
    workers.emplace_back([&together] {
      together.arrive_and_wait();
      std::vector<std::unique_ptr<char[]>> blocks;
      for (int block = 0; block < 64; ++block) blocks.push_back(std::make_unique<char[]>(4096));
      together.arrive_and_wait();
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::_Exit(heapCount() > before ? 1 : 0);
}

// This test run again in a fresh process, where no thread has allocated yet; its exit status.
int probeInFreshProcess(const std::string& mode) {
  const std::string filter =
      std::string("--gtest_filter=") + testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
      "." + testing::UnitTest::GetInstance()->current_test_info()->name();
  std::vector<std::string> arguments{"/proc/self/exe", filter};
  std::vector<std::string> environment{std::string(probeVariable) + "=" + mode};
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  const auto pointers = [](std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
  };
  const std::vector<char*> argv = pointers(arguments);
  const std::vector<char*> envp = pointers(environment);
  // Its own test report would only repeat the name of this one.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(FreedMemoryTests, workerThreadsAllocateFromTheOneHeapOnceAsked) {
  if (const char* mode = std::getenv(probeVariable)) probeHeaps(mode);
  // Left alone, the allocator gives threads that allocate together heaps of their own, whose free
  // tops it never hands back.
  EXPECT_EQ(probeInFreshProcess("many"), 1);
  EXPECT_EQ(probeInFreshProcess("one"), 0);
}

#endif

}  // namespace zelto::freedMemoryTests
