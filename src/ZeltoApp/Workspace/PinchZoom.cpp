#include "ZeltoApp/Workspace/PinchZoom.hpp"

#include <cmath>

namespace zelto {

void PinchZoom::begin() {
  magnification_ = 1;
  pinch_ = 1;
  recognised_ = false;
}

std::optional<float> PinchZoom::change(double increment) {
  if (!std::isfinite(increment)) return std::nullopt;
  magnification_ += increment;
  if (!recognised_) {
    if (std::abs(magnification_ - 1) < minimumScaleDelta) return std::nullopt;
    recognised_ = true;
  }
  if (!(magnification_ > 0) || !std::isfinite(magnification_)) return std::nullopt;
  const auto factor = static_cast<float>(magnification_ / pinch_);
  pinch_ = magnification_;
  return factor;
}

void PinchZoom::end() { begin(); }

}  // namespace zelto
