#include "ZeltoGeometry/MeshLibrary/TouchingBoxes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace zelto::meshlib {

namespace {

// Bounds the grid's memory whatever the boxes: a few cells per box at most.
constexpr double kTouchingCellsPerBox = 2.0;
constexpr std::size_t kTouchingMostCellsPerAxis = 1024;
constexpr double kTouchingEntriesPerBox = 16.0;

MeshBox touchingCommonRegion(const std::vector<MeshBox>& boxes) {
  MeshBox region;
  for (const MeshBox& box : boxes) region.add(box);
  return region;
}

}  // namespace

std::vector<std::pair<std::uint32_t, std::uint32_t>> TouchingBoxes::pairs(const std::vector<MeshBox>& first,
                                                                          const std::vector<MeshBox>& second) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> result;
  const MeshBox firstRegion = touchingCommonRegion(first);
  const MeshBox secondRegion = touchingCommonRegion(second);
  if (!firstRegion.touches(secondRegion)) return result;
  MeshBox region;
  for (int axis = 0; axis < 3; ++axis) {
    region.min[axis] = std::max(firstRegion.min[axis], secondRegion.min[axis]);
    region.max[axis] = std::min(firstRegion.max[axis], secondRegion.max[axis]);
  }
  // Cells as large as the average box of the second list, but never more than a few per box.
  std::vector<std::uint32_t> filed;
  std::array<double, 3> mean{0, 0, 0};
  for (std::uint32_t j = 0; j < second.size(); ++j) {
    if (!second[j].touches(region)) continue;
    filed.push_back(j);
    for (int axis = 0; axis < 3; ++axis) mean[axis] += second[j].max[axis] - second[j].min[axis];
  }
  if (filed.empty()) return result;
  std::array<std::size_t, 3> cells{1, 1, 1};
  std::array<double, 3> cellSize{};
  const double budget = kTouchingCellsPerBox * static_cast<double>(filed.size());
  for (int axis = 0; axis < 3; ++axis) {
    const double extent = region.max[axis] - region.min[axis];
    const double size = mean[axis] / static_cast<double>(filed.size());
    const double wanted = size > 0 ? extent / size : 1.0;
    cells[axis] =
        static_cast<std::size_t>(std::clamp(std::floor(wanted), 1.0, static_cast<double>(kTouchingMostCellsPerAxis)));
  }
  while (static_cast<double>(cells[0]) * static_cast<double>(cells[1]) * static_cast<double>(cells[2]) > budget &&
         cells[0] * cells[1] * cells[2] > 1) {
    for (std::size_t& count : cells) count = std::max<std::size_t>(1, count / 2);
  }
  // Cells are found by a product with the inverse of their size: any index that never falls as the
  // coordinate grows serves, as filing and look-ups share it, and a division takes several times as
  // long.
  std::array<double, 3> perUnit{};
  const auto sizeCells = [&] {
    for (int axis = 0; axis < 3; ++axis) {
      cellSize[axis] = (region.max[axis] - region.min[axis]) / static_cast<double>(cells[axis]);
      perUnit[axis] = cellSize[axis] > 0 ? 1.0 / cellSize[axis] : 0.0;
    }
  };
  sizeCells();
  const auto cellRange = [&](const MeshBox& box, int axis) {
    if (cellSize[axis] <= 0) return std::array<std::size_t, 2>{0, 0};
    return std::array<std::size_t, 2>{gridCellOf((box.min[axis] - region.min[axis]) * perUnit[axis], cells[axis]),
                                      gridCellOf((box.max[axis] - region.min[axis]) * perUnit[axis], cells[axis])};
  };
  // A few large boxes among small ones would be filed in very many cells: coarsen the grid until
  // the filing stays within a few entries per box.
  const auto filings = [&] {
    double total = 0;
    for (const std::uint32_t j : filed) {
      double product = 1;
      for (int axis = 0; axis < 3; ++axis) {
        const auto range = cellRange(second[j], axis);
        product *= static_cast<double>(range[1] - range[0] + 1);
      }
      total += product;
    }
    return total;
  };
  while (filings() > kTouchingEntriesPerBox * static_cast<double>(filed.size()) && cells[0] * cells[1] * cells[2] > 1) {
    for (std::size_t& count : cells) count = std::max<std::size_t>(1, count / 2);
    sizeCells();
  }
  // Boxes per cell, as offsets into one array.
  std::vector<std::uint32_t> start(cells[0] * cells[1] * cells[2] + 1, 0);
  const auto forEachCell = [&](const MeshBox& box, auto&& visit) {
    const auto x = cellRange(box, 0);
    const auto y = cellRange(box, 1);
    const auto z = cellRange(box, 2);
    for (std::size_t i = x[0]; i <= x[1]; ++i) {
      for (std::size_t j = y[0]; j <= y[1]; ++j) {
        for (std::size_t k = z[0]; k <= z[1]; ++k) visit((i * cells[1] + j) * cells[2] + k);
      }
    }
  };
  for (const std::uint32_t j : filed) forEachCell(second[j], [&](std::size_t cell) { ++start[cell + 1]; });
  for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  std::vector<std::uint32_t> entries(start.back());
  std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
  for (const std::uint32_t j : filed) forEachCell(second[j], [&](std::size_t cell) { entries[fill[cell]++] = j; });
  // A box of the second list met in several cells is compared once per box of the first.
  std::vector<std::uint32_t> lastSeen(second.size(), static_cast<std::uint32_t>(-1));
  // Which boxes of a cell touch is hard to predict: each is noted in `found` and kept there only
  // where it touches, without a branch.
  std::vector<std::uint32_t> found;
  for (std::uint32_t i = 0; i < first.size(); ++i) {
    const MeshBox& box = first[i];
    if (!box.touches(region)) continue;
    std::size_t count = 0;
    forEachCell(box, [&](std::size_t cell) {
      if (found.size() < count + (start[cell + 1] - start[cell])) found.resize(count + (start[cell + 1] - start[cell]));
      for (std::uint32_t e = start[cell]; e < start[cell + 1]; ++e) {
        const std::uint32_t j = entries[e];
        if (lastSeen[j] == i) continue;
        lastSeen[j] = i;
        // Both touch the region, so neither is empty.
        found[count] = j;
        count += box.meets(second[j]) ? 1 : 0;
      }
    });
    std::sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t k = 0; k < count; ++k) result.emplace_back(i, found[k]);
  }
  return result;
}

}  // namespace zelto::meshlib
