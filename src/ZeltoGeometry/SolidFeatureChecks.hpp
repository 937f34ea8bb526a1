#pragma once

// The check shared by the operations that place tools from a part's bounding box.

#include "ZeltoGeometry/BoundingBox.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {

// The part's bounding box; an empty part is refused as "solid" with "le solide est vide.".
BoundingBox requireNonEmptyBounds(const Solid& solid);

}  // namespace zelto
