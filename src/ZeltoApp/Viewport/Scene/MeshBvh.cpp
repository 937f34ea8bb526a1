#include "ZeltoApp/Viewport/Scene/MeshBvh.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelto {
namespace {

constexpr int bvhBinCount = 12;
constexpr float bvhInfinity = std::numeric_limits<float>::infinity();

Vector3f lowerCorner(Vector3f a, Vector3f b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3f upperCorner(Vector3f a, Vector3f b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
float axisValue(Vector3f v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

struct BvhBox {
  Vector3f lower{bvhInfinity, bvhInfinity, bvhInfinity};
  Vector3f upper{-bvhInfinity, -bvhInfinity, -bvhInfinity};
  void grow(Vector3f p) {
    lower = lowerCorner(lower, p);
    upper = upperCorner(upper, p);
  }
  void grow(const BvhBox& other) {
    lower = lowerCorner(lower, other.lower);
    upper = upperCorner(upper, other.upper);
  }
  float area() const {
    const Vector3f d = upper - lower;
    if (!(d.x >= 0) || !(d.y >= 0) || !(d.z >= 0)) {
      return 0;
    }
    return d.x * d.y + d.y * d.z + d.z * d.x;
  }
};

// The ray parameter where it enters the box, if it does before `farthest`.
bool entersBox(Vector3f lower, Vector3f upper, Vector3f origin, Vector3f inverse, float farthest) {
  float near = 0;
  float far = farthest;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = axisValue(origin, axis);
    const float inv = axisValue(inverse, axis);
    float t0 = (axisValue(lower, axis) - o) * inv;
    float t1 = (axisValue(upper, axis) - o) * inv;
    if (t0 > t1) {
      std::swap(t0, t1);
    }
    // NaN (0 × ∞ on a face of the box) keeps the previous bound.
    near = t0 > near ? t0 : near;
    far = t1 < far ? t1 : far;
    if (near > far) {
      return false;
    }
  }
  return true;
}

}  // namespace

MeshBvh::MeshBvh(const RenderMesh& mesh) {
  std::vector<Triangle> triangles;
  const std::size_t vertexCount = mesh.positions.size();
  triangles.reserve(mesh.indices.size() / 3);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
    if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) {
      continue;
    }
    const auto point = [&](std::uint32_t index) {
      const auto& p = mesh.positions[index];
      return Vector3f{p[0], p[1], p[2]};
    };
    Vector3f normal{0, 1, 0};
    if (ia < mesh.normals.size()) {
      normal = {mesh.normals[ia][0], mesh.normals[ia][1], mesh.normals[ia][2]};
    }
    triangles.push_back({point(ia), point(ib), point(ic), normal});
  }
  build(std::move(triangles));
}

void MeshBvh::build(std::vector<Triangle> triangles) {
  const std::size_t count = triangles.size();
  if (count == 0) {
    return;
  }
  std::vector<Vector3f> centroids(count);
  std::vector<BvhBox> boxes(count);
  for (std::size_t i = 0; i < count; ++i) {
    boxes[i].grow(triangles[i].a);
    boxes[i].grow(triangles[i].b);
    boxes[i].grow(triangles[i].c);
    centroids[i] = (triangles[i].a + triangles[i].b + triangles[i].c) * (1.0f / 3);
  }
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) {
    order[i] = static_cast<std::uint32_t>(i);
  }

  nodes_.reserve(2 * count / leafSize + 1);
  nodes_.push_back({{}, {}, 0, static_cast<std::uint32_t>(count)});
  std::vector<std::uint32_t> pending{0};
  while (!pending.empty()) {
    const std::uint32_t index = pending.back();
    pending.pop_back();
    const std::uint32_t first = nodes_[index].first;
    const std::uint32_t size = nodes_[index].count;
    BvhBox bounds;
    BvhBox centres;
    for (std::uint32_t i = first; i < first + size; ++i) {
      bounds.grow(boxes[order[i]]);
      centres.grow(centroids[order[i]]);
    }
    nodes_[index].lower = bounds.lower;
    nodes_[index].upper = bounds.upper;
    if (size <= leafSize) {
      continue;
    }

    // Binned surface-area heuristic on the axis where the centres spread most.
    const Vector3f spread = centres.upper - centres.lower;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const float low = axisValue(centres.lower, axis);
    const float extent = axisValue(spread, axis);
    std::uint32_t middle = first + size / 2;
    if (extent > 0 && std::isfinite(extent)) {
      BvhBox binBoxes[bvhBinCount];
      std::uint32_t binSizes[bvhBinCount] = {};
      const float scale = bvhBinCount / extent;
      const auto binOf = [&](std::uint32_t triangle) {
        const int bin = static_cast<int>((axisValue(centroids[triangle], axis) - low) * scale);
        return std::clamp(bin, 0, bvhBinCount - 1);
      };
      for (std::uint32_t i = first; i < first + size; ++i) {
        const int bin = binOf(order[i]);
        binBoxes[bin].grow(boxes[order[i]]);
        ++binSizes[bin];
      }
      float leftCost[bvhBinCount - 1];
      BvhBox running;
      std::uint32_t runningSize = 0;
      for (int split = 0; split < bvhBinCount - 1; ++split) {
        running.grow(binBoxes[split]);
        runningSize += binSizes[split];
        leftCost[split] = running.area() * static_cast<float>(runningSize);
      }
      running = BvhBox{};
      runningSize = 0;
      float bestCost = bvhInfinity;
      int bestSplit = -1;
      for (int split = bvhBinCount - 2; split >= 0; --split) {
        running.grow(binBoxes[split + 1]);
        runningSize += binSizes[split + 1];
        const float cost = leftCost[split] + running.area() * static_cast<float>(runningSize);
        if (runningSize > 0 && runningSize < size && cost < bestCost) {
          bestCost = cost;
          bestSplit = split;
        }
      }
      if (bestSplit >= 0) {
        const auto split = std::partition(order.begin() + first, order.begin() + first + size,
                                          [&](std::uint32_t triangle) { return binOf(triangle) <= bestSplit; });
        middle = static_cast<std::uint32_t>(split - order.begin());
      }
    }
    if (middle == first || middle == first + size) {
      middle = first + size / 2;
    }

    const auto child = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back({{}, {}, first, middle - first});
    nodes_.push_back({{}, {}, middle, first + size - middle});
    nodes_[index].first = child;
    nodes_[index].count = 0;
    pending.push_back(child);
    pending.push_back(child + 1);
  }

  triangles_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    triangles_[i] = triangles[order[i]];
  }
}

