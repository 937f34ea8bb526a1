#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "ZeltoApp/Core/MainThreadScheduler.hpp"

namespace zelto {

// A scheduler whose clock moves only when a test advances it; due calls run in the order of their
// times (then of their scheduling), each with the clock at its own time.
class FakeMainThreadScheduler final : public MainThreadScheduler {
 public:
  TimePoint now() const override { return now_; }

  Handle after(Duration delay, std::function<void()> callback) override {
    Handle handle = makeHandle();
    calls_.push_back(Call{now_ + std::max(delay, Duration::zero()), next_++, std::move(callback), handle});
    return handle;
  }

  void advance(Duration by) {
    const TimePoint until = now_ + by;
    for (;;) {
      std::erase_if(calls_, [](const Call& call) { return isCancelled(call.handle); });
      const auto due = std::min_element(calls_.begin(), calls_.end(), [](const Call& a, const Call& b) {
        return a.time != b.time ? a.time < b.time : a.order < b.order;
      });
      if (due == calls_.end() || due->time > until) break;
      Call call = std::move(*due);
      calls_.erase(due);
      now_ = call.time;
      call.callback();
    }
    now_ = until;
  }

  // Calls scheduled and neither run nor cancelled.
  std::size_t pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& call) { return !isCancelled(call.handle); }));
  }

 private:
  struct Call {
    TimePoint time;
    std::uint64_t order;
    std::function<void()> callback;
    Handle handle;
  };

  TimePoint now_{};
  std::uint64_t next_ = 0;
  std::vector<Call> calls_;
};

}  // namespace zelto
