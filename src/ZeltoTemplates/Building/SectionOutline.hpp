#pragma once

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The section kinds that pots, feet and risers are drawn in.
enum class SectionKind { round, square, hexagon };

// A template's own shape enum as its section kind: its enumerators are named and ordered like the
// section kinds (round, square, then hexagon when it offers one).
template <class Shape>
constexpr SectionKind sectionKindOf(Shape shape) {
  static_assert(static_cast<int>(Shape::round) == static_cast<int>(SectionKind::round) &&
                static_cast<int>(Shape::square) == static_cast<int>(SectionKind::square));
  if constexpr (requires { Shape::hexagon; }) {
    static_assert(static_cast<int>(Shape::hexagon) == static_cast<int>(SectionKind::hexagon));
  }
  return static_cast<SectionKind>(shape);
}

// The outline of a section of `kind` at `size`, centred on the origin and counter-clockwise:
// `round` a circle of diameter `size` (standard tessellation), `square` a square of side `size`
// whose corners are rounded by `cornerRadius`, `hexagon` a regular hexagon `size` across flats with
// its corners on ±x. The corner radius serves only the square. Throws the outline's GeometryError.
Profile2D sectionOutline(SectionKind kind, Millimeters size, Millimeters cornerRadius);

// A body whose walls lean by `lean` (the tangent of their angle from the vertical, positive
// outwards) from `outline` on z = 0 up to `height`, every section an offset of the outline, so that
// the walls keep their thickness at every height. Its bed edges are bevelled at 45° by `bevel` as
// the loft's first slab (from the outline offset by -bevel on z = 0 to the one offset by
// bevel × lean at z = bevel), since a chamfer of the finished body would follow the lean badly; no
// bevel when it is not above 0. Each slab between two mitred offsets has the exact volume
// h/6 · (A0 + 4 Amid + A1). Throws the offsets' and the loft's GeometryError.
Solid leaningBody(const Profile2D& outline, double lean, Millimeters height, Millimeters bevel);

}  // namespace zelto
