#include "ZeltoGeometry/MeshLibrary/SubtractionGrid.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>
#include <thread>
#include <utility>

#include "ZeltoGeometry/MeshLibrary/AxisPlane.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {

namespace {

using Cutters = std::vector<const BooleanOperand*>;

// The box of the part of the mesh's surface inside the given box: each triangle clipped by the
// box's six planes.
MeshBox surfaceWithin(const TriangleMesh& mesh, const MeshBox& box) {
  MeshBox reach;
  std::vector<std::array<double, 3>> polygon;
  std::vector<std::array<double, 3>> clipped;
  for (const auto& t : mesh.triangles) {
    polygon = {mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]};
    for (int side = 0; side < 6 && !polygon.empty(); ++side) {
      const int axis = side / 2;
      const double limit = side % 2 == 0 ? box.min[axis] : box.max[axis];
      const auto inside = [&](const std::array<double, 3>& p) {
        return side % 2 == 0 ? p[axis] >= limit : p[axis] <= limit;
      };
      clipped.clear();
      for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto& p = polygon[i];
        const auto& q = polygon[(i + 1) % polygon.size()];
        if (inside(p)) clipped.push_back(p);
        if (inside(p) != inside(q)) {
          const double f = (limit - p[axis]) / (q[axis] - p[axis]);
          std::array<double, 3> crossing{};
          for (int k = 0; k < 3; ++k) crossing[k] = p[k] + f * (q[k] - p[k]);
          crossing[axis] = limit;
          clipped.push_back(crossing);
        }
      }
      std::swap(polygon, clipped);
    }
    for (const auto& p : polygon) reach.add(p);
  }
  return reach;
}

// The box around all the cutter can change inside the base's box. Its surface there bounds it,
// unless the cutter also fills a stretch of the box beside that surface: each of the up to six
// slabs of the base's box beside it meets no surface, so it lies wholly inside or outside the
// cutter, and its centre tells which. Where that is unclear, the cutter's whole box counts.
MeshBox reachWithin(const BooleanOperand& cutter, const MeshBox& base) {
  MeshBox whole;
  for (int i = 0; i < 3; ++i) {
    whole.min[i] = std::max(cutter.box.min[i], base.min[i]);
    whole.max[i] = std::min(cutter.box.max[i], base.max[i]);
  }
  const MeshBox surface = surfaceWithin(*cutter.mesh, base);
  if (surface.isEmpty()) return whole;
  for (int side = 0; side < 6; ++side) {
    const int axis = side / 2;
    MeshBox slab = base;
    if (side % 2 == 0) {
      slab.max[axis] = surface.min[axis];
    } else {
      slab.min[axis] = surface.max[axis];
    }
    if (!(slab.min[axis] < slab.max[axis])) continue;
    const std::array<double, 3> centre{slab.centre(0), slab.centre(1), slab.centre(2)};
    if (std::abs(windingNumberOf(*cutter.mesh, centre)) > 0.25) return whole;
  }
  return surface;
}

// The number with the fewest significant bits strictly between low and high, nearest the middle
// among those: points cut on such a plane are more often exact.
double roundestWithin(double low, double high) {
  const double middle = 0.5 * (low + high);
  for (double step = std::exp2(std::ceil(std::log2(high - low))); step > 0.0; step *= 0.5) {
    const double candidate = std::round(middle / step) * step;
    if (low < candidate && candidate < high) return candidate;
  }
  return middle;
}

// Offsets across `axis` between cutters, splitting them into at most `parts` groups of about the
// same count. Within a gap, the plane goes through the widest stretch free of the vertices of the
// pieces of the base.
std::vector<double> planesAcross(int axis, std::vector<MeshBox> reaches, const std::vector<TriangleMesh>& pieces,
                                 const MeshBox& baseBox, std::size_t parts) {
  std::sort(reaches.begin(), reaches.end(),
            [axis](const MeshBox& a, const MeshBox& b) { return a.min[axis] < b.min[axis]; });
  struct Gap {
    std::size_t below;  // cutters below the gap
    double low;
    double high;
  };
  std::vector<Gap> gaps;
  double reach = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < reaches.size(); ++i) {
    reach = std::max(reach, reaches[i - 1].max[axis]);
    const double low = std::max(reach, baseBox.min[axis]);
    const double high = std::min(reaches[i].min[axis], baseBox.max[axis]);
    if (high - low > 8 * AxisPlane::clearance) gaps.push_back({i, low, high});
  }
  std::vector<double> offsets;
  std::size_t taken = 0;  // gaps at or before this one are used up
  for (std::size_t k = 1; k < parts && taken < gaps.size(); ++k) {
    const double target = static_cast<double>(k * reaches.size()) / static_cast<double>(parts);
    std::size_t best = taken;
    for (std::size_t g = taken; g < gaps.size(); ++g) {
      if (std::abs(static_cast<double>(gaps[g].below) - target) <
          std::abs(static_cast<double>(gaps[best].below) - target)) {
        best = g;
      }
    }
    std::vector<double> inside{gaps[best].low, gaps[best].high};
    for (const TriangleMesh& piece : pieces) {
      for (const auto& v : piece.vertices) {
        if (gaps[best].low < v[axis] && v[axis] < gaps[best].high) inside.push_back(v[axis]);
      }
    }
    std::sort(inside.begin(), inside.end());
    std::size_t widest = 0;
    for (std::size_t i = 1; i + 1 < inside.size(); ++i) {
      if (inside[i + 1] - inside[i] > inside[widest + 1] - inside[widest]) widest = i;
    }
    if (inside[widest + 1] - inside[widest] > 4 * AxisPlane::clearance) {
      offsets.push_back(
          roundestWithin(inside[widest] + AxisPlane::clearance, inside[widest + 1] - AxisPlane::clearance));
    }
    taken = best + 1;
  }
  return offsets;
}

