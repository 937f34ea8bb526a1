#include "ZeltoGeometry/MeshLibrary/MeshImport.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "ZeltoGeometry/MeshLibrary/StatusCodes.hpp"

namespace zelto::meshlib {

namespace {

using Triangle = std::array<std::uint32_t, 3>;
using Point = std::array<double, 3>;

// The half-edges of a triangle list grouped by their start vertex (a counting sort), each group
// sorted by end vertex, so that the half-edge from one vertex to another is a short search among
// those leaving that vertex. Corner 3i + c of triangle i starts the half-edge from its vertex c
// to the next one.
class HalfEdges {
 public:
  HalfEdges(std::size_t vertexCount, const std::vector<Triangle>& triangles) : first_(vertexCount + 1, 0) {
    for (const Triangle& t : triangles) {
      for (const std::uint32_t v : t) ++first_[v + 1];
    }
    std::partial_sum(first_.begin(), first_.end(), first_.begin());
    ends_.resize(3 * triangles.size());
    std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
      for (int c = 0; c < 3; ++c) {
        ends_[next[triangles[i][c]]++] = entry(triangles[i][(c + 1) % 3], static_cast<std::uint32_t>(3 * i + c));
      }
    }
    for (std::size_t v = 0; v < vertexCount; ++v) {
      std::sort(ends_.begin() + static_cast<std::ptrdiff_t>(first_[v]),
                ends_.begin() + static_cast<std::ptrdiff_t>(first_[v + 1]));
    }
  }

  std::size_t count(std::uint32_t from, std::uint32_t to) const {
    const auto [low, high] = leaving(from, to);
    return static_cast<std::size_t>(high - low);
  }

  // The corner that starts the half-edge from → to, the first in triangle order if several do.
  std::optional<std::uint32_t> corner(std::uint32_t from, std::uint32_t to) const {
    const auto [low, high] = leaving(from, to);
    if (low == high) return std::nullopt;
    return static_cast<std::uint32_t>(*low);
  }

 private:
  using Iterator = std::vector<std::uint64_t>::const_iterator;

  static std::uint64_t entry(std::uint32_t to, std::uint32_t corner) { return (std::uint64_t{to} << 32) | corner; }

  std::pair<Iterator, Iterator> leaving(std::uint32_t from, std::uint32_t to) const {
    const Iterator begin = ends_.begin() + static_cast<std::ptrdiff_t>(first_[from]);
    const Iterator end = ends_.begin() + static_cast<std::ptrdiff_t>(first_[from + 1]);
    return {std::lower_bound(begin, end, entry(to, 0)),
            std::upper_bound(begin, end, entry(to, std::numeric_limits<std::uint32_t>::max()))};
  }

  std::vector<std::size_t> first_;   // per vertex, where its half-edges start; the total at the end
  std::vector<std::uint64_t> ends_;  // end vertex and corner of each half-edge
};

struct CellKey {
  std::int64_t x, y, z;
  bool operator==(const CellKey&) const = default;
};

struct CellKeyHash {
  std::size_t operator()(const CellKey& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(k.y) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.z) + 0x94D049BB133111EBULL + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
  }
};

// Joins vertices of open edges that lie within a single-precision tolerance of one another,
// relative to the mesh's extent. Each vertex is compared with the representatives kept in a grid of
// cells one tolerance wide; representatives are more than a tolerance apart, so every cell holds
// only a handful and the search stays linear.
void weldOpenEdges(const std::vector<Point>& vertices, std::vector<Triangle>& triangles) {
  const HalfEdges halfEdges(vertices.size(), triangles);
  std::vector<bool> open(vertices.size(), false);
  for (const Triangle& t : triangles) {
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t a = t[c], b = t[(c + 1) % 3];
      if (halfEdges.count(b, a) == 0) open[a] = open[b] = true;
    }
  }
  double scale = 0.0;
  for (const Point& p : vertices) {
    for (double v : p) scale = std::max(scale, std::abs(v));
  }
  const double tolerance = FLT_EPSILON * scale;
  auto cellOf = [tolerance](double v) -> std::int64_t {
    return tolerance > 0.0 ? static_cast<std::int64_t>(std::floor(v / tolerance)) : 0;
  };

  std::vector<std::uint32_t> representative(vertices.size());
  std::iota(representative.begin(), representative.end(), 0u);
  std::unordered_map<CellKey, std::vector<std::uint32_t>, CellKeyHash> grid;
  for (std::uint32_t v = 0; v < vertices.size(); ++v) {
    if (!open[v]) continue;
    const Point& p = vertices[v];
    const CellKey cell{cellOf(p[0]), cellOf(p[1]), cellOf(p[2])};
    bool joined = false;
    for (std::int64_t dx = -1; dx <= 1 && !joined; ++dx) {
      for (std::int64_t dy = -1; dy <= 1 && !joined; ++dy) {
        for (std::int64_t dz = -1; dz <= 1 && !joined; ++dz) {
          const auto found = grid.find(CellKey{cell.x + dx, cell.y + dy, cell.z + dz});
          if (found == grid.end()) continue;
          for (std::uint32_t r : found->second) {
            const Point& q = vertices[r];
            const double d0 = p[0] - q[0], d1 = p[1] - q[1], d2 = p[2] - q[2];
            if (d0 * d0 + d1 * d1 + d2 * d2 <= tolerance * tolerance) {
              representative[v] = r;
              joined = true;
              break;
            }
          }
        }
      }
    }
    if (!joined) grid[cell].push_back(v);
  }
  for (Triangle& t : triangles) {
    for (std::uint32_t& index : t) index = representative[index];
  }
}

