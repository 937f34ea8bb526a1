#pragma once

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// One section of a loft: a profile placed in the horizontal plane at height z.
struct LoftSection {
  Profile2D profile;
  Millimeters z;
};

}  // namespace zelto
