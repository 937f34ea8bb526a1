#pragma once

#include <cmath>
#include <numbers>

namespace zelto::meshlib {

// Sine and cosine of an angle in degrees, exact at every multiple of 90 degrees so that quarter
// turns and the poles and equators of round solids land exactly on the axes.
inline double sinDegrees(double degrees) {
  if (!std::isfinite(degrees)) return std::sin(degrees);
  if (degrees < 0.0) return -sinDegrees(-degrees);
  int quadrant = 0;
  const double rest = std::remquo(degrees, 90.0, &quadrant);
  const double radians = rest * (std::numbers::pi / 180.0);
  switch (((quadrant % 4) + 4) % 4) {
    case 0:
      return std::sin(radians);
    case 1:
      return std::cos(radians);
    case 2:
      return -std::sin(radians);
    default:
      return -std::cos(radians);
  }
}

inline double cosDegrees(double degrees) {
  if (!std::isfinite(degrees)) return std::cos(degrees);
  return sinDegrees(degrees + 90.0);
}

}  // namespace zelto::meshlib
