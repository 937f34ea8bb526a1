#include "ZeltoPrintCheck/MeshTopology.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

namespace zelto {

namespace {

Vector3 widened(const std::array<float, 3>& vertex) {
  return {static_cast<double>(vertex[0]), static_cast<double>(vertex[1]), static_cast<double>(vertex[2])};
}

// Vertex lists longer than this are sorted into `LongRuns` instead of being scanned.
constexpr std::size_t shortRun = 16;

// The outgoing edges of the vertices with long lists, each list sorted by far end, then by
// triangle, found by vertex through a sorted list of starts.
class LongRuns {
 public:
  using VertexIndex = MeshTopology::VertexIndex;
  using TriangleIndex = MeshTopology::TriangleIndex;

  // Adds the entries [first, last) of `vertex` (added in ascending vertex order); whether an edge
  // repeats among them.
  bool add(std::size_t vertex, const LargeVector<VertexIndex>& farEnds, const LargeVector<TriangleIndex>& triangles,
           std::size_t first, std::size_t last) {
    starts_.push_back({vertex, edges_.size()});
    for (std::size_t i = first; i < last; ++i) {
      edges_.emplace_back(farEnds[i], triangles[i]);
    }
    const auto begin = edges_.begin() + static_cast<std::ptrdiff_t>(starts_.back().second);
    std::sort(begin, edges_.end());
    return std::adjacent_find(begin, edges_.end(), [](const auto& x, const auto& y) { return x.first == y.first; }) !=
           edges_.end();
  }

  // The highest triangle whose list entry of `from` has the far end `to`, or -1.
  TriangleIndex across(std::size_t from, VertexIndex to) const {
    const auto run = std::lower_bound(starts_.begin(), starts_.end(), std::pair<std::size_t, std::size_t>(from, 0));
    const auto first = edges_.begin() + static_cast<std::ptrdiff_t>(run->second);
    const auto last = std::next(run) == starts_.end()
                          ? edges_.end()
                          : edges_.begin() + static_cast<std::ptrdiff_t>(std::next(run)->second);
    const auto after = std::upper_bound(first, last, Edge(to, std::numeric_limits<TriangleIndex>::max()));
    return after != first && std::prev(after)->first == to ? std::prev(after)->second : -1;
  }

 private:
  // A far end and the triangle of the entry.
  using Edge = std::pair<VertexIndex, TriangleIndex>;

  std::vector<std::pair<std::size_t, std::size_t>> starts_;
  std::vector<Edge> edges_;
};

// The set of triangles a grouping works on, with a visited mark for each: bits by triangle index
// when the set is a good part of the mesh (a few kilobytes where a table of positions would take
// megabytes), else the members in a sorted list searched by halves, so a few flagged triangles of
// a large mesh cost nothing per mesh triangle. Members are found through a slot that indexes the
// visited marks.
class TopologyGroupMarks {
 public:
  TopologyGroupMarks(std::span<const std::int64_t> triangles, std::size_t triangleCount)
      : dense_(triangles.size() * wordBits >= triangleCount) {
    const auto inRange = [triangleCount](std::int64_t t) {
      return t >= 0 && static_cast<std::uint64_t>(t) < triangleCount;
    };
    if (dense_) {
      members_.assign(words(triangleCount), 0);
      for (const std::int64_t t : triangles) {
        if (inRange(t)) {
          members_[static_cast<std::size_t>(t) / wordBits] |= bit(static_cast<std::size_t>(t));
        }
      }
      visited_.assign(members_.size(), 0);
      return;
    }
    for (const std::int64_t t : triangles) {
      if (inRange(t)) {
        sorted_.push_back(t);
      }
    }
    std::sort(sorted_.begin(), sorted_.end());
    sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
    visited_.assign(words(sorted_.size()), 0);
  }

  // Calls visit(triangle, slot) for each member in ascending order.
  template <typename Visit>
  void forEachMember(Visit visit) const {
    if (!dense_) {
      for (std::size_t i = 0; i < sorted_.size(); ++i) {
        visit(sorted_[i], i);
      }
      return;
    }
    for (std::size_t w = 0; w < members_.size(); ++w) {
      for (std::uint64_t word = members_[w]; word != 0; word &= word - 1) {
        const std::size_t t = w * wordBits + static_cast<std::size_t>(std::countr_zero(word));
        visit(static_cast<std::int64_t>(t), t);
      }
    }
  }

  // The slot of a member; nothing for any other value (-1 included).
  std::optional<std::size_t> slot(std::int64_t t) const {
    if (t < 0) {
      return std::nullopt;
    }
    if (dense_) {
      const auto index = static_cast<std::size_t>(t);
      return index / wordBits < members_.size() && (members_[index / wordBits] & bit(index)) != 0
                 ? std::optional<std::size_t>(index)
                 : std::nullopt;
    }
    const auto found = std::lower_bound(sorted_.begin(), sorted_.end(), t);
    return found != sorted_.end() && *found == t
               ? std::optional<std::size_t>(static_cast<std::size_t>(found - sorted_.begin()))
               : std::nullopt;
  }

