#pragma once

// The area of a tube section as built: the standard tessellation's polygon for a round one, the
// square less its four corners rounded by a tenth of the side (2 mm at most) for a square one.

#include <algorithm>

#include "ZeltoTemplates/Fixings/TubeSection.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto::testing {

inline double tubeSectionArea(TubeSection section, double size) {
  if (section == TubeSection::round) {
    return standardCircleArea(size / 2);
  }
  const double corner = std::min(size / 10, 2.0);
  return size * size - 4 * corner * corner + standardCircleArea(corner);
}

}  // namespace zelto::testing
