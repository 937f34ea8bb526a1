#pragma once

#include <cmath>
#include <numbers>

namespace zelto::meshlib {

// Sine and cosine of an angle in degrees, exact at multiples of 90 degrees so that quarter
// turns land on the axes without rounding.
inline void sinCosDegrees(double degrees, double& sine, double& cosine) {
  double reduced = std::fmod(degrees, 360.0);
  if (reduced < 0) reduced += 360.0;
  if (reduced == 0.0) { sine = 0.0; cosine = 1.0; return; }
  if (reduced == 90.0) { sine = 1.0; cosine = 0.0; return; }
  if (reduced == 180.0) { sine = 0.0; cosine = -1.0; return; }
  if (reduced == 270.0) { sine = -1.0; cosine = 0.0; return; }
  const double radians = reduced * std::numbers::pi / 180.0;
  sine = std::sin(radians);
  cosine = std::cos(radians);
}

}  // namespace zelto::meshlib