// The mesh cut at each offset in turn: one piece per stretch between planes, lowest first.
std::optional<std::vector<TriangleMesh>> cutAll(TriangleMesh mesh, int axis, const std::vector<double>& offsets) {
  std::vector<TriangleMesh> pieces;
  for (double offset : offsets) {
    std::optional<std::array<TriangleMesh, 2>> parts = AxisPlane{axis, offset}.cut(mesh);
    if (!parts) return std::nullopt;
    pieces.push_back(std::move((*parts)[0]));
    mesh = std::move((*parts)[1]);
  }
  pieces.push_back(std::move(mesh));
  return pieces;
}

std::optional<TriangleMesh> joinAll(std::vector<TriangleMesh> pieces, int axis, const std::vector<double>& offsets) {
  TriangleMesh joined = std::move(pieces.front());
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    std::optional<TriangleMesh> next = AxisPlane{axis, offsets[i]}.join(joined, pieces[i + 1]);
    if (!next) return std::nullopt;
    joined = std::move(*next);
  }
  return joined;
}

std::size_t stretchOf(double value, const std::vector<double>& offsets) {
  return static_cast<std::size_t>(std::upper_bound(offsets.begin(), offsets.end(), value) - offsets.begin());
}

std::vector<std::uint32_t> verticesOnPlanes(const TriangleMesh& mesh, std::array<int, 2> axes,
                                            const std::array<std::vector<double>, 2>& offsets) {
  std::vector<std::uint32_t> found;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const auto& v = mesh.vertices[i];
    if (std::binary_search(offsets[0].begin(), offsets[0].end(), v[axes[0]]) ||
        std::binary_search(offsets[1].begin(), offsets[1].end(), v[axes[1]])) {
      found.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return found;
}

struct Cell {
  TriangleMesh base;
  Cutters cutters;
  std::optional<BooleanOutcome> outcome;
};

// Every cell's subtraction, spread over the hardware threads. A failed cell keeps no outcome.
void subtractCells(std::vector<Cell>& cells, bool baseCrossingFree,
                   const SubtractionGrid::PartSubtraction& subtractPart) {
  std::atomic<std::size_t> next{0};
  const auto work = [&]() {
    for (std::size_t i = next++; i < cells.size(); i = next++) {
      Cell& cell = cells[i];
      const BooleanOperand base{&cell.base, MeshBox::of(cell.base), nullptr, baseCrossingFree};
      Cutters operands{&base};
      for (const BooleanOperand* cutter : cell.cutters) {
        if (cutter->box.overlapsInside(base.box)) operands.push_back(cutter);
      }
      if (operands.size() == 1) {
        cell.outcome = BooleanOutcome{{std::move(cell.base), 0}, nullptr, baseCrossingFree};
        continue;
      }
      try {
        cell.outcome = subtractPart(operands);
      } catch (const MeshRefusal&) {
        cell.outcome.reset();
      }
    }
  };
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, cells.size());
  std::vector<std::future<void>> helpers;
  for (std::size_t i = 1; i < threads; ++i) helpers.push_back(std::async(std::launch::async, work));
  work();
  for (auto& helper : helpers) helper.get();
}

}  // namespace

