#include "ZeltoApp/Viewport/Gl/OrbitController.hpp"

#include <algorithm>
#include <cmath>

namespace zelto {

void OrbitController::fitDiagonal(float diagonal) {
  if (diagonal > 0 && std::isfinite(diagonal)) {
    distance_ = diagonalsAway * diagonal;
  }
}

void OrbitController::drag(float dx, float dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) {
    return;
  }
  yaw_ -= dx * radiansPerPixel;
  pitch_ = std::max(-maximumPitch, std::min(maximumPitch, pitch_ - dy * radiansPerPixel));
}

Quaternion OrbitController::rotation() const {
  return Quaternion::fromAxisAngle({0, 1, 0}, yaw_) * Quaternion::fromAxisAngle({1, 0, 0}, pitch_);
}

}  // namespace zelto
