#pragma once

// Triangles over a simple polygon with holes, by cutting ears: no point is added, so every edge of
// the outline and of the holes is an edge of a triangle. Used by the Boolean core for the pieces of
// one cut face: nearly always small and convex, but a plate's face cut by hundreds of holes is one
// piece of thousands of corners, which takes about n log n.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zelto::meshlib {

class PolygonEarClipping {
 public:
  using Point2 = std::array<double, 2>;
  // Indices into the points; the outline runs counter-clockwise and each hole clockwise.
  using Loop = std::vector<std::uint32_t>;

  // Counter-clockwise triangles of indices, or nothing when no ear can be found (an outline that
  // runs clockwise, or a hole outside the outline). Where the corners left without an ear all lie
  // on one line (a strip narrower than rounding), they are covered by triangles without area,
  // which the caller settles. A loop that crosses itself is not detected.
  static std::optional<std::vector<std::array<std::uint32_t, 3>>> triangulate(const std::vector<Point2>& points,
                                                                              const Loop& outline,
                                                                              const std::vector<Loop>& holes);
};

}  // namespace zelto::meshlib
