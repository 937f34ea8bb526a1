#pragma once

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The section kinds that pots, feet and risers are drawn in.
enum class SectionKind { round, square, hexagon };

// The outline of a section of `kind` at `size`, centred on the origin and counter-clockwise:
// `round` a circle of diameter `size` (standard tessellation), `square` a square of side `size`
// whose corners are rounded by `cornerRadius`, `hexagon` a regular hexagon `size` across flats with
// its corners on ±x. The corner radius serves only the square. Throws the outline's GeometryError.
Profile2D sectionOutline(SectionKind kind, Millimeters size, Millimeters cornerRadius);

}  // namespace zelto
