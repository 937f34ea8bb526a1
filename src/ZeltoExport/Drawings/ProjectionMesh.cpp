#include "ZeltoExport/Drawings/ProjectionMesh.hpp"

#include <cmath>
#include <unordered_map>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

namespace {

// Exact equality of coordinates as a hashable key: -0 is stored as +0 since they compare equal.
struct PositionKey {
  std::array<double, 3> coordinates;
  friend bool operator==(const PositionKey&, const PositionKey&) = default;
};

struct PositionKeyHash {
  std::size_t operator()(const PositionKey& key) const noexcept {
    std::size_t seed = hashDouble(key.coordinates[0]);
    seed = hashCombine(seed, hashDouble(key.coordinates[1]));
    return hashCombine(seed, hashDouble(key.coordinates[2]));
  }
};

double positive(double value) { return value == 0.0 ? 0.0 : value; }

}  // namespace

ProjectionMesh::ProjectionMesh(const Mesh& mesh) {
  std::vector<std::int64_t> welded(mesh.vertices.size());
  std::unordered_map<PositionKey, std::int64_t, PositionKeyHash> known;
  known.reserve(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const auto& v = mesh.vertices[i];
    const SpacePoint point{v[0], v[1], v[2]};
    const auto next = static_cast<std::int64_t>(positions.size());
    if (std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z)) {
      welded[i] = next;
      positions.push_back(point);
      continue;
    }
    const auto [found, inserted] =
        known.try_emplace(PositionKey{{positive(point.x), positive(point.y), positive(point.z)}}, next);
    if (inserted) {
      positions.push_back(point);
    }
    welded[i] = found->second;
  }
  triangles.reserve(mesh.triangles.size());
  const std::size_t count = mesh.vertices.size();
  for (const auto& t : mesh.triangles) {
    if (t[0] >= count || t[1] >= count || t[2] >= count) {
      continue;
    }
    const std::array<std::int64_t, 3> indices = {welded[t[0]], welded[t[1]], welded[t[2]]};
    if (indices[0] != indices[1] && indices[1] != indices[2] && indices[2] != indices[0]) {
      triangles.push_back(indices);
    }
  }
}

}  // namespace zelto
