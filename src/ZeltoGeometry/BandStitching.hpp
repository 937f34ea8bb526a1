#pragma once

#include <optional>
#include <vector>

#include "ZeltoGeometry/LoftSection.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {

// The band of a part next to its top or bottom face replaced by lofted layers, drawn as one closed
// surface instead of combined by Booleans: the part's mesh is cut by the plane of the first layer,
// the part on the far side of the band dropped, and the layers stitched onto the cut's boundary.
//
// `layers` run from the section (the first, uninset, at the cut plane) to the face; each has the
// first's contours and point counts, its points inset from the first's point for point. `keepAbove`
// keeps the part above the cut plane (the band is at the bottom).
//
// Nothing when the cut does not follow the first layer point for point along its edges (the part is
// not prismatic at the cut plane, or its mesh is not closed there), or when the stitched surface
// does not close: the caller then combines the band by Booleans.
std::optional<Solid> stitchingBand(const Solid& part, const std::vector<LoftSection>& layers, bool keepAbove);

}  // namespace zelto
