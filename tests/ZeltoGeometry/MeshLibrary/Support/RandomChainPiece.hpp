#pragma once

// One step of the random chains that the Boolean tests and benchmarks share.

#include <cstdint>
#include <random>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"

namespace zelto::randomChain {

// A piece on a half-millimetre grid and what to do with it: boxes, prisms and small spheres added
// (45 %), subtracted (45 %), or a large box intersected (10 %). Many faces are coplanar and edges
// coincide, so later steps meet every degenerate contact there is. The caller owns the piece.
inline zb_solid* randomPiece(std::mt19937& random, std::int32_t& operation) {
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
  const auto grid = [&pick](int low, int high) { return 0.5 * (low + pick(high - low + 1)); };
  const auto moved = [](zb_solid* solid, double x, double y, double z) {
    zb_solid* result = zb_translate(solid, x, y, z);
    zb_release(solid);
    return result;
  };
  const int roll = pick(20);
  operation = roll < 9 ? zbAdd : (roll < 18 ? zbSubtract : zbIntersect);
  if (operation == zbIntersect) {
    const double low[3] = {grid(0, 2), grid(0, 2), grid(0, 2)};
    const double high[3] = {grid(14, 16), grid(14, 16), grid(14, 16)};
    return moved(zb_cube(high[0] - low[0], high[1] - low[1], high[2] - low[2], false), low[0], low[1], low[2]);
  }
  const int kind = pick(3);
  const double at[3] = {grid(2, 12), grid(2, 12), grid(2, 12)};
  zb_solid* piece = nullptr;
  if (kind == 0) {
    piece = zb_cube(grid(1, 6), grid(1, 6), grid(1, 6), false);
  } else if (kind == 1) {
    const double radius = grid(1, 3);
    piece = zb_cylinder(grid(1, 6), radius, radius, 8 + 4 * pick(3), false);
  } else {
    piece = zb_sphere(grid(1, 3), 8 + 4 * pick(2));
  }
  return moved(piece, at[0], at[1], at[2]);
}

}  // namespace zelto::randomChain
