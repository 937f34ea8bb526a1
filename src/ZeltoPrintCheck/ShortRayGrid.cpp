#include "ZeltoPrintCheck/ShortRayGrid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the compiler can build code for AVX2 beside the baseline, casts test a block's eight boxes at
// once on processors that have it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZELTO_SHORT_RAY_GRID_WIDE 1
#else
#define ZELTO_SHORT_RAY_GRID_WIDE 0
#endif

namespace zelto {

namespace {

// A cell's side is this share of the reach: a segment's box then meets at most three cells along an
// axis, and the triangles read around it are few.
constexpr double cellShare = 0.5;
// Bounds that keep a grid from costing more than the tree it stands in for, per triangle: cells,
// filings, and the mean number of entries in the cell of an entry (what a cast reads per cell).
// Crowded cells still pay: on spheres of 100 000 triangles, the grid's build and casts together
// took half the tree's time with 170 to 290 entries per cell, and about as long near 450. Smaller
// cells, sized to the triangles, were slower on a sphere of a million: each ray read more of them.
constexpr double cellsPerTriangle = 8.0;
constexpr double filingsPerTriangle = 4.0;
constexpr double entriesPerCell = 256.0;
// Cell sides tried, each twice the one before, when the cells or filings exceed their bounds.
constexpr int cellSizesTried = 3;
// Slots of a block, and blocks per triangle at most (a slot per filing, and an unfilled block per cell).
constexpr std::uint32_t blockWidth = 8;
constexpr std::uint64_t blocksPerTriangle = 1;
// Below this many triangles the tree's arrays stay in the caches, and it is built and walked sooner
// than a grid is made (measured on the catalogue's parts).
constexpr std::size_t minimumTriangles = std::size_t{1} << 16;
// Triangles are sampled at this many places to guess whether they would crowd the cells.
constexpr std::size_t areaSamples = 1024;
// Cells whose face holds more than this many median triangles are crowded: casts would test too
// many, and the tree is better. A cheap first guess at the entries per cell, which on a smooth
// surface are about twice as many.
constexpr double trianglesPerCellFace = 96.0;
// Triangles tested by every cast: a few only, or the tree is cheaper.
constexpr std::size_t everywhereLimit = 64;

bool hasGridCorners(const MeshTopology& topology, std::size_t triangle) {
  const auto vertexCount = static_cast<std::uint64_t>(topology.vertexCount());
  const MeshTopology::Triangle& corners = topology.triangles()[triangle];
  return corners[0] < vertexCount && corners[1] < vertexCount && corners[2] < vertexCount;
}

FloatCorner cornerAt(const MeshTopology& topology, MeshTopology::VertexIndex vertex) {
  const Vector3& position = topology.positions()[vertex];
  // Mesh positions are widened floats, so narrowing gives the mesh's corners exactly.
  return {static_cast<float>(position[0]), static_cast<float>(position[1]), static_cast<float>(position[2])};
}

// Whether the median area of a sample of the triangles is so small beside a cell's face that the
// cells would hold too many triangles.
bool crowdedByArea(const MeshTopology& topology, std::size_t triangleCount, double cellSize) {
  const std::size_t step = std::max<std::size_t>(1, triangleCount / areaSamples);
  std::vector<double> areas;
  areas.reserve(triangleCount / step + 1);
  for (std::size_t t = 0; t < triangleCount; t += step) {
    areas.push_back(topology.areas()[t] > 0.0 ? topology.areas()[t] : 0.0);  // NaN as none
  }
  const auto middle = areas.begin() + static_cast<std::ptrdiff_t>(areas.size() / 2);
  std::nth_element(areas.begin(), middle, areas.end());
  return !(*middle * trianglesPerCellFace >= cellSize * cellSize);
}

}  // namespace

// The slots of a block whose boxes meet the box from `low` to `high` (bit k for slot k).
unsigned ShortRayGrid::meetingSlots(const Block& block, const std::array<float, 4>& low,
                                    const std::array<float, 4>& high) {
  unsigned meets = 0;
#if defined(__SSE2__)
  for (std::size_t half = 0; half < blockWidth; half += 4) {
    __m128 in = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (std::size_t axis = 0; axis < 3; ++axis) {
      in = _mm_and_ps(in, _mm_cmple_ps(_mm_load_ps(block.lower[axis].data() + half), _mm_set1_ps(high[axis])));
      in = _mm_and_ps(in, _mm_cmpge_ps(_mm_load_ps(block.upper[axis].data() + half), _mm_set1_ps(low[axis])));
    }
    meets |= static_cast<unsigned>(_mm_movemask_ps(in)) << half;
  }
#else
  for (std::size_t slot = 0; slot < blockWidth; ++slot) {
    bool in = true;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      in = in && block.lower[axis][slot] <= high[axis] && block.upper[axis][slot] >= low[axis];
    }
    meets |= in ? 1U << slot : 0U;
  }
#endif
  return meets;
}

