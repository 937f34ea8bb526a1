#include "ZeltoApp/Core/MainThreadScheduler.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include <QPointer>
#include <QTimer>

namespace zelto {

void MainThreadScheduler::Handle::cancel() {
  if (!state_ || state_->cancelled) return;
  state_->cancelled = true;
  if (state_->onCancel) std::exchange(state_->onCancel, {})();
}

MainThreadScheduler::Handle MainThreadScheduler::makeHandle(std::function<void()> onCancel) {
  auto state = std::make_shared<Handle::State>();
  state->onCancel = std::move(onCancel);
  return Handle(std::move(state));
}

TimerMainThreadScheduler::TimerMainThreadScheduler(QObject* parent) : QObject(parent) {}

TimerMainThreadScheduler::~TimerMainThreadScheduler() = default;

MainThreadScheduler::TimePoint TimerMainThreadScheduler::now() const { return Clock::now(); }

MainThreadScheduler::Handle TimerMainThreadScheduler::after(Duration delay, std::function<void()> callback) {
  // Timers are children of the scheduler, so that none outlives it.
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QPointer<QTimer> guard(timer);
  Handle handle = makeHandle([guard] {
    if (guard) guard->deleteLater();
  });
  connect(timer, &QTimer::timeout, this, [timer, handle, callback = std::move(callback)]() mutable {
    timer->deleteLater();
    if (isCancelled(handle)) return;
    // The call may destroy the scheduler and with it this slot: it runs from a copy of its own.
    const std::function<void()> call = std::move(callback);
    call();
  });
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero())).count();
  timer->start(static_cast<int>(std::min<long long>(milliseconds, std::numeric_limits<int>::max())));
  return handle;
}

}  // namespace zelto
