#pragma once

#include "ZeltoExport/Drawings/SpacePoint.hpp"

namespace zelto {

// The orientation of an orthographic view: the sheet's x and y directions and the viewing
// direction, from the eye into the scene (a larger depth is farther away). Unit vectors.
struct ProjectionFrame {
  SpacePoint right;
  SpacePoint up;
  SpacePoint forward;

  // Looking along +y: x to the right, z up.
  static constexpr ProjectionFrame front() { return {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}; }
  // Looking down: x to the right, y up.
  static constexpr ProjectionFrame top() { return {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}; }

  friend constexpr bool operator==(const ProjectionFrame&, const ProjectionFrame&) = default;
};

}  // namespace zelto
