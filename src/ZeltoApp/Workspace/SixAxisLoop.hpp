#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "ZeltoGeometry/BoundingBox.hpp"

namespace zelto {

class SixAxisReading;
class ViewportCamera;

// Drives one window's camera from the application's 3D mouse: every 16 ms, while the window is
// the active one and a device is connected, it hands the puck's axes, the time really elapsed since
// the previous step and a pan scale fitted to the part to the camera. A late main thread thus makes
// fewer, longer steps rather than slower motion.
class SixAxisLoop : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds period{16};

  // `modelBounds` gives the bounds of the part shown now, none without a part.
  SixAxisLoop(ViewportCamera& camera, std::function<std::optional<BoundingBox>()> modelBounds,
              QObject* parent = nullptr);

  // The shared reader, or none; the loop follows its connection.
  void setReader(SixAxisReading* reader);
  void setWindowActive(bool active);

  // Whether the timer runs: the window is active and a connected device is there.
  bool isRunning() const { return timer_.isActive(); }

  // One step, with the time elapsed since the previous step (or since the loop started).
  void step();

  // The pan scale: the part's diagonal in millimetres × 0.001, or 0.1 without a part.
  static float scale(const std::optional<BoundingBox>& bounds);

 signals:
  // After each step handed to the camera.
  void stepped();

 private:
  void update();

  ViewportCamera& camera_;
  std::function<std::optional<BoundingBox>()> modelBounds_;
  QPointer<SixAxisReading> reader_;
  QMetaObject::Connection connectionWatch_;
  bool windowActive_ = false;
  QTimer timer_;
  QElapsedTimer clock_;
};

}  // namespace zelto
