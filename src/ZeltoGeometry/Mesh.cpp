#include "ZeltoGeometry/Mesh.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoGeometry/MeshWelding.hpp"

namespace zelto {

namespace {

using Triangle = std::array<std::uint32_t, 3>;

bool inRange(const Triangle& triangle, std::size_t vertexCount) {
  return triangle[0] < vertexCount && triangle[1] < vertexCount && triangle[2] < vertexCount;
}

// Union-find root with path halving.
std::uint32_t rootOf(std::vector<std::uint32_t>& parent, std::uint32_t index) {
  while (parent[index] != index) {
    parent[index] = parent[parent[index]];
    index = parent[index];
  }
  return index;
}

bool encloses(const BoundingBox& outer, const BoundingBox& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
         inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

// The group's triangles over a vertex array of their own, in first-use order.
Mesh compacted(const Mesh& mesh, const std::vector<std::size_t>& triangleIndices) {
  Mesh body;
  std::unordered_map<std::uint32_t, std::uint32_t> newIndex;
  body.triangles.reserve(triangleIndices.size());
  for (const std::size_t triangleIndex : triangleIndices) {
    Triangle mapped{};
    for (std::size_t corner = 0; corner < 3; ++corner) {
      const std::uint32_t old = mesh.triangles[triangleIndex][corner];
      const auto [found, inserted] = newIndex.try_emplace(old, static_cast<std::uint32_t>(body.vertices.size()));
      if (inserted) {
        body.vertices.push_back(mesh.vertices[old]);
      }
      mapped[corner] = found->second;
    }
    body.triangles.push_back(mapped);
  }
  return body;
}

// `cavity` appended to `body`, its indices shifted past the body's vertices.
void merge(Mesh& body, const Mesh& cavity) {
  const auto offset = static_cast<std::uint32_t>(body.vertices.size());
  body.vertices.insert(body.vertices.end(), cavity.vertices.begin(), cavity.vertices.end());
  for (const Triangle& triangle : cavity.triangles) {
    body.triangles.push_back({triangle[0] + offset, triangle[1] + offset, triangle[2] + offset});
  }
}

}  // namespace

std::optional<BoundingBox> Mesh::boundingBox() const {
  if (vertices.empty()) {
    return std::nullopt;
  }
  std::array<float, 3> low = vertices.front();
  std::array<float, 3> high = vertices.front();
  for (std::size_t index = 1; index < vertices.size(); ++index) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      // fmin and fmax return the number when the other argument is NaN.
      low[axis] = std::fmin(low[axis], vertices[index][axis]);
      high[axis] = std::fmax(high[axis], vertices[index][axis]);
    }
  }
  return BoundingBox{{low[0], low[1], low[2]}, {high[0], high[1], high[2]}};
}

CubicMillimeters Mesh::signedVolume() const {
  double sum = 0.0;
  for (const Triangle& triangle : triangles) {
    if (!inRange(triangle, vertices.size())) {
      continue;
    }
    const auto& a = vertices[triangle[0]];
    const auto& b = vertices[triangle[1]];
    const auto& c = vertices[triangle[2]];
    const double ax = a[0], ay = a[1], az = a[2];
    const double bx = b[0], by = b[1], bz = b[2];
    const double cx = c[0], cy = c[1], cz = c[2];
    sum += ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
  }
  return CubicMillimeters(sum / 6.0);
}

bool Mesh::isClosedManifold() const {
  if (triangles.empty()) {
    return false;
  }
  // Every directed edge with the corner that follows it in its triangle.
  std::unordered_map<std::uint64_t, std::uint32_t> edges;
  edges.reserve(triangles.size() * 3);
  const auto key = [](std::uint32_t from, std::uint32_t to) { return (static_cast<std::uint64_t>(from) << 32) | to; };
  const std::vector<std::uint32_t> welded = weldedVertexIndices(vertices);
  std::vector<std::uint32_t> cornerCount(vertices.size(), 0);
  for (const Triangle& triangle : triangles) {
    if (!inRange(triangle, vertices.size())) {
      return false;
    }
    const std::uint32_t a = welded[triangle[0]];
    const std::uint32_t b = welded[triangle[1]];
    const std::uint32_t c = welded[triangle[2]];
    if (a == b || b == c || c == a) {
      return false;
    }
    for (const auto& [from, to, next] : {std::array{a, b, c}, std::array{b, c, a}, std::array{c, a, b}}) {
      if (!edges.try_emplace(key(from, to), next).second) {
        return false;
      }
      ++cornerCount[from];
    }
  }
  for (const auto& [edge, next] : edges) {
    const std::uint64_t reversed = (edge << 32) | (edge >> 32);
    if (!edges.contains(reversed)) {
      return false;
    }
  }
  // Around every vertex the triangles form one fan: two cones meeting at their tips are closed
  // edge by edge but pinched at the tip.
  std::vector<char> visited(vertices.size(), 0);
  for (const auto& [edge, next] : edges) {
    const auto vertex = static_cast<std::uint32_t>(edge >> 32);
    if (visited[vertex] != 0) {
      continue;
    }
    visited[vertex] = 1;
    const auto first = static_cast<std::uint32_t>(edge);
    std::uint32_t neighbour = first;
    std::uint32_t steps = 0;
    do {
      neighbour = edges.at(key(vertex, neighbour));
      ++steps;
    } while (neighbour != first && steps <= cornerCount[vertex]);
    if (steps != cornerCount[vertex]) {
      return false;
    }
  }
  return true;
}

