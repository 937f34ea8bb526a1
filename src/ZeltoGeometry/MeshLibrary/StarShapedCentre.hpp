#pragma once

// A point about which a closed part of a mesh is star-shaped: every face's plane shows its outside
// to the point, so scaling the part about it moves its whole surface outward. The Boolean core grows
// or shrinks its moved operand about such a point to decide exact contacts; a part with a concave
// fillet or an inner corner is usually star-shaped about some point, though not about its mean.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class StarShapedCentre {
 public:
  using Point = std::array<double, 3>;

  // `start` when every listed face (outward-oriented, corners not on one line) has it strictly on
  // its inner side; otherwise a point found from it that does, checked with exact signs; nothing
  // when none was found within a bounded amount of work (a ring, a box with a hollow inside, or a
  // part whose such points are far fewer than its size suggests), and for an empty list.
  static std::optional<Point> find(const TriangleMesh& mesh, const std::vector<std::uint32_t>& faces,
                                   const Point& start);
};

}  // namespace zelto::meshlib
