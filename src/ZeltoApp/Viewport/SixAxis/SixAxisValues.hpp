#pragma once

#include <cmath>

#include "ZeltoApp/Viewport/Vector3f.hpp"

namespace zelto {

// One reading of a 3D mouse: the push (`translation`) and twist (`rotation`) of its puck along and
// about the device's own X, Y and Z axes, each in −1…1. All zero is the rest state.
struct SixAxisValues {
  Vector3f translation;
  Vector3f rotation;

  friend bool operator==(const SixAxisValues&, const SixAxisValues&) = default;

  bool isZero() const { return translation == Vector3f{} && rotation == Vector3f{}; }

  bool isFinite() const {
    for (float v : {translation.x, translation.y, translation.z, rotation.x, rotation.y, rotation.z}) {
      if (!std::isfinite(v)) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace zelto