std::int64_t ShortRayGrid::cellOf(double value, std::size_t axis) const {
  double position = (value - lower_[axis]) * inverseCell_;
  position = position >= 0.0 ? position : 0.0;  // NaN too
  return static_cast<std::int64_t>(std::min(position, static_cast<double>(cells_[axis] - 1)));
}

std::array<std::int64_t, 6> ShortRayGrid::cellRange(const Box& box) const {
  return {cellOf(box.lower[0], 0), cellOf(box.lower[1], 1), cellOf(box.lower[2], 2),
          cellOf(box.upper[0], 0), cellOf(box.upper[1], 1), cellOf(box.upper[2], 2)};
}

ShortRayGrid::Box ShortRayGrid::boxOf(std::uint32_t triangle) const {
  const Corners& corners = corners_[triangle];
  Box box{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    box.lower[axis] = std::min({corners.a[axis], corners.b[axis], corners.c[axis]});
    box.upper[axis] = std::max({corners.a[axis], corners.b[axis], corners.c[axis]});
  }
  return box;
}

std::optional<ShortRayGrid> ShortRayGrid::make(const MeshTopology& topology, double reach, bool onlyWhenFaster) {
  const std::size_t triangleCount = std::min(topology.triangles().size(), MeshTopology::indexedTriangles);
  if (!(reach > 0.0) || !std::isfinite(reach) || triangleCount == 0) {
    return std::nullopt;
  }
  if (onlyWhenFaster &&
      (triangleCount < minimumTriangles || crowdedByArea(topology, triangleCount, reach * cellShare))) {
    return std::nullopt;
  }
  ShortRayGrid grid;
  grid.corners_.reserve(triangleCount);
  Vector3 lower{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                std::numeric_limits<double>::infinity()};
  Vector3 upper{-lower[0], -lower[1], -lower[2]};
  for (std::size_t t = 0; t < triangleCount; ++t) {
    if (!hasGridCorners(topology, t)) {
      continue;  // no corners: never hit
    }
    const MeshTopology::Triangle& indices = topology.triangles()[t];
    const Corners corners{cornerAt(topology, indices[0]), cornerAt(topology, indices[1]),
                          cornerAt(topology, indices[2]), static_cast<std::uint32_t>(t)};
    bool finite = true;
    for (const FloatCorner& corner : {corners.a, corners.b, corners.c}) {
      finite = finite && std::isfinite(corner[0]) && std::isfinite(corner[1]) && std::isfinite(corner[2]);
    }
    if (!finite) {
      if (grid.everywhere_.size() == everywhereLimit) {
        return std::nullopt;
      }
      grid.everywhere_.push_back(corners);
      continue;
    }
    for (const FloatCorner& corner : {corners.a, corners.b, corners.c}) {
      for (std::size_t axis = 0; axis < 3; ++axis) {
        lower[axis] = std::min(lower[axis], static_cast<double>(corner[axis]));
        upper[axis] = std::max(upper[axis], static_cast<double>(corner[axis]));
      }
    }
    grid.corners_.push_back(corners);
  }
  if (grid.corners_.empty()) {
    return std::nullopt;
  }
  grid.lower_ = lower;
  const auto filed = static_cast<std::uint32_t>(grid.corners_.size());

  // The smallest cell side, from a share of the reach up, whose cells and filings stay within bounds.
  const auto triangles = static_cast<double>(triangleCount);
  const auto forEachCell = [&grid](const std::array<std::int64_t, 6>& range, auto&& visit) {
    for (std::int64_t k = range[2]; k <= range[5]; ++k) {
      for (std::int64_t j = range[1]; j <= range[4]; ++j) {
        const std::int64_t row = (k * grid.cells_[1] + j) * grid.cells_[0];
        for (std::int64_t i = range[0]; i <= range[3]; ++i) {
          visit(static_cast<std::size_t>(row + i), i == range[0], j == range[1], k == range[2]);
        }
      }
    }
  };
  // Filings per cell, then the cell's first block.
  LargeVector<std::uint32_t> counts;
  double cellSize = reach * cellShare;
  bool fits = false;
  for (int attempt = 0; attempt < cellSizesTried && !fits; ++attempt, cellSize *= 2.0) {
    grid.cellSize_ = cellSize;
    grid.inverseCell_ = 1.0 / cellSize;
    double cellCount = 1.0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const double along = std::floor((upper[axis] - lower[axis]) * grid.inverseCell_) + 1.0;
      cellCount *= along;
      grid.cells_[axis] = along < 1e9 ? static_cast<std::int64_t>(along) : 0;
    }
    if (!(cellCount <= triangles * cellsPerTriangle)) {
      continue;
    }
    // Filings are counted before they are made, so that no large face is filed in a fine grid.
    const double filingLimit =
        std::min(triangles * filingsPerTriangle, double{std::numeric_limits<std::uint32_t>::max() - 1});
    double filings = 0.0;
    counts.assign(static_cast<std::size_t>(cellCount), 0);
    fits = true;
    for (std::uint32_t t = 0; t < filed && fits; ++t) {
      const std::array<std::int64_t, 6> range = grid.cellRange(grid.boxOf(t));
      filings += static_cast<double>((range[3] - range[0] + 1) * (range[4] - range[1] + 1) * (range[5] - range[2] + 1));
      fits = filings <= filingLimit;
      if (fits) {
        forEachCell(range, [&counts](std::size_t cell, bool, bool, bool) { ++counts[cell]; });
      }
    }
  }
  if (!fits) {
    return std::nullopt;
  }
  const auto cellCount = static_cast<std::size_t>(grid.cells_[0] * grid.cells_[1] * grid.cells_[2]);
  // Each cell's blocks follow the blocks of the cells before it.
  grid.starts_.resize(cellCount + 1);
  std::uint64_t blockCount = 0;
  double filings = 0.0;
  double crowding = 0.0;
  for (std::size_t cell = 0; cell < cellCount; ++cell) {
    grid.starts_[cell] = static_cast<std::uint32_t>(blockCount);
    blockCount += (counts[cell] + blockWidth - 1) / blockWidth;
    filings += counts[cell];
    crowding += static_cast<double>(counts[cell]) * counts[cell];
  }
  grid.starts_[cellCount] = static_cast<std::uint32_t>(blockCount);
  if (!(crowding <= filings * entriesPerCell) || blockCount > triangleCount * blocksPerTriangle) {
    return std::nullopt;
  }
  if (blockCount >= std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  Block empty;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    empty.lower[axis].fill(std::numeric_limits<float>::infinity());
    empty.upper[axis].fill(-std::numeric_limits<float>::infinity());
  }
  grid.blocks_.assign(blockCount, empty);
  grid.slots_.assign(blockCount, Slots{});
  // Slots are taken from the end of each cell back, last triangle first, so that a cell keeps the
  // mesh order; the counts end at 0.
  for (std::uint32_t t = filed; t-- > 0;) {
    const Box box = grid.boxOf(t);
    forEachCell(grid.cellRange(box), [&](std::size_t cell, bool firstX, bool firstY, bool firstZ) {
      const std::uint32_t slot = --counts[cell];
      const std::uint32_t blockIndex = grid.starts_[cell] + slot / blockWidth;
      Block& block = grid.blocks_[blockIndex];
      Slots& slots = grid.slots_[blockIndex];
      const std::uint32_t lane = slot % blockWidth;
      for (std::size_t axis = 0; axis < 3; ++axis) {
        block.lower[axis][lane] = box.lower[axis];
        block.upper[axis][lane] = box.upper[axis];
      }
      slots.triangle[lane] = t;
      slots.first |= (firstX ? 1U : 0U) << lane | (firstY ? 1U : 0U) << (lane + 8) | (firstZ ? 1U : 0U) << (lane + 16);
    });
  }
  return grid;
}

