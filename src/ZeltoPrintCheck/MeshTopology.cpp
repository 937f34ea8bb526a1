#include "ZeltoPrintCheck/MeshTopology.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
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
  // Adds the entries [first, last) of `vertex` (added in ascending vertex order); whether an edge
  // repeats among them.
  bool add(std::int64_t vertex, const LargeVector<std::int64_t>& farEnds, const LargeVector<std::int64_t>& triangles,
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
  std::int64_t across(std::int64_t from, std::int64_t to) const {
    const auto run = std::lower_bound(starts_.begin(), starts_.end(), std::pair<std::int64_t, std::size_t>(from, 0));
    const auto first = edges_.begin() + static_cast<std::ptrdiff_t>(run->second);
    const auto last = std::next(run) == starts_.end()
                          ? edges_.end()
                          : edges_.begin() + static_cast<std::ptrdiff_t>(std::next(run)->second);
    const auto after = std::upper_bound(
        first, last, std::pair<std::int64_t, std::int64_t>(to, std::numeric_limits<std::int64_t>::max()));
    return after != first && std::prev(after)->first == to ? std::prev(after)->second : -1;
  }

 private:
  std::vector<std::pair<std::int64_t, std::size_t>> starts_;
  std::vector<std::pair<std::int64_t, std::int64_t>> edges_;
};

}  // namespace

MeshTopology::MeshTopology(const Mesh& mesh) {
  const std::size_t vertexCount = mesh.vertices.size();
  const std::size_t triangleCount = mesh.triangles.size();
  positions_.reserve(vertexCount);
  for (const auto& vertex : mesh.vertices) {
    positions_.push_back(widened(vertex));
  }
  triangles_.reserve(triangleCount);
  normals_.assign(triangleCount, Vector3{});
  areas_.assign(triangleCount, 0.0);
  centroids_.assign(triangleCount, Vector3{});
  neighbors_.assign(triangleCount, Triangle{-1, -1, -1});
  std::vector<bool> valid(triangleCount, false);

  for (std::size_t t = 0; t < triangleCount; ++t) {
    const auto& corners = mesh.triangles[t];
    triangles_.push_back({corners[0], corners[1], corners[2]});
    valid[t] = corners[0] < vertexCount && corners[1] < vertexCount && corners[2] < vertexCount;
    if (!valid[t]) {
      continue;
    }
    const Vector3& p0 = positions_[corners[0]];
    const Vector3& p1 = positions_[corners[1]];
    const Vector3& p2 = positions_[corners[2]];
    const Vector3 c = cross(difference(p1, p0), difference(p2, p0));
    const double squared = dot(c, c);
    const double length = std::sqrt(squared);
    if (squared > 0.0) {
      normals_[t] = divided(c, length);
    }
    areas_[t] = length * 0.5;
    centroids_[t] = divided(sum(sum(p0, p1), p2), 3.0);
  }
  linkVertices(mesh, valid);
  connect(mesh, valid);

  double lowest = std::numeric_limits<double>::infinity();
  for (const Vector3& position : positions_) {
    lowest = std::fmin(lowest, position[2]);
  }
  minZ_ = positions_.empty() ? 0.0 : lowest;
}

void MeshTopology::linkVertices(const Mesh& mesh, const std::vector<bool>& valid) {
  // Count the corners of every vertex first, so each list lands in one contiguous run.
  vertexStart_.assign(positions_.size() + 1, 0);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    if (valid[t]) {
      for (const std::uint32_t corner : mesh.triangles[t]) {
        ++vertexStart_[corner + 1];
      }
    }
  }
  for (std::size_t v = 0; v < positions_.size(); ++v) {
    vertexStart_[v + 1] += vertexStart_[v];
  }
  vertexNeighbors_.resize(static_cast<std::size_t>(vertexStart_.back()));
  vertexTriangles_.resize(vertexNeighbors_.size());
  LargeVector<std::int64_t> next(vertexStart_.begin(), vertexStart_.end() - 1);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    if (!valid[t]) {
      continue;
    }
    const auto& corners = mesh.triangles[t];
    for (std::size_t k = 0; k < 3; ++k) {
      const auto slot = static_cast<std::size_t>(next[corners[k]]++);
      vertexNeighbors_[slot] = corners[(k + 1) % 3];
      vertexTriangles_[slot] = static_cast<std::int64_t>(t);
    }
  }
}

