#pragma once

#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// How far from its axis a round hole of nominal `diameter` is cut with `profile`: the widened
// radius, or with polyholes the prism's circumradius, whose corners reach past that circle. The
// wall left around a hole is measured to this reach. Not checked: a radius that is not strictly
// positive comes back as it is.
Millimeters holeReach(Millimeters diameter, const PrintProfile& profile);

}  // namespace zelto