bool Mesh::hasZeroAreaTriangle() const {
  return std::any_of(triangles.begin(), triangles.end(), [this](const Triangle& triangle) {
    return inRange(triangle, vertices.size()) &&
           isZeroAreaTriangle(vertices[triangle[0]], vertices[triangle[1]], vertices[triangle[2]]);
  });
}

std::vector<Mesh> Mesh::bodies() const {
  const std::size_t vertexCount = vertices.size();
  std::vector<std::uint32_t> parent(vertexCount);
  for (std::size_t index = 0; index < vertexCount; ++index) {
    parent[index] = static_cast<std::uint32_t>(index);
  }
  bool skippedAny = false;
  for (const Triangle& triangle : triangles) {
    if (!inRange(triangle, vertexCount)) {
      skippedAny = true;
      continue;
    }
    const std::uint32_t ra = rootOf(parent, triangle[0]);
    const std::uint32_t rb = rootOf(parent, triangle[1]);
    const std::uint32_t rc = rootOf(parent, triangle[2]);
    parent[rb] = ra;
    parent[rc] = ra;
  }

  // Groups in order of their first triangle, so that the result does not depend on hashing.
  std::unordered_map<std::uint32_t, std::size_t> groupOfRoot;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t index = 0; index < triangles.size(); ++index) {
    if (!inRange(triangles[index], vertexCount)) {
      continue;
    }
    const std::uint32_t root = rootOf(parent, triangles[index][0]);
    const auto [found, inserted] = groupOfRoot.try_emplace(root, groups.size());
    if (inserted) {
      groups.emplace_back();
    }
    groups[found->second].push_back(index);
  }

  if (groups.empty()) {
    return {};
  }
  if (groups.size() == 1) {
    if (!skippedAny) {
      return {*this};
    }
    Mesh body{vertices, {}};
    body.triangles.reserve(groups.front().size());
    for (const std::size_t index : groups.front()) {
      body.triangles.push_back(triangles[index]);
    }
    return {body};
  }

  struct Entry {
    Mesh mesh;
    BoundingBox box;
  };
  std::vector<std::pair<Mesh, double>> shells;
  std::vector<Mesh> cavities;
  for (const auto& group : groups) {
    Mesh body = compacted(*this, group);
    const double volume = body.signedVolume().value;
    if (volume > 0.0) {
      shells.emplace_back(std::move(body), volume);
    } else if (volume <= 0.0) {
      cavities.push_back(std::move(body));
    }
    // A NaN volume (non-finite coordinates) is neither: such a group is left out.
  }
  std::stable_sort(shells.begin(), shells.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

  // Merging a cavity into an entry whose box encloses it leaves that box unchanged, so each entry's
  // box is computed once.
  std::vector<Entry> entries;
  entries.reserve(shells.size() + cavities.size());
  for (auto& [shell, volume] : shells) {
    const BoundingBox box = *shell.boundingBox();
    entries.push_back(Entry{std::move(shell), box});
  }
  for (Mesh& cavity : cavities) {
    const BoundingBox box = *cavity.boundingBox();
    const auto host =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return encloses(entry.box, box); });
    if (host != entries.end()) {
      merge(host->mesh, cavity);
    } else {
      entries.push_back(Entry{std::move(cavity), box});
    }
  }

  std::vector<Mesh> result;
  result.reserve(entries.size());
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    result.push_back(std::move(entry->mesh));
  }
  return result;
}

}  // namespace zelto

std::size_t std::hash<zelto::Mesh>::operator()(const zelto::Mesh& mesh) const noexcept {
  std::size_t seed = mesh.vertices.size();
  for (const auto& vertex : mesh.vertices) {
    for (const float coordinate : vertex) {
      seed = zelto::hashCombine(seed, zelto::hashDouble(coordinate));
    }
  }
  seed = zelto::hashCombine(seed, mesh.triangles.size());
  for (const auto& triangle : mesh.triangles) {
    for (const std::uint32_t index : triangle) {
      seed = zelto::hashCombine(seed, index);
    }
  }
  return seed;
}
