#pragma once

#include <cmath>

#include "ZeltoPrintCheck/Checker.hpp"
#include "ZeltoPrintCheck/SuggestedOrientation.hpp"

namespace zelto::testing {

// A checker with the standard profile (nozzle 0.4 mm, layers 0.2 mm) and thresholds.
inline Checker checkerFor(const Mesh& mesh, bool supportFree = true) {
  PrintProfile profile = PrintProfile::standard();
  profile.supportFree = supportFree;
  return Checker{MeshTopology(mesh), profile, PrintCheckThresholds::standard()};
}

// The vector turned about X, then about Y, by the suggested angles (right-handed, fixed axes).
inline Vector3 turned(const Vector3& n, const SuggestedOrientation& orientation) {
  const double pi = 3.141592653589793;
  const double a = orientation.rotationX.value * pi / 180;
  const double b = orientation.rotationY.value * pi / 180;
  const Vector3 x{n[0], n[1] * std::cos(a) - n[2] * std::sin(a), n[1] * std::sin(a) + n[2] * std::cos(a)};
  return {x[0] * std::cos(b) + x[2] * std::sin(b), x[1], -x[0] * std::sin(b) + x[2] * std::cos(b)};
}

}  // namespace zelto::testing
