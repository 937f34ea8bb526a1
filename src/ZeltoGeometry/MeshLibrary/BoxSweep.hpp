#pragma once

// The pairs of boxes, one from each of two lists, that share at least a point: sorted by their
// lowest x and swept once, so that far-apart boxes are never compared.

#include <cstdint>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"

namespace zelto::meshlib {

class BoxSweep {
 public:
  // Index pairs (into `first`, into `second`) of touching boxes, in increasing order.
  static std::vector<std::pair<std::uint32_t, std::uint32_t>> touchingPairs(const std::vector<MeshBox>& first,
                                                                            const std::vector<MeshBox>& second);
};

}  // namespace zelto::meshlib