  bool isVisited(std::size_t slot) const { return (visited_[slot / wordBits] & bit(slot)) != 0; }
  void visit(std::size_t slot) { visited_[slot / wordBits] |= bit(slot); }

 private:
  static constexpr std::size_t wordBits = 64;
  static std::size_t words(std::size_t count) { return (count + wordBits - 1) / wordBits; }
  static std::uint64_t bit(std::size_t index) { return std::uint64_t{1} << (index % wordBits); }

  bool dense_;
  std::vector<std::uint64_t> members_;  // dense: one bit per triangle
  std::vector<std::int64_t> sorted_;    // sparse: the members
  std::vector<std::uint64_t> visited_;
};

}  // namespace

MeshTopology::MeshTopology(const Mesh& mesh) : triangles_(mesh.triangles.begin(), mesh.triangles.end()) {
  const std::size_t vertexCount = mesh.vertices.size();
  const std::size_t triangleCount = triangles_.size();
  positions_.reserve(vertexCount);
  double lowest = std::numeric_limits<double>::infinity();
  for (const auto& vertex : mesh.vertices) {
    positions_.push_back(widened(vertex));
    lowest = std::fmin(lowest, positions_.back()[2]);
  }
  minZ_ = positions_.empty() ? 0.0 : lowest;

  // Every per-triangle array is written once, in one pass, which also counts each vertex's corners
  // for the vertex lists.
  normals_.reserve(triangleCount);
  areas_.reserve(triangleCount);
  centroids_.reserve(triangleCount);
  vertexStart_.assign(vertexCount + 1, 0);
  for (std::size_t t = 0; t < triangleCount; ++t) {
    if (!isIndexed(t)) {
      normals_.push_back({});
      areas_.push_back(0.0);
      centroids_.push_back({});
      continue;
    }
    const Triangle& corners = triangles_[t];
    const Vector3& p0 = positions_[corners[0]];
    const Vector3& p1 = positions_[corners[1]];
    const Vector3& p2 = positions_[corners[2]];
    const Vector3 c = cross(difference(p1, p0), difference(p2, p0));
    const double squared = dot(c, c);
    const double length = std::sqrt(squared);
    normals_.push_back(squared > 0.0 ? divided(c, length) : Vector3{});
    areas_.push_back(length * 0.5);
    centroids_.push_back(divided(sum(sum(p0, p1), p2), 3.0));
    for (const VertexIndex corner : corners) {
      ++vertexStart_[corner];
    }
  }
  linkVertices();
  connect();
}

bool MeshTopology::isIndexed(std::size_t t) const {
  const std::size_t vertexCount = positions_.size();
  const Triangle& corners = triangles_[t];
  return t < indexedTriangles && corners[0] < vertexCount && corners[1] < vertexCount && corners[2] < vertexCount;
}

void MeshTopology::linkVertices() {
  // vertexStart_ holds each vertex's corner count. As running sums they become the ends of the
  // runs; filled from the last triangle back, each run's end moves down to its start, and each list
  // comes out in ascending triangle order.
  const std::size_t vertexCount = positions_.size();
  std::uint32_t end = 0;
  for (std::size_t v = 0; v < vertexCount; ++v) {
    end += vertexStart_[v];
    vertexStart_[v] = end;
  }
  vertexStart_[vertexCount] = end;
  vertexNeighbors_.resize(end);
  vertexTriangles_.resize(end);
  for (std::size_t t = triangles_.size(); t-- > 0;) {
    if (!isIndexed(t)) {
      continue;
    }
    const Triangle& corners = triangles_[t];
    for (std::size_t k = 3; k-- > 0;) {
      const std::uint32_t slot = --vertexStart_[corners[k]];
      vertexNeighbors_[slot] = corners[(k + 1) % 3];
      vertexTriangles_[slot] = static_cast<TriangleIndex>(t);
    }
  }
}

void MeshTopology::connect() {
  // The triangle across an edge is the last entry of the edge's far end in its first vertex's list
  // (lists run in ascending triangle order, so that is the highest index using the reversed edge),
  // and an edge used twice in one direction shows as two equal far ends in one list. Most lists are
  // a handful of entries, read in place; the few long ones (a fan's centre) are sorted by far end,
  // then by triangle, into a side table and searched, so a vertex of a million corners costs
  // n log n, not n².
  LongRuns longRuns;
  bool repeatedEdge = false;
  for (std::size_t v = 0; v < positions_.size(); ++v) {
    const std::size_t first = vertexStart_[v];
    const std::size_t last = vertexStart_[v + 1];
    if (last - first > shortRun) {
      repeatedEdge = longRuns.add(v, vertexNeighbors_, vertexTriangles_, first, last) || repeatedEdge;
      continue;
    }
    for (std::size_t i = first + 1; i < last && !repeatedEdge; ++i) {
      for (std::size_t j = first; j < i; ++j) {
        repeatedEdge = repeatedEdge || vertexNeighbors_[j] == vertexNeighbors_[i];
      }
    }
  }
  const auto across = [this, &longRuns](VertexIndex from, VertexIndex to) -> TriangleIndex {
    const std::size_t first = vertexStart_[from];
    std::size_t last = vertexStart_[from + 1];
    if (last - first > shortRun) {
      return longRuns.across(from, to);
    }
    while (last > first) {
      --last;
      if (vertexNeighbors_[last] == to) {
        return vertexTriangles_[last];
      }
    }
    return -1;
  };

  bool closed = !triangles_.empty() && !repeatedEdge;
  neighbors_.reserve(triangles_.size());
  for (std::size_t t = 0; t < triangles_.size(); ++t) {
    if (!isIndexed(t)) {
      neighbors_.push_back({-1, -1, -1});
      closed = false;
      continue;
    }
    const auto& [a, b, c] = triangles_[t];
    const Neighbors& found = neighbors_.emplace_back(Neighbors{across(b, a), across(c, b), across(a, c)});
    const bool repeatsVertex = a == b || b == c || c == a;
    closed = closed && !repeatsVertex && found[0] >= 0 && found[1] >= 0 && found[2] >= 0;
  }
  isClosedManifold_ = closed;
}

template <typename Index>
std::span<const Index> MeshTopology::vertexRun(const LargeVector<Index>& list, std::int64_t vertex) const {
  if (vertex < 0 || vertex >= vertexCount()) {
    return {};
  }
  const auto v = static_cast<std::size_t>(vertex);
  return std::span<const Index>(list).subspan(vertexStart_[v], vertexStart_[v + 1] - vertexStart_[v]);
}

std::span<const MeshTopology::VertexIndex> MeshTopology::vertexNeighbors(std::int64_t vertex) const {
  return vertexRun(vertexNeighbors_, vertex);
}

std::span<const MeshTopology::TriangleIndex> MeshTopology::vertexTriangles(std::int64_t vertex) const {
  return vertexRun(vertexTriangles_, vertex);
}

std::vector<std::vector<std::int64_t>> MeshTopology::regions(std::span<const std::int64_t> triangles) const {
  return group(triangles, nullptr);
}

std::vector<std::vector<std::int64_t>> MeshTopology::regions(std::span<const std::int64_t> triangles,
                                                             const Labels& labels) const {
  return group(triangles, &labels);
}

std::vector<std::vector<std::int64_t>> MeshTopology::group(std::span<const std::int64_t> triangles,
                                                           const Labels* labels) const {
  TopologyGroupMarks marks(triangles, triangles_.size());
  const auto label = [labels](std::int64_t t) -> const PrintFinding::Level* {
    const auto found = labels->find(t);
    return found == labels->end() ? nullptr : &found->second;
  };
  const auto sameLabel = [&label](std::int64_t a, std::int64_t b) {
    const PrintFinding::Level* first = label(a);
    const PrintFinding::Level* second = label(b);
    return first == nullptr || second == nullptr ? first == second : *first == *second;
  };

  std::vector<std::vector<std::int64_t>> result;
  std::vector<std::int64_t> stack;
  marks.forEachMember([&](std::int64_t seed, std::size_t seedSlot) {
    if (marks.isVisited(seedSlot)) {
      return;
    }
    marks.visit(seedSlot);
    stack.push_back(seed);
    std::vector<std::int64_t> region;
    while (!stack.empty()) {
      const std::int64_t current = stack.back();
      stack.pop_back();
      region.push_back(current);
      for (const std::int64_t neighbor : neighbors_[static_cast<std::size_t>(current)]) {
        const std::optional<std::size_t> slot = marks.slot(neighbor);
        if (!slot || marks.isVisited(*slot) || (labels != nullptr && !sameLabel(current, neighbor))) {
          continue;
        }
        marks.visit(*slot);
        stack.push_back(neighbor);
      }
    }
    result.push_back(std::move(region));
  });
  return result;
}

MeshTopology::CenterAndArea MeshTopology::centerAndArea(std::span<const std::int64_t> triangles,
                                                        std::span<const double> shares) const {
  Vector3 weighted{};
  double area = 0.0;
  std::int64_t first = -1;
  for (const std::int64_t t : triangles) {
    if (t < 0 || t >= triangleCount()) {
      continue;
    }
    if (first < 0) {
      first = t;
    }
    const auto index = static_cast<std::size_t>(t);
    const double share = index < shares.size() && !std::isnan(shares[index]) ? shares[index] : 1.0;
    area += areas_[index] * share;
    weighted = sum(weighted, scaled(centroids_[index], areas_[index] * share));
  }
  if (first < 0) {
    return {};
  }
  const Vector3 center = area > 0.0 ? divided(weighted, area) : centroids_[static_cast<std::size_t>(first)];
  return {Vector3D{center[0], center[1], center[2]}, area};
}

}  // namespace zelto
