#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "ZeltoApp/Core/MainThreadScheduler.hpp"

namespace zelto {

// Gives memory the application has freed back to the system once a burst of work is over. The
// allocator keeps the pages of what its threads freed (the kernel's intermediate solids, a
// superseded drawing, a closed part's meshes) for reuse; after a part has been generated, drawn
// and uploaded they would otherwise stay with the process until the next part. Main thread only.
class FreedMemory {
 public:
  // How long the application stays without a new request before the memory goes back.
  static constexpr MainThreadScheduler::Duration quiet = std::chrono::seconds(1);

  // `giveBack` runs once per quiet period that follows requests.
  FreedMemory(std::shared_ptr<MainThreadScheduler> scheduler, std::function<void()> giveBack);
  ~FreedMemory();
  FreedMemory(const FreedMemory&) = delete;
  FreedMemory& operator=(const FreedMemory&) = delete;

  // Work that freed memory has just ended: the memory goes back `quiet` after the last request.
  void request();

  // The application's own: main-thread timers, and the memory given back on the thread pool.
  static FreedMemory& shared();

  // Hands the allocator's free pages back to the system now; safe on any thread.
  static void giveBackNow();

  // Makes every thread allocate from the process's main heap, the only one whose free top the
  // allocator hands back: the pages a worker thread freed at the top of a heap of its own (a
  // part's solids, a drawing's bitmap) would otherwise stay with the process for good. To be called
  // first thing in main(), before any thread allocates; false when the allocator does not take it.
  static bool keepOneHeap();

 private:
  std::shared_ptr<MainThreadScheduler> scheduler_;
  std::function<void()> giveBack_;
  MainThreadScheduler::Handle pending_;
};

}  // namespace zelto
