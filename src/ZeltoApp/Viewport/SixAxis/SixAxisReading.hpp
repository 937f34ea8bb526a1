#pragma once

#include <QObject>

#include "ZeltoApp/Viewport/SixAxis/SixAxisValues.hpp"

namespace zelto {

// What a window sees of the application's 3D mouse: the latest axis values, whether a device is
// connected, and a count of button presses of which only the changes matter.
class SixAxisReading : public QObject {
  Q_OBJECT

 public:
  explicit SixAxisReading(QObject* parent = nullptr);

  virtual SixAxisValues axes() const = 0;
  virtual bool isConnected() const = 0;
  virtual long long buttonPresses() const = 0;

 signals:
  void axesChanged();
  void isConnectedChanged();
  void buttonPressesChanged();
};

}  // namespace zelto