template <class SlotTest>
[[gnu::always_inline]] inline std::optional<double> ShortRayGrid::castWith(const Vector3& origin,
                                                                           const Vector3& direction, double maxDistance,
                                                                           std::int64_t skipping,
                                                                           SlotTest slotTest) const {
  // No hit can lie between 1e-6 and a bound below it; a NaN bound takes none either.
  if (!(maxDistance > nearestRayHit)) {
    return std::nullopt;
  }
  double best = maxDistance;
  for (const Corners& corners : everywhere_) {
    if (corners.index != skipping) {
      meetTriangle(corners.a, corners.b, corners.c, origin, direction, best);
    }
  }
  // The box of the segment, widened far beyond the rounding of the triangle test and of the tree's
  // box test, so that every triangle either could hit lies in the cells read. A NaN origin or
  // direction hits nothing, and then no cell is read.
  double drift = 0.0;
  double spread = 0.0;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    drift = std::max(drift, std::abs(direction[axis]));
    spread = std::max(spread, std::abs(origin[axis]));
  }
  const double margin = 1e-6 * (1.0 + maxDistance * drift) + 1e-12 * spread;
  alignas(16) std::array<float, 4> low{};
  alignas(16) std::array<float, 4> high{};
  std::array<std::int64_t, 3> first{};
  std::array<std::int64_t, 3> last{};
  bool ordered = true;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    double span = maxDistance * direction[axis];
    span = std::isnan(span) && !std::isnan(direction[axis]) ? 0.0 : span;  // 0 × ∞
    const double from = std::min(origin[axis], origin[axis] + span) - margin;
    const double to = std::max(origin[axis], origin[axis] + span) + margin;
    ordered = ordered && from <= to;
    // Rounding keeps order, and the boxes' bounds are floats: a box that meets the segment's in
    // doubles meets it in floats.
    low[axis] = static_cast<float>(from);
    high[axis] = static_cast<float>(to);
    first[axis] = cellOf(from, axis);
    last[axis] = cellOf(to, axis);
  }
  if (!ordered) {
    return best < maxDistance ? std::optional<double>(best) : std::nullopt;
  }
  const auto slotsOf = slotTest(low, high);
  for (std::int64_t k = first[2]; k <= last[2]; ++k) {
    for (std::int64_t j = first[1]; j <= last[1]; ++j) {
      // The cells of a row along x keep their blocks one after another, so the row is read as one
      // run of blocks.
      const auto row = static_cast<std::size_t>((k * cells_[1] + j) * cells_[0]);
      const std::uint32_t firstCellEnd = starts_[row + static_cast<std::size_t>(first[0]) + 1];
      const std::uint32_t rowEnd = starts_[row + static_cast<std::size_t>(last[0]) + 1];
      // A triangle filed in several of the cells read is tested in the first only, the cell of
      // the lowest corner of its box's overlap with the segment's box: along each axis, the
      // first cell read, or else the first cell of the triangle.
      const unsigned anyYZ = (j == first[1] ? 0xFF00U : 0U) | (k == first[2] ? 0xFF0000U : 0U);
      for (std::uint32_t b = starts_[row + static_cast<std::size_t>(first[0])]; b < rowEnd; ++b) {
        const Block& block = blocks_[b];
        const Slots& filed = slots_[b];
        const unsigned firsts = filed.first | anyYZ | (b < firstCellEnd ? 0xFFU : 0U);
        unsigned slots = slotsOf(block) & firsts & (firsts >> 8) & (firsts >> 16);
        for (; slots != 0; slots &= slots - 1) {
          const Corners& corners = corners_[filed.triangle[static_cast<std::size_t>(__builtin_ctz(slots))]];
          if (corners.index != skipping) {
            meetTriangle(corners.a, corners.b, corners.c, origin, direction, best);
          }
        }
      }
    }
  }
  return best < maxDistance ? std::optional<double>(best) : std::nullopt;
}

