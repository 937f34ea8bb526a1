#include "ZeltoApp/Core/FreedMemory.hpp"

#include <utility>

#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zelto {

FreedMemory::FreedMemory(std::shared_ptr<MainThreadScheduler> scheduler, std::function<void()> giveBack)
    : scheduler_(std::move(scheduler)), giveBack_(std::move(giveBack)) {}

FreedMemory::~FreedMemory() { pending_.cancel(); }

void FreedMemory::request() {
  pending_.cancel();
  pending_ = scheduler_->after(quiet, [this] {
    pending_ = {};
    giveBack_();
  });
}

FreedMemory& FreedMemory::shared() {
  // Lives as long as the process: requests may come from views torn down at exit.
  static FreedMemory* const instance = new FreedMemory(std::make_shared<TimerMainThreadScheduler>(), [] {
    QThreadPool::globalInstance()->start([] { giveBackNow(); });
  });
  return *instance;
}

void FreedMemory::giveBackNow() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

bool FreedMemory::keepOneHeap() {
#if defined(__GLIBC__)
  return mallopt(M_ARENA_MAX, 1) == 1;
#else
  return false;
#endif
}

}  // namespace zelto
