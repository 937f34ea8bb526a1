#pragma once

// The pairs of boxes, one from each of two lists, that share at least a point. The second list's
// boxes are filed in a uniform grid over the region both lists cover, with cells about the size of
// a box, so that each box of the first list is compared only with its neighbours.

#include <cstdint>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"

namespace zelto::meshlib {

class TouchingBoxes {
 public:
  // Index pairs (into `first`, into `second`) of touching boxes, in increasing order.
  static std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs(const std::vector<MeshBox>& first,
                                                                    const std::vector<MeshBox>& second);
};

}  // namespace zelto::meshlib
