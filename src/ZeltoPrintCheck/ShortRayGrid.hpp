#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoPrintCheck/LargeBlockAllocator.hpp"
#include "ZeltoPrintCheck/MeshTopology.hpp"
#include "ZeltoPrintCheck/RayTriangle.hpp"
#include "ZeltoPrintCheck/Vector3.hpp"

namespace zelto {

// The same casts as `RayCaster::cast`, to the bit, through a uniform grid made for short rays. The
// thickness check casts one ray per triangle, none longer than a few nozzle widths; a walk down a
// tree from its root waits on memory at every level, while here a ray reads the few cells around
// its own segment. Each triangle's box is filed in every cell it meets, eight boxes to a block; a
// cast tests the boxes filed in the cells that the box of its segment meets, eight at once, and each
// triangle whose box meets the segment's once, keeping the nearest hit. Triangles with a coordinate
// that is not finite are tested by every cast.
//
// A grid pays only on large meshes whose triangles are not far smaller than the rays are short;
// elsewhere `make` gives none and the tree is used.
class ShortRayGrid {
 public:
  // A grid for casts of at most `reach` (longer ones get the same answers, reading more cells), or
  // nothing when `reach` is not a positive finite length or the cells, filings or the triangles a
  // cell holds would exceed their bounds. With `onlyWhenFaster`, also nothing for meshes that the
  // tree serves sooner: those under 65 536 triangles, and those whose triangles are far smaller
  // than the cells.
  static std::optional<ShortRayGrid> make(const MeshTopology& topology, double reach, bool onlyWhenFaster = true);

  // As `RayCaster::cast`: the smallest t > 1e-6 at which origin + t × direction lies on a triangle
  // other than `skipping`, when t < maxDistance; nothing otherwise.
  std::optional<double> cast(const Vector3& origin, const Vector3& direction, double maxDistance,
                             std::int64_t skipping) const;

  // The side of a cell, for tests: at least half the reach.
  double cellSize() const { return cellSize_; }

 private:
  // The boxes of up to eight triangles filed in one cell, by axis, so that a cast tests them at
  // once; three cache lines. A slot left empty has the box +∞ to -∞.
  struct alignas(64) Block {
    std::array<std::array<float, 8>, 3> lower{};
    std::array<std::array<float, 8>, 3> upper{};
  };
  // What a block's slots hold besides the boxes, apart from them, as a cast mostly reads only the
  // boxes: the triangles' positions among the corners, and by axis which of them are filed in this
  // cell as the first of their cells along it (bit k for slot k along x, k + 8 along y, k + 16 along z).
  struct Slots {
    std::array<std::uint32_t, 8> triangle{};
    std::uint32_t first = 0;
  };
  // A triangle's box while it is filed.
  struct Box {
    std::array<float, 3> lower;
    std::array<float, 3> upper;
  };
  struct Corners {
    FloatCorner a{};
    FloatCorner b{};
    FloatCorner c{};
    std::uint32_t index = 0;  // the triangle's in the mesh
  };

  ShortRayGrid() = default;

  // The cell along `axis` of a coordinate; outside the grid, the end cell. NaN goes to cell 0.
  std::int64_t cellOf(double value, std::size_t axis) const;
  // The cells a box meets: lowest along x, y, z, then highest.
  std::array<std::int64_t, 6> cellRange(const Box& box) const;
  Box boxOf(std::uint32_t triangle) const;
  static unsigned meetingSlots(const Block& block, const std::array<float, 4>& low, const std::array<float, 4>& high);
  // The cast, with `slotTest(low, high)` giving the test of a block's slots against the segment's
  // box: `meetingSlots`, perhaps with wider registers (the same answers).
  template <class SlotTest>
  std::optional<double> castWith(const Vector3& origin, const Vector3& direction, double maxDistance,
                                 std::int64_t skipping, SlotTest slotsOf) const;
  std::optional<double> wideCast(const Vector3& origin, const Vector3& direction, double maxDistance,
                                 std::int64_t skipping) const;

  Vector3 lower_{};
  double cellSize_ = 0.0;
  double inverseCell_ = 0.0;
  std::array<std::int64_t, 3> cells_{};  // along each axis
  // The blocks of cell (i, j, k) lie from `starts_[c]` to `starts_[c + 1]`, with c = (k × ny + j) × nx + i.
  LargeVector<std::uint32_t> starts_;
  LargeVector<Block> blocks_;
  LargeVector<Slots> slots_;         // one per block
  LargeVector<Corners> corners_;     // the triangles filed, in mesh order
  std::vector<Corners> everywhere_;  // triangles with a coordinate that is not finite
};

}  // namespace zelto
