#pragma once

#include <functional>
#include <memory>

#include "ZeltoApp/Viewport/SixAxis/SixAxisReading.hpp"

namespace zelto {

// The application's one 3D-mouse reader, on the main thread. Once started, a device back end reports
// devices matched and removed and each input value; the reader counts devices, keeps the latest
// normalised value of each of the six axes and counts button presses.
class SixAxisReader : public SixAxisReading {
  Q_OBJECT

 public:
  // Makes the object that feeds the reader from the devices; it lives as long as the reader.
  using BackendFactory = std::function<std::unique_ptr<QObject>(SixAxisReader&)>;

  static constexpr float deadZone = 0.06f;
  static constexpr int buttonUsagePage = 9;
  static constexpr int genericDesktopUsagePage = 1;

  // Without a factory, devices are read through hidapi.
  explicit SixAxisReader(BackendFactory factory = {}, QObject* parent = nullptr);
  ~SixAxisReader() override;

  SixAxisValues axes() const override { return axes_; }
  bool isConnected() const override { return connectedDevices_ > 0; }
  long long buttonPresses() const override { return buttonPresses_; }
  long long connectedDevices() const { return connectedDevices_; }

  // Starts reading devices; later calls do nothing.
  void start();
  bool isStarted() const { return backend_ != nullptr; }

  void deviceMatched();
  void deviceRemoved();
  void handleInput(int usagePage, int usage, long long value, long long logicalMaximum);

  // An axis value over the logical maximum, clamped to −1…1 with the dead zone around 0 taken out.
  static float axisValue(long long value, long long logicalMaximum);

 private:
  void setConnectedDevices(long long count);
  void setAxes(const SixAxisValues& axes);

  BackendFactory factory_;
  std::unique_ptr<QObject> backend_;
  SixAxisValues axes_;
  long long buttonPresses_ = 0;
  long long connectedDevices_ = 0;
};

}  // namespace zelto
