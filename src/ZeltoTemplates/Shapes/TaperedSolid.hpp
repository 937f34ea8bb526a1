#pragma once

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// The body of the cone and the frustum on the Z axis from z = 0 to `height`: a cone when the top
// radius is 0, a frustum otherwise. A part taller than eight layers gets a straight band two
// layers tall of the larger radius at its wider end, so that the edge there prints square.
Solid taperedSolid(Millimeters bottomRadius, Millimeters topRadius, Millimeters height, const PrintProfile& profile);

}  // namespace zelto
