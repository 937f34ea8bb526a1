#pragma once

// Closed forms for bodies lofted between offsets of one outline: the area of a mitred offset is
// quadratic in the offset, so the prismatoid formula gives each slab's volume exactly.

#include "ZeltoGeometry/Profile2D.hpp"

namespace zelto::testing {

// The area of `outline` offset by `by`.
inline double offsetArea(const Profile2D& outline, double by) { return outline.offset(by).signedArea().value; }

// The slab between `outline` offset by `from` at its bottom and by `to` at its top, `height` high.
inline double offsetSlab(const Profile2D& outline, double from, double to, double height) {
  return height / 6 * (offsetArea(outline, from) + 4 * offsetArea(outline, (from + to) / 2) + offsetArea(outline, to));
}

// A body leaning by `lean` (positive outwards) from `outline` up to `height`, its first slab the
// bevel c: from the outline offset by -c to the one offset by c × lean.
inline double leaningBodyVolume(const Profile2D& outline, double lean, double height, double c) {
  return c > 0 ? offsetSlab(outline, -c, c * lean, c) + offsetSlab(outline, c * lean, height * lean, height - c)
               : offsetSlab(outline, 0, height * lean, height);
}

}  // namespace zelto::testing
