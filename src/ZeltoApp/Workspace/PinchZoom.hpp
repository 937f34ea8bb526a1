#pragma once

#include <optional>

namespace zelto {

// Turns a touchpad pinch into zoom factors. The platform reports the pinch as small increments of
// magnification; they add up from 1 at the start of each pinch, and each change zooms by the ratio
// of the new magnification to the previous one, so the zoom follows the fingers and a new pinch
// never jumps.
class PinchZoom {
 public:
  // Changes smaller than this from the start of a pinch are not yet a pinch.
  static constexpr double minimumScaleDelta = 0.01;

  // A new pinch starts at magnification 1.
  void begin();
  // Adds one increment; the factor to zoom by, or none while the pinch has not moved far enough
  // or the magnification is no longer a positive finite number.
  std::optional<float> change(double increment);
  // The pinch is over: the next one starts from 1.
  void end();

  // The magnification at the last zoom step.
  double pinch() const { return pinch_; }
  double magnification() const { return magnification_; }

 private:
  double magnification_ = 1;
  double pinch_ = 1;
  bool recognised_ = false;
};

}  // namespace zelto
