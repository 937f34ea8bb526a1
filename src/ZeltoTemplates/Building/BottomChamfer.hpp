#pragma once

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The part with every edge of its bottom face bevelled at 45° by `distance` (an elephant's-foot
// allowance), or the part itself when the distance is not above 0 (a NaN distance included).
// Templates bound the printer profile's edge radius to their own measures before calling it.
// Throws the chamfer's GeometryError.
Solid chamferingBottom(const Solid& part, Millimeters distance);

}  // namespace zelto