void MeshTopology::connect(const Mesh& mesh, const std::vector<bool>& valid) {
  // The triangle across an edge is the last entry of the edge's far end in its first vertex's list
  // (lists run in ascending triangle order, so that is the highest index using the reversed edge),
  // and an edge used twice in one direction shows as two equal far ends in one list. Most lists are
  // a handful of entries, read in place; the few long ones (a fan's centre) are sorted by far end,
  // then by triangle, into a side table and searched, so a vertex of a million corners costs
  // n log n, not n².
  LongRuns longRuns;
  bool repeatedEdge = false;
  for (std::size_t v = 0; v < positions_.size(); ++v) {
    const auto first = static_cast<std::size_t>(vertexStart_[v]);
    const auto last = static_cast<std::size_t>(vertexStart_[v + 1]);
    if (last - first > shortRun) {
      repeatedEdge =
          longRuns.add(static_cast<std::int64_t>(v), vertexNeighbors_, vertexTriangles_, first, last) || repeatedEdge;
      continue;
    }
    for (std::size_t i = first + 1; i < last && !repeatedEdge; ++i) {
      for (std::size_t j = first; j < i; ++j) {
        repeatedEdge = repeatedEdge || vertexNeighbors_[j] == vertexNeighbors_[i];
      }
    }
  }
  const auto across = [this, &longRuns](std::uint32_t from, std::uint32_t to) -> std::int64_t {
    const auto first = static_cast<std::size_t>(vertexStart_[from]);
    auto last = static_cast<std::size_t>(vertexStart_[from + 1]);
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

  bool closed = !mesh.triangles.empty() && !repeatedEdge;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const auto& [a, b, c] = mesh.triangles[t];
    if (!valid[t]) {
      closed = false;
      continue;
    }
    neighbors_[t] = {across(b, a), across(c, b), across(a, c)};
    const bool repeatsVertex = a == b || b == c || c == a;
    const Triangle& found = neighbors_[t];
    closed = closed && !repeatsVertex && found[0] >= 0 && found[1] >= 0 && found[2] >= 0;
  }
  isClosedManifold_ = closed;
}

std::span<const std::int64_t> MeshTopology::vertexRun(const LargeVector<std::int64_t>& list,
                                                      std::int64_t vertex) const {
  if (vertex < 0 || vertex >= vertexCount()) {
    return {};
  }
  const auto v = static_cast<std::size_t>(vertex);
  return std::span<const std::int64_t>(list).subspan(static_cast<std::size_t>(vertexStart_[v]),
                                                     static_cast<std::size_t>(vertexStart_[v + 1] - vertexStart_[v]));
}

std::span<const std::int64_t> MeshTopology::vertexNeighbors(std::int64_t vertex) const {
  return vertexRun(vertexNeighbors_, vertex);
}

std::span<const std::int64_t> MeshTopology::vertexTriangles(std::int64_t vertex) const {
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
  // The set as a sorted list: membership and the visited mark are found by binary search, so a few
  // flagged triangles of a large mesh cost nothing per mesh triangle.
  std::vector<std::int64_t> members;
  members.reserve(triangles.size());
  for (const std::int64_t t : triangles) {
    if (t >= 0 && t < triangleCount()) {
      members.push_back(t);
    }
  }
  std::sort(members.begin(), members.end());
  members.erase(std::unique(members.begin(), members.end()), members.end());
  std::vector<bool> visited(members.size(), false);
  // When the set is a good part of the mesh, a table by triangle index is cheaper than the searches.
  std::vector<std::ptrdiff_t> table;
  if (members.size() * 8 >= triangles_.size()) {
    table.assign(triangles_.size(), -1);
    for (std::size_t i = 0; i < members.size(); ++i) {
      table[static_cast<std::size_t>(members[i])] = static_cast<std::ptrdiff_t>(i);
    }
  }
  const auto position = [&members, &table](std::int64_t t) -> std::ptrdiff_t {
    if (!table.empty()) {
      return t < static_cast<std::int64_t>(table.size()) ? table[static_cast<std::size_t>(t)] : -1;
    }
    const auto found = std::lower_bound(members.begin(), members.end(), t);
    return found != members.end() && *found == t ? found - members.begin() : -1;
  };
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
  for (std::size_t seed = 0; seed < members.size(); ++seed) {
    if (visited[seed]) {
      continue;
    }
    visited[seed] = true;
    stack.push_back(members[seed]);
    std::vector<std::int64_t> region;
    while (!stack.empty()) {
      const std::int64_t current = stack.back();
      stack.pop_back();
      region.push_back(current);
      for (const std::int64_t neighbor : neighbors_[static_cast<std::size_t>(current)]) {
        const std::ptrdiff_t at = neighbor < 0 ? -1 : position(neighbor);
        if (at < 0 || visited[static_cast<std::size_t>(at)] || (labels != nullptr && !sameLabel(current, neighbor))) {
          continue;
        }
        visited[static_cast<std::size_t>(at)] = true;
        stack.push_back(neighbor);
      }
    }
    result.push_back(std::move(region));
  }
  return result;
}

MeshTopology::CenterAndArea MeshTopology::centerAndArea(std::span<const std::int64_t> triangles) const {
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
    area += areas_[index];
    weighted = sum(weighted, scaled(centroids_[index], areas_[index]));
  }
  if (first < 0) {
    return {};
  }
  const Vector3 center = area > 0.0 ? divided(weighted, area) : centroids_[static_cast<std::size_t>(first)];
  return {Vector3D{center[0], center[1], center[2]}, area};
}

}  // namespace zelto
