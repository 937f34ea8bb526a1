#include "ZeltoGeometry/MeshWelding.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/KeyTable.hpp"

namespace zelto {

namespace {

using Position = std::array<float, 3>;
using Triangle = std::array<std::uint32_t, 3>;

struct PositionHash {
  std::size_t operator()(const Position& p) const noexcept {
    std::size_t seed = 0;
    for (const float coordinate : p) seed = hashCombine(seed, hashDouble(coordinate));
    return seed;
  }
};

std::uint64_t edgeKey(std::uint32_t from, std::uint32_t to) { return (static_cast<std::uint64_t>(from) << 32) | to; }

double squaredLength(const Position& a, const Position& b) {
  double sum = 0.0;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const double d = static_cast<double>(b[axis]) - static_cast<double>(a[axis]);
    sum += d * d;
  }
  return sum;
}

// Triangles by their directed edges, kept up to date while slivers are flipped away. A flat
// table rather than a map with a node per edge: a bin's mesh has over a hundred thousand edges,
// and building the map cost more than all the flips.
class EdgeIndex {
 public:
  explicit EdgeIndex(const std::vector<Triangle>& triangles) {
    owner_.reserve(3 * triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) add(triangles[t], t);
  }

  void add(const Triangle& triangle, std::size_t index) {
    for (std::size_t corner = 0; corner < 3; ++corner) {
      *owner_.insert(edgeKey(triangle[corner], triangle[(corner + 1) % 3]), index).first = index;
    }
  }

  void remove(const Triangle& triangle) {
    for (std::size_t corner = 0; corner < 3; ++corner)
      owner_.erase(edgeKey(triangle[corner], triangle[(corner + 1) % 3]));
  }

  const std::size_t* find(std::uint32_t from, std::uint32_t to) const { return owner_.find(edgeKey(from, to)); }

 private:
  KeyTable<std::size_t> owner_;
};

// Flips the long edge of the sliver `t` with the triangle beyond it; false when that would join
// two corners that an edge joins already (the surface would no longer be a manifold).
bool flipSliver(const std::vector<Position>& vertices, std::vector<Triangle>& triangles, EdgeIndex& edges,
                std::size_t t) {
  const Triangle sliver = triangles[t];
  // The long edge runs from corner `start` to the next one; the remaining corner lies on it.
  std::size_t start = 0;
  double longest = -1.0;
  for (std::size_t corner = 0; corner < 3; ++corner) {
    const double length = squaredLength(vertices[sliver[corner]], vertices[sliver[(corner + 1) % 3]]);
    if (length > longest) {
      longest = length;
      start = corner;
    }
  }
  const std::uint32_t a = sliver[start];
  const std::uint32_t c = sliver[(start + 1) % 3];
  const std::uint32_t b = sliver[(start + 2) % 3];
  const std::size_t* beyond = edges.find(c, a);
  if (beyond == nullptr || *beyond == t) return false;
  const std::size_t u = *beyond;
  const Triangle other = triangles[u];
  std::uint32_t d = other[0];
  for (const std::uint32_t corner : other) {
    if (corner != a && corner != c) d = corner;
  }
  if (d == b || edges.find(b, d) != nullptr || edges.find(d, b) != nullptr) return false;
  edges.remove(sliver);
  edges.remove(other);
  // The four outer edges c→b, b→a, a→d and d→c stay; the inner edge now joins b and d.
  triangles[t] = {b, a, d};
  triangles[u] = {b, d, c};
  edges.add(triangles[t], t);
  edges.add(triangles[u], u);
  return true;
}

// Flat slivers flipped until none is left or no flip helps any more; each pass is linear and a
// flip never brings back a sliver it removed, so a few passes do. True when any was flipped. Most
// meshes have none, and then no edge index is built.
bool flipSlivers(const std::vector<Position>& vertices, std::vector<Triangle>& triangles) {
  constexpr int maximumPasses = 16;
  const auto isSliver = [&](const Triangle& t) {
    return isZeroAreaTriangle(vertices[t[0]], vertices[t[1]], vertices[t[2]]);
  };
  if (std::none_of(triangles.begin(), triangles.end(), isSliver)) return false;
  bool anyFlipped = false;
  EdgeIndex edges(triangles);
  for (int pass = 0; pass < maximumPasses; ++pass) {
    bool flipped = false;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
      if (isSliver(triangles[t])) {
        flipped = flipSliver(vertices, triangles, edges, t) || flipped;
      }
    }
    if (!flipped) break;
    anyFlipped = true;
  }
  return anyFlipped;
}