// Every half-edge appears once and has its opposite once.
bool isClosedEdgeManifold(const HalfEdges& halfEdges, const std::vector<Triangle>& triangles) {
  for (const Triangle& t : triangles) {
    if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0]) return false;
  }
  for (const Triangle& t : triangles) {
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t a = t[c], b = t[(c + 1) % 3];
      if (halfEdges.count(a, b) != 1 || halfEdges.count(b, a) != 1) return false;
    }
  }
  return true;
}

// Gives every fan of triangles around a vertex its own vertex, so that solids touching at a single
// point are stored as separate sheets, and renumbers the used vertices in their original order,
// the split copies after them.
TriangleMesh splitPinchedVerticesAndCompact(const std::vector<Point>& vertices, const std::vector<Triangle>& triangles,
                                            const HalfEdges& halfEdges) {
  const std::size_t cornerCount = 3 * triangles.size();
  auto cornerStarting = [&halfEdges](std::uint32_t from, std::uint32_t to) {
    const std::optional<std::uint32_t> corner = halfEdges.corner(from, to);
    if (!corner) throw std::logic_error("open fan");
    return *corner;
  };

  constexpr std::uint32_t unassigned = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> cornerVertex(cornerCount, unassigned);
  std::vector<bool> hasFan(vertices.size(), false);
  std::vector<Point> extraVertices;
  for (std::uint32_t start = 0; start < cornerCount; ++start) {
    if (cornerVertex[start] != unassigned) continue;
    const std::uint32_t v = triangles[start / 3][start % 3];
    std::uint32_t fanVertex = v;
    if (hasFan[v]) {
      fanVertex = static_cast<std::uint32_t>(vertices.size() + extraVertices.size());
      extraVertices.push_back(vertices[v]);
    }
    hasFan[v] = true;
    std::uint32_t corner = start;
    for (std::size_t steps = 0; steps <= cornerCount; ++steps) {
      cornerVertex[corner] = fanVertex;
      const std::uint32_t previous = triangles[corner / 3][(corner + 2) % 3];
      corner = cornerStarting(v, previous);
      if (corner == start) break;
    }
  }

  std::vector<std::uint32_t> newIndex(vertices.size() + extraVertices.size(), unassigned);
  TriangleMesh mesh;
  for (std::uint32_t v = 0; v < vertices.size(); ++v) {
    if (!hasFan[v]) continue;
    newIndex[v] = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(vertices[v]);
  }
  for (std::size_t k = 0; k < extraVertices.size(); ++k) {
    newIndex[vertices.size() + k] = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(extraVertices[k]);
  }
  mesh.triangles.resize(triangles.size());
  for (std::size_t corner = 0; corner < cornerCount; ++corner) {
    mesh.triangles[corner / 3][corner % 3] = newIndex[cornerVertex[corner]];
  }
  return mesh;
}

}  // namespace

SolidResult importMesh(std::vector<std::array<double, 3>> vertices, std::span<const std::uint32_t> triangleIndices,
                       Welding welding) {
  const std::size_t triangleCount = triangleIndices.size() / 3;
  // Vertex indices are 32-bit throughout the adapter.
  if (vertices.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many vertices");
  for (std::uint32_t index : triangleIndices.first(3 * triangleCount)) {
    if (index >= vertices.size()) return SolidResult{TriangleMesh{}, statusVertexOutOfBounds};
  }
  for (const Point& p : vertices) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
      return SolidResult{TriangleMesh{}, statusNonFiniteVertex};
    }
  }
  if (triangleCount == 0) return {};

  std::vector<Triangle> triangles(triangleCount);
  for (std::size_t i = 0; i < triangleCount; ++i) {
    triangles[i] = {triangleIndices[3 * i], triangleIndices[3 * i + 1], triangleIndices[3 * i + 2]};
  }
  if (welding == Welding::openEdges) weldOpenEdges(vertices, triangles);
  const HalfEdges halfEdges(vertices.size(), triangles);
  if (!isClosedEdgeManifold(halfEdges, triangles)) return SolidResult{TriangleMesh{}, statusNotManifold};
  return SolidResult{splitPinchedVerticesAndCompact(vertices, triangles, halfEdges), 0};
}

}  // namespace zelto::meshlib
