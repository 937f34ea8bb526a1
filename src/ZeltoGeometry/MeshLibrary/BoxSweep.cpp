#include "ZeltoGeometry/MeshLibrary/BoxSweep.hpp"

#include <algorithm>

namespace zelto::meshlib {

namespace {

// Indices of the non-empty boxes by increasing lowest x.
std::vector<std::uint32_t> sweepOrder(const std::vector<MeshBox>& boxes) {
  std::vector<std::uint32_t> order;
  order.reserve(boxes.size());
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    if (!boxes[i].isEmpty()) order.push_back(i);
  }
  std::sort(order.begin(), order.end(),
            [&boxes](std::uint32_t x, std::uint32_t y) { return boxes[x].min[0] < boxes[y].min[0]; });
  return order;
}

}  // namespace

std::vector<std::pair<std::uint32_t, std::uint32_t>> BoxSweep::touchingPairs(const std::vector<MeshBox>& first,
                                                                             const std::vector<MeshBox>& second) {
  const std::vector<std::uint32_t> a = sweepOrder(first);
  const std::vector<std::uint32_t> b = sweepOrder(second);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  // Each box is compared with the boxes of the other list that start within its x extent and no
  // later than it does not; together the two passes see every touching pair once.
  std::size_t j = 0;
  for (const std::uint32_t i : a) {
    const MeshBox& box = first[i];
    while (j < b.size() && second[b[j]].min[0] < box.min[0]) ++j;
    for (std::size_t k = j; k < b.size() && second[b[k]].min[0] <= box.max[0]; ++k) {
      if (box.touches(second[b[k]])) pairs.emplace_back(i, b[k]);
    }
  }
  std::size_t i = 0;
  for (const std::uint32_t k : b) {
    const MeshBox& box = second[k];
    while (i < a.size() && first[a[i]].min[0] <= box.min[0]) ++i;
    for (std::size_t m = i; m < a.size() && first[a[m]].min[0] <= box.max[0]; ++m) {
      if (box.touches(first[a[m]])) pairs.emplace_back(a[m], k);
    }
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

}  // namespace zelto::meshlib
