#pragma once

// Pairs of triangles on the same corners in opposite turns: a wall of no thickness, which bounds
// nothing and goes as a pair.

#include <array>
#include <cstdint>
#include <vector>

namespace zelto::meshlib {

class OppositeTriangles {
 public:
  // The triangles without their opposites, in their order; where a group on one set of corners
  // holds more of one turn, the later ones of that turn stay. Only triangles with a corner in
  // `changed` (indexed by vertex) are looked at, as an opposite has the same corners: where a mesh is
  // made of pieces free of such pairs, only triangles at a vertex where they were joined can form one.
  static std::vector<std::array<std::uint32_t, 3>> removed(std::vector<std::array<std::uint32_t, 3>> triangles,
                                                           const std::vector<char>& changed);
  // The pairs that `removed` takes out, by their index among the triangles: the one of the pair
  // whose sorted corners keep their turn, then its opposite.
  static std::vector<std::array<std::uint32_t, 2>> pairs(const std::vector<std::array<std::uint32_t, 3>>& triangles,
                                                         const std::vector<char>& changed);
};

}  // namespace zelto::meshlib
