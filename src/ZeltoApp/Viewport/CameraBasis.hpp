#pragma once

#include <optional>

#include "ZeltoApp/Viewport/Vector3f.hpp"

namespace zelto {

// The scene camera's frame in scene space: right and up on the screen, back towards the viewer.
struct CameraBasis {
  Vector3f right{1, 0, 0};
  Vector3f up{0, 1, 0};
  Vector3f back{0, 0, 1};

  friend bool operator==(const CameraBasis&, const CameraBasis&) = default;

  // A camera looking along the scene's −z axis.
  static constexpr CameraBasis identity() { return {}; }

  // The frame of a camera looking along `forward`, with `rightHint` roughly to the screen's right;
  // none when either is too short once the hint loses its part along the viewing direction.
  static std::optional<CameraBasis> make(Vector3f forward, Vector3f rightHint) {
    constexpr float shortest = 1e-6f;
    const float forwardLength = forward.length();
    if (!(forwardLength > shortest)) {
      return std::nullopt;
    }
    const Vector3f back = -forward * (1 / forwardLength);
    const Vector3f across = rightHint - back * rightHint.dot(back);
    const float acrossLength = across.length();
    if (!(acrossLength > shortest)) {
      return std::nullopt;
    }
    const Vector3f right = across * (1 / acrossLength);
    return CameraBasis{right, back.cross(right), back};
  }
};

}  // namespace zelto
