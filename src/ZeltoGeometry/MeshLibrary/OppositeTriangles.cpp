#include "ZeltoGeometry/MeshLibrary/OppositeTriangles.hpp"

#include <algorithm>

#include "ZeltoFoundation/KeyTable.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

std::vector<std::array<std::uint32_t, 2>> OppositeTriangles::pairs(
    const std::vector<std::array<std::uint32_t, 3>>& triangles, const std::vector<char>& changed) {
  struct Keyed {
    std::array<std::uint32_t, 3> corners;
    bool turn;
    std::uint32_t index;
  };
  std::vector<Keyed> keyed;
  std::uint32_t highest = 0;
  for (std::uint32_t i = 0; i < triangles.size(); ++i) {
    auto corners = triangles[i];
    if (!changed[corners[0]] && !changed[corners[1]] && !changed[corners[2]]) continue;
    // The sorted corners, and whether sorting them took an odd number of swaps.
    bool turn = false;
    for (int pass = 0; pass < 2; ++pass) {
      for (int k = 0; k + 1 < 3 - pass; ++k) {
        if (corners[k] > corners[k + 1]) {
          std::swap(corners[k], corners[k + 1]);
          turn = !turn;
        }
      }
    }
    highest = std::max(highest, corners[2]);
    keyed.push_back({corners, turn, i});
  }
  // Nearly every triangle's corners are its own: where three corner indices fit one key, a table
  // finds those that repeat, and only they are sorted.
  constexpr int kBits = 21;
  if (highest < (1U << kBits)) {
    KeyTable<std::uint32_t> firstOf;
    firstOf.reserve(keyed.size());
    std::vector<char> repeated(triangles.size(), 0);
    for (const Keyed& k : keyed) {
      const std::uint64_t key =
          k.corners[0] | (std::uint64_t{k.corners[1]} << kBits) | (std::uint64_t{k.corners[2]} << (2 * kBits));
      const auto [first, added] = firstOf.insert(key, k.index);
      if (!added) repeated[k.index] = repeated[*first] = 1;
    }
    keyed.erase(std::remove_if(keyed.begin(), keyed.end(), [&repeated](const Keyed& k) { return !repeated[k.index]; }),
                keyed.end());
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
    if (x.corners != y.corners) return x.corners < y.corners;
    return x.turn != y.turn ? x.turn < y.turn : x.index < y.index;
  });
  std::vector<std::array<std::uint32_t, 2>> found;
  for (std::size_t i = 0; i < keyed.size();) {
    std::size_t end = i;
    while (end < keyed.size() && keyed[end].corners == keyed[i].corners) ++end;
    // Within a group, the `false` turns come first: pair them off with the `true` ones.
    std::size_t split = i;
    while (split < end && !keyed[split].turn) ++split;
    const std::size_t count = std::min(split - i, end - split);
    for (std::size_t k = 0; k < count; ++k) found.push_back({keyed[i + k].index, keyed[split + k].index});
    i = end;
  }
  return found;
}

std::vector<std::array<std::uint32_t, 3>> OppositeTriangles::removed(
    std::vector<std::array<std::uint32_t, 3>> triangles, const std::vector<char>& changed) {
  const std::vector<std::array<std::uint32_t, 2>> found = pairs(triangles, changed);
  if (found.empty()) return triangles;
  std::vector<char> dropped(triangles.size(), 0);
  for (const auto& [first, second] : found) dropped[first] = dropped[second] = 1;
  keepMarkedTriangles(triangles, dropped, 0);
  return triangles;
}

}  // namespace zelto::meshlib