std::optional<float> MeshBvh::hitDistance(const Triangle& triangle, Vector3f origin, Vector3f direction) {
  // Möller–Trumbore, accepting both sides.
  constexpr float parallel = 1e-12f;
  const Vector3f edge1 = triangle.b - triangle.a;
  const Vector3f edge2 = triangle.c - triangle.a;
  const Vector3f p = direction.cross(edge2);
  const float determinant = edge1.dot(p);
  if (!(std::abs(determinant) > parallel)) {
    return std::nullopt;
  }
  const float inverse = 1 / determinant;
  const Vector3f s = origin - triangle.a;
  const float u = s.dot(p) * inverse;
  if (u < 0 || u > 1) {
    return std::nullopt;
  }
  const Vector3f q = s.cross(edge1);
  const float v = direction.dot(q) * inverse;
  if (v < 0 || u + v > 1) {
    return std::nullopt;
  }
  const float t = edge2.dot(q) * inverse;
  if (!(t >= 0)) {
    return std::nullopt;
  }
  return t;
}

std::optional<MeshHit> MeshBvh::intersect(Vector3f origin, Vector3f direction) const {
  if (nodes_.empty()) {
    return std::nullopt;
  }
  const Vector3f inverse{1 / direction.x, 1 / direction.y, 1 / direction.z};
  float nearest = bvhInfinity;
  const Triangle* hit = nullptr;
  std::vector<std::uint32_t> pending;
  pending.reserve(64);
  pending.push_back(0);
  while (!pending.empty()) {
    const std::uint32_t index = pending.back();
    pending.pop_back();
    const Node& node = nodes_[index];
    if (!entersBox(node.lower, node.upper, origin, inverse, nearest)) {
      continue;
    }
    if (node.count > 0) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
        const std::optional<float> t = hitDistance(triangles_[i], origin, direction);
        if (t && *t < nearest) {
          nearest = *t;
          hit = &triangles_[i];
        }
      }
      continue;
    }
    pending.push_back(node.first);
    pending.push_back(node.first + 1);
  }
  if (hit == nullptr) {
    return std::nullopt;
  }
  return MeshHit{nearest, origin + direction * nearest, hit->normal};
}

std::optional<MeshHit> MeshBvh::intersectEach(const RenderMesh& mesh, Vector3f origin, Vector3f direction) {
  std::optional<MeshHit> best;
  const std::size_t vertexCount = mesh.positions.size();
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
    if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) {
      continue;
    }
    const auto point = [&](std::uint32_t index) {
      const auto& p = mesh.positions[index];
      return Vector3f{p[0], p[1], p[2]};
    };
    Vector3f normal{0, 1, 0};
    if (ia < mesh.normals.size()) {
      normal = {mesh.normals[ia][0], mesh.normals[ia][1], mesh.normals[ia][2]};
    }
    const Triangle triangle{point(ia), point(ib), point(ic), normal};
    const std::optional<float> t = hitDistance(triangle, origin, direction);
    if (t && (!best || *t < best->distance)) {
      best = MeshHit{*t, origin + direction * *t, normal};
    }
  }
  return best;
}

}  // namespace zelto
