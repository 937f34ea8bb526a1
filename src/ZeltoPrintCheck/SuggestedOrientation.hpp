#pragma once

#include <cstddef>
#include <functional>

#include "ZeltoGeometry/Units.hpp"
#include "ZeltoPrintCheck/Vector3.hpp"

namespace zelto {

// The face a part would best rest on, and the turn that brings it onto the bed: `rotationX` about
// the X axis first, then `rotationY` about the Y axis, both about the fixed axes (right-handed), in
// whole degrees above -180 up to 180.
struct SuggestedOrientation {
  Vector3 normal{};        // outward unit normal of the face
  double area = 0.0;       // mm²
  bool isCurrent = false;  // the part already rests on it
  Degrees rotationX;
  Degrees rotationY;

  friend bool operator==(const SuggestedOrientation&, const SuggestedOrientation&) = default;
};

std::size_t hashValue(const SuggestedOrientation& orientation);

}  // namespace zelto

template <>
struct std::hash<zelto::SuggestedOrientation> {
  std::size_t operator()(const zelto::SuggestedOrientation& orientation) const { return zelto::hashValue(orientation); }
};
