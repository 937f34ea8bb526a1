#include "ZeltoApp/Viewport/SixAxis/SixAxisReader.hpp"

#include <cmath>
#include <utility>

#include "ZeltoApp/Viewport/SixAxis/HidapiBackend.hpp"

namespace zelto {

SixAxisReader::SixAxisReader(BackendFactory factory, QObject* parent)
    : SixAxisReading(parent), factory_(std::move(factory)) {
  if (!factory_) {
    factory_ = [](SixAxisReader& reader) -> std::unique_ptr<QObject> {
      return std::make_unique<HidapiBackend>(reader);
    };
  }
}

// The back end stops its device thread before the reader goes.
SixAxisReader::~SixAxisReader() { backend_.reset(); }

void SixAxisReader::start() {
  if (backend_) {
    return;
  }
  backend_ = factory_(*this);
}

void SixAxisReader::setConnectedDevices(long long count) {
  const bool wasConnected = isConnected();
  connectedDevices_ = count;
  if (wasConnected != isConnected()) {
    emit isConnectedChanged();
  }
}

void SixAxisReader::setAxes(const SixAxisValues& axes) {
  if (axes == axes_) {
    return;
  }
  axes_ = axes;
  emit axesChanged();
}

void SixAxisReader::deviceMatched() { setConnectedDevices(connectedDevices_ + 1); }

void SixAxisReader::deviceRemoved() {
  if (connectedDevices_ == 0) {
    return;
  }
  setConnectedDevices(connectedDevices_ - 1);
  // A puck held off-centre while unplugged must not leave the camera moving.
  if (connectedDevices_ == 0) {
    setAxes({});
  }
}

float SixAxisReader::axisValue(long long value, long long logicalMaximum) {
  if (logicalMaximum < 1) {
    return 0;
  }
  const float v = static_cast<float>(value) / static_cast<float>(logicalMaximum);
  if (v <= -1) {
    return -1;
  }
  if (v > 1) {
    return 1;
  }
  if (std::abs(v) <= deadZone) {
    return 0;
  }
  return std::copysign((std::abs(v) - deadZone) / (1 - deadZone), v);
}

void SixAxisReader::handleInput(int usagePage, int usage, long long value, long long logicalMaximum) {
  if (usagePage == buttonUsagePage) {
    if (value != 0) {
      ++buttonPresses_;
      emit buttonPressesChanged();
    }
    return;
  }
  if (usagePage != genericDesktopUsagePage || usage < 0x30 || usage > 0x35) {
    return;
  }
  const float v = axisValue(value, logicalMaximum);
  Vector3f& axisGroup = usage < 0x33 ? axes_.translation : axes_.rotation;
  switch ((usage - 0x30) % 3) {
    case 0:
      axisGroup.x = v;
      break;
    case 1:
      axisGroup.y = v;
      break;
    default:
      axisGroup.z = v;
      break;
  }
  // Every report is news to the polling loop, even an unchanged value.
  emit axesChanged();
}

}  // namespace zelto
