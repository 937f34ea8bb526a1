#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>

namespace zelto {

// Timed calls on the main thread, measured on the monotonic clock. View models take one so that
// tests can drive time by hand.
class MainThreadScheduler {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;
  using Duration = Clock::duration;

  // A call that may still be called off. An empty handle stands for no call.
  class Handle {
   public:
    Handle() = default;

    // The call will not run; a call that already ran is left as it was.
    void cancel();
    bool isCancelled() const { return state_ && state_->cancelled; }

   private:
    friend class MainThreadScheduler;
    struct State {
      bool cancelled = false;
      std::function<void()> onCancel;
    };
    explicit Handle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
  };

  virtual ~MainThreadScheduler() = default;

  virtual TimePoint now() const = 0;
  // Runs `callback` on the main thread once `delay` has passed, unless the handle is cancelled
  // first.
  virtual Handle after(Duration delay, std::function<void()> callback) = 0;

 protected:
  // A handle for a new call and the shared state its scheduler checks before calling.
  // `onCancel` releases what the scheduler holds for the call.
  static Handle makeHandle(std::function<void()> onCancel = {});
  static bool isCancelled(const Handle& handle) { return handle.isCancelled(); }
};

// The application's scheduler: one precise single-shot timer per call. Calls still pending when it
// is destroyed never run.
class TimerMainThreadScheduler final : public QObject, public MainThreadScheduler {
  Q_OBJECT

 public:
  explicit TimerMainThreadScheduler(QObject* parent = nullptr);
  ~TimerMainThreadScheduler() override;

  TimePoint now() const override;
  Handle after(Duration delay, std::function<void()> callback) override;
};

}  // namespace zelto
