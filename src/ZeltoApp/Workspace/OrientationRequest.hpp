#pragma once

#include <cstdint>
#include <optional>

#include "ZeltoApp/Viewport/ViewDirection.hpp"

namespace zelto {

// A request to turn the view to one side of the part. The serial grows with every request, so
// that asking twice for the same side is still a change the view sees.
struct OrientationRequest {
  ViewDirection direction = ViewDirection::front;
  std::int64_t serial = 0;

  // The request that follows `current` (serial 1 when there is none).
  static OrientationRequest following(const std::optional<OrientationRequest>& current, ViewDirection direction) {
    return OrientationRequest{direction, (current ? current->serial : 0) + 1};
  }

  friend bool operator==(const OrientationRequest&, const OrientationRequest&) = default;
};

}  // namespace zelto