std::optional<double> ShortRayGrid::cast(const Vector3& origin, const Vector3& direction, double maxDistance,
                                         std::int64_t skipping) const {
#if ZELTO_SHORT_RAY_GRID_WIDE
  static const bool wide = __builtin_cpu_supports("avx2") != 0;
  if (wide) {
    return wideCast(origin, direction, maxDistance, skipping);
  }
#endif
  return castWith(origin, direction, maxDistance, skipping,
                  [](const std::array<float, 4>& low, const std::array<float, 4>& high) {
                    return [&low, &high](const Block& block) { return meetingSlots(block, low, high); };
                  });
}

#if ZELTO_SHORT_RAY_GRID_WIDE
// `meetingSlots` with the eight slots in one register per bound and axis.
__attribute__((target("avx2"), flatten)) std::optional<double> ShortRayGrid::wideCast(const Vector3& origin,
                                                                                      const Vector3& direction,
                                                                                      double maxDistance,
                                                                                      std::int64_t skipping) const {
  return castWith(
      origin, direction, maxDistance, skipping,
      [](const std::array<float, 4>& low, const std::array<float, 4>& high) __attribute__((target("avx2"))) {
        // The segment's bounds, each in all eight lanes, once per cast.
        const __m256 lowX = _mm256_set1_ps(low[0]);
        const __m256 lowY = _mm256_set1_ps(low[1]);
        const __m256 lowZ = _mm256_set1_ps(low[2]);
        const __m256 highX = _mm256_set1_ps(high[0]);
        const __m256 highY = _mm256_set1_ps(high[1]);
        const __m256 highZ = _mm256_set1_ps(high[2]);
        return [=](const Block& block) __attribute__((target("avx2"))) {
          const auto within = [&block](std::size_t axis, __m256 lowest, __m256 highest)
              __attribute__((target("avx2"))) {
            return _mm256_and_ps(_mm256_cmp_ps(_mm256_load_ps(block.lower[axis].data()), highest, _CMP_LE_OQ),
                                 _mm256_cmp_ps(_mm256_load_ps(block.upper[axis].data()), lowest, _CMP_GE_OQ));
          };
          const __m256 in =
              _mm256_and_ps(_mm256_and_ps(within(0, lowX, highX), within(1, lowY, highY)), within(2, lowZ, highZ));
          return static_cast<unsigned>(_mm256_movemask_ps(in));
        };
      });
}
#endif

}  // namespace zelto