// Triangles on three distinct corners, without back-to-back pairs (a fin of no thickness).
std::vector<Triangle> withoutCollapsedTriangles(const std::vector<Triangle>& triangles) {
  // Triangles by their sorted corners, in their order within each set of corners: sorting one flat
  // list costs far less than a map with a node and lists per triangle.
  std::vector<std::pair<Triangle, std::size_t>> bySet;
  bySet.reserve(triangles.size());
  std::vector<char> dropped(triangles.size(), 0);
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    const auto [a, b, c] = triangles[t];
    if (a == b || b == c || c == a) {
      dropped[t] = 1;
      continue;
    }
    Triangle sorted = triangles[t];
    std::sort(sorted.begin(), sorted.end());
    bySet.emplace_back(sorted, t);
  }
  std::sort(bySet.begin(), bySet.end());
  // Unpaired triangles of one set of corners, one list per winding.
  std::array<std::vector<std::size_t>, 2> open;
  for (std::size_t i = 0; i < bySet.size(); ++i) {
    if (i == 0 || bySet[i].first != bySet[i - 1].first) {
      open[0].clear();
      open[1].clear();
    }
    const std::size_t t = bySet[i].second;
    const auto [a, b, c] = triangles[t];
    // Rotations of the sorted corners keep one winding, the others have the opposite one.
    const std::size_t winding = (a < b) + (b < c) + (c < a) == 2 ? 0 : 1;
    if (!open[1 - winding].empty()) {
      dropped[t] = 1;
      dropped[open[1 - winding].back()] = 1;
      open[1 - winding].pop_back();
    } else {
      open[winding].push_back(t);
    }
  }
  std::vector<Triangle> kept;
  kept.reserve(triangles.size());
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    if (dropped[t] == 0) kept.push_back(triangles[t]);
  }
  return kept;
}

}  // namespace

std::vector<std::uint32_t> weldedVertexIndices(const std::vector<Position>& vertices) {
  std::unordered_map<Position, std::uint32_t, PositionHash> first;
  first.reserve(vertices.size());
  std::vector<std::uint32_t> welded(vertices.size());
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    // Equality of floats: -0 matches +0 and NaN matches nothing, as the hash expects.
    const auto [found, inserted] = first.try_emplace(vertices[v], static_cast<std::uint32_t>(v));
    welded[v] = found->second;
  }
  return welded;
}

bool isZeroAreaTriangle(const Position& a, const Position& b, const Position& c) {
  // Differences and products of single-precision values are exact in double precision, so the
  // cross product is zero exactly when the corners are collinear.
  const double ux = static_cast<double>(b[0]) - a[0], uy = static_cast<double>(b[1]) - a[1],
               uz = static_cast<double>(b[2]) - a[2];
  const double vx = static_cast<double>(c[0]) - a[0], vy = static_cast<double>(c[1]) - a[1],
               vz = static_cast<double>(c[2]) - a[2];
  return uy * vz - uz * vy == 0.0 && uz * vx - ux * vz == 0.0 && ux * vy - uy * vx == 0.0;
}

Mesh weldedMesh(const Mesh& mesh) {
  const std::vector<std::uint32_t> welded = weldedVertexIndices(mesh.vertices);
  std::vector<Triangle> triangles;
  triangles.reserve(mesh.triangles.size());
  for (const Triangle& triangle : mesh.triangles) {
    triangles.push_back({welded[triangle[0]], welded[triangle[1]], welded[triangle[2]]});
  }
  triangles = withoutCollapsedTriangles(triangles);
  if (flipSlivers(mesh.vertices, triangles)) triangles = withoutCollapsedTriangles(triangles);

  // Only the vertices still in use, in their order.
  std::vector<std::uint32_t> renumbered(mesh.vertices.size(), UINT32_MAX);
  for (const Triangle& triangle : triangles) {
    for (const std::uint32_t corner : triangle) renumbered[corner] = 0;
  }
  Mesh result;
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
    if (renumbered[v] == UINT32_MAX) continue;
    renumbered[v] = static_cast<std::uint32_t>(result.vertices.size());
    result.vertices.push_back(mesh.vertices[v]);
  }
  result.triangles.reserve(triangles.size());
  for (const Triangle& triangle : triangles) {
    result.triangles.push_back({renumbered[triangle[0]], renumbered[triangle[1]], renumbered[triangle[2]]});
  }
  return result;
}

}  // namespace zelto
