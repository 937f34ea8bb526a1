// Four threads that allocate at once, as the thread pool's workers do while a part is made, in a
// process where no other thread has run. "heap_probe one" first asks for the one heap, as the
// application's main() does; "heap_probe many" leaves the allocator as it is. The exit status is
// the number of heaps the allocator added for the threads (0 to 4); 100 when the one heap could not
// be asked for, 101 when another thread ran before the probe's, 102 without the allocator's report.

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "ZeltoApp/Core/FreedMemory.hpp"

namespace {

constexpr int workers = 4;

// The heaps the allocator holds, counted in its own report; -1 without one.
int heapCount() {
#if defined(__GLIBC__)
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
#else
  return -1;
#endif
}

// The threads of this process, as the kernel counts them.
int threadCount() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Threads:")) return std::atoi(line.c_str() + 8);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "one" && !zelto::FreedMemory::keepOneHeap()) return 100;
  // A thread that ran and ended would leave its heap for the next thread to take.
  if (threadCount() != 1) return 101;
  const int before = heapCount();
  if (before < 1) return 102;
  std::barrier together(workers);
  std::vector<std::thread> threads;
  for (int index = 0; index < workers; ++index) {
    threads.emplace_back([&together] {
      together.arrive_and_wait();
      std::vector<std::unique_ptr<char[]>> blocks;
      for (int block = 0; block < 64; ++block) blocks.push_back(std::make_unique<char[]>(4096));
      together.arrive_and_wait();
    });
  }
  for (std::thread& thread : threads) thread.join();
  return heapCount() - before;
}
