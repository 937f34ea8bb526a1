#include "ZeltoApp/Workspace/SixAxisLoop.hpp"

#include <cmath>

#include "ZeltoApp/Viewport/SixAxis/SixAxisReading.hpp"
#include "ZeltoApp/Viewport/ViewportCamera.hpp"

namespace zelto {

SixAxisLoop::SixAxisLoop(ViewportCamera& camera, std::function<std::optional<BoundingBox>()> modelBounds,
                         QObject* parent)
    : QObject(parent), camera_(camera), modelBounds_(std::move(modelBounds)) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(period);
  connect(&timer_, &QTimer::timeout, this, &SixAxisLoop::step);
}

void SixAxisLoop::setReader(SixAxisReading* reader) {
  if (reader_ == reader) return;
  disconnect(connectionWatch_);
  reader_ = reader;
  if (reader) {
    connectionWatch_ = connect(reader, &SixAxisReading::isConnectedChanged, this, &SixAxisLoop::update);
  }
  update();
}

void SixAxisLoop::setWindowActive(bool active) {
  if (windowActive_ == active) return;
  windowActive_ = active;
  update();
}

void SixAxisLoop::update() {
  const bool shouldRun = windowActive_ && reader_ && reader_->isConnected();
  if (shouldRun == timer_.isActive()) return;
  if (shouldRun) {
    clock_.start();
    timer_.start();
  } else {
    timer_.stop();
  }
}

void SixAxisLoop::step() {
  if (!reader_) return;
  const auto elapsed = static_cast<float>(static_cast<double>(clock_.nsecsElapsed()) * 1e-9);
  clock_.start();
  camera_.apply(reader_->axes(), elapsed, scale(modelBounds_()));
  emit stepped();
}

float SixAxisLoop::scale(const std::optional<BoundingBox>& bounds) {
  if (!bounds) return 0.1f;
  const Vector3D size = bounds->size();
  const double x = size.x.value;
  const double y = size.y.value;
  const double z = size.z.value;
  const double diagonal = std::sqrt(x * x + y * y + z * z);
  return static_cast<float>(diagonal) * 0.001f;
}

}  // namespace zelto
