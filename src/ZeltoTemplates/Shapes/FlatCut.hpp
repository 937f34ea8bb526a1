#pragma once

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// `solid` without the slab `depth` tall under its lowest point, moved down so that the cut face
// lies on z = 0; X and Y are kept. Round parts touch the bed in a single point; the cut gives them
// a face to stand on.
//
// A depth that is not strictly positive (NaN included) and an empty solid leave the solid as it
// is. A depth that reaches the solid's height would leave nothing, and is refused with
// GeometryError named "depth" ("produit un solide vide.") rather than handed on as an empty part.
Solid applyingFlatCut(const Solid& solid, Millimeters depth);

}  // namespace zelto