std::optional<BooleanOutcome> SubtractionGrid::subtract(const std::vector<const BooleanOperand*>& operands,
                                                        const PartSubtraction& subtractPart) {
  if (operands.size() <= minimumCutters) return std::nullopt;
  const BooleanOperand& base = *operands.front();
  const Cutters cutters(operands.begin() + 1, operands.end());
  // Only where a cutter can change the base must it keep clear of the planes; beyond the base it
  // may cross them, as countersinks flaring over their neighbours do.
  std::vector<MeshBox> reaches;
  for (const BooleanOperand* cutter : cutters) reaches.push_back(reachWithin(*cutter, base.box));

  // Two axes, the one where cutters spread widest first; about four cells per thread, and more
  // for very many cutters, as smaller corefinements are cheaper per cutter.
  std::array<int, 3> axes{0, 1, 2};
  const auto spread = [&reaches](int axis) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const MeshBox& reach : reaches) {
      low = std::min(low, reach.centre(axis));
      high = std::max(high, reach.centre(axis));
    }
    return high - low;
  };
  std::sort(axes.begin(), axes.end(), [&spread](int a, int b) { return spread(a) > spread(b); });
  const double cells =
      std::max(4.0 * std::max(1U, std::thread::hardware_concurrency()), static_cast<double>(cutters.size()) / 8.0);
  const auto along = static_cast<std::size_t>(std::ceil(std::sqrt(std::min(cells, 64.0))));
  const std::array<int, 2> gridAxes{axes[0], axes[1]};
  std::array<std::vector<double>, 2> offsets;
  offsets[0] = planesAcross(gridAxes[0], reaches, {*base.mesh}, base.box, along);
  std::optional<std::vector<TriangleMesh>> slabs = cutAll(*base.mesh, gridAxes[0], offsets[0]);
  if (!slabs) return std::nullopt;
  // The second planes keep clear of the points the first cuts added too.
  offsets[1] =
      planesAcross(gridAxes[1], reaches, *slabs, base.box, std::max<std::size_t>(1, along * along / slabs->size()));
  if (offsets[0].empty() && offsets[1].empty()) return std::nullopt;
  const std::size_t across = offsets[1].size() + 1;
  std::vector<Cell> grid(slabs->size() * across);
  for (std::size_t s = 0; s < slabs->size(); ++s) {
    std::optional<std::vector<TriangleMesh>> pieces = cutAll(std::move((*slabs)[s]), gridAxes[1], offsets[1]);
    if (!pieces) return std::nullopt;
    for (std::size_t c = 0; c < across; ++c) grid[s * across + c].base = std::move((*pieces)[c]);
  }
  // The points of the cuts were rounded onto the planes: the base with them must not cross
  // itself. The subtractions change nothing near the planes, so this holds for the result too.
  const auto joinGrid = [&](const auto& meshOf) -> std::optional<TriangleMesh> {
    std::vector<TriangleMesh> joinedSlabs;
    for (std::size_t s = 0; s < slabs->size(); ++s) {
      std::vector<TriangleMesh> row;
      for (std::size_t c = 0; c < across; ++c) {
        const TriangleMesh* mesh = meshOf(grid[s * across + c]);
        if (mesh == nullptr) return std::nullopt;
        row.push_back(*mesh);
      }
      std::optional<TriangleMesh> joined = joinAll(std::move(row), gridAxes[1], offsets[1]);
      if (!joined) return std::nullopt;
      joinedSlabs.push_back(std::move(*joined));
    }
    return joinAll(std::move(joinedSlabs), gridAxes[0], offsets[0]);
  };
  const std::optional<TriangleMesh> rejoined = joinGrid([](const Cell& cell) { return &cell.base; });
  if (!rejoined || !InexactBooleanPass::isSoundAround(*rejoined, verticesOnPlanes(*rejoined, gridAxes, offsets))) {
    return std::nullopt;
  }

  for (std::size_t i = 0; i < cutters.size(); ++i) {
    const std::size_t s = stretchOf(reaches[i].centre(gridAxes[0]), offsets[0]);
    const std::size_t c = stretchOf(reaches[i].centre(gridAxes[1]), offsets[1]);
    grid[s * across + c].cutters.push_back(cutters[i]);
  }
  subtractCells(grid, base.crossingFree, subtractPart);
  std::optional<TriangleMesh> result = joinGrid([](const Cell& cell) -> const TriangleMesh* {
    const std::optional<BooleanOutcome>& outcome = cell.outcome;
    if (!outcome || outcome->result.status != 0 || outcome->exact != nullptr) return nullptr;
    return &outcome->result.mesh;
  });
  if (!result) return std::nullopt;
  const bool crossingFree =
      std::all_of(grid.begin(), grid.end(), [](const Cell& cell) { return cell.outcome->crossingFree; });
  return BooleanOutcome{{std::move(*result), 0}, nullptr, crossingFree};
}

}  // namespace zelto::meshlib
