#include "ZeltoPrintCheck/RayCaster.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zelto {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr std::int64_t leafLimit = 5;  // ranges below this many triangles stay leaves
constexpr double parallelLimit = 1e-12;
constexpr double nearestHit = 1e-6;

// Ascending with NaN after every number, so that a mesh with NaN coordinates still sorts by a
// strict weak order.
bool before(double x, double y) { return x < y || (!std::isnan(x) && std::isnan(y)); }

// A triangle while the tree is built: its centre travels with it, so that ordering touches no other
// memory.
struct Item {
  Vector3 center;
  std::int64_t index;
};

// The order in which a node's triangles lie once it and all its ancestors have sorted their ranges
// by centre with a stable sort: by the node's own axis, ties by the parent's axis, and so on up to
// the root, then by triangle index (the order before any sort). An axis met again further up adds
// nothing, so at most three axes decide.
class ChainOrder {
 public:
  explicit ChainOrder(const std::vector<int>& axesFromRoot) {
    for (auto axis = axesFromRoot.rbegin(); axis != axesFromRoot.rend() && count_ < 3; ++axis) {
      if (std::find(axes_.begin(), axes_.begin() + count_, *axis) == axes_.begin() + count_) {
        axes_[static_cast<std::size_t>(count_++)] = *axis;
      }
    }
  }

  bool operator()(const Item& first, const Item& second) const {
    for (int i = 0; i < count_; ++i) {
      const auto axis = static_cast<std::size_t>(axes_[static_cast<std::size_t>(i)]);
      if (before(first.center[axis], second.center[axis])) {
        return true;
      }
      if (before(second.center[axis], first.center[axis])) {
        return false;
      }
    }
    return first.index < second.index;
  }

 private:
  std::array<int, 3> axes_{};
  int count_ = 0;
};

// The longest side; equal sides go to the later axis.
int splitAxis(const Vector3& lower, const Vector3& upper) {
  const Vector3 extent = difference(upper, lower);
  if (extent[0] > extent[1]) {
    return extent[0] > extent[2] ? 0 : 2;
  }
  return extent[1] > extent[2] ? 1 : 2;
}

constexpr Vector3 nanCorner{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::quiet_NaN()};

// Builds the tree into `nodes` over `items`, which ends in the final triangle order.
class TreeBuilder {
 public:
  TreeBuilder(std::vector<RayCaster::Node>& nodes, std::vector<Item>& items, const std::vector<Vector3>& lowers,
              const std::vector<Vector3>& uppers)
      : nodes_(nodes), items_(items), lowers_(lowers), uppers_(uppers) {}

  std::int64_t build(std::int64_t start, std::int64_t count) {
    RayCaster::Node node{{infinity, infinity, infinity}, {-infinity, -infinity, -infinity}, start, count, -1};
    const auto first = items_.begin() + start;
    const auto last = first + count;
    for (auto it = first; it != last; ++it) {
      const auto t = static_cast<std::size_t>(it->index);
      for (std::size_t axis = 0; axis < 3; ++axis) {
        node.lower[axis] = std::min(node.lower[axis], lowers_[t][axis]);
        node.upper[axis] = std::max(node.upper[axis], uppers_[t][axis]);
      }
    }
    const auto index = static_cast<std::int64_t>(nodes_.size());
    nodes_.push_back(node);
    if (count < leafLimit) {
      // A leaf keeps the order its parent's sort gave it.
      std::sort(first, last, ChainOrder(axes_));
      return index;
    }
    // Only which triangles fall in each half matters for the tree; selecting the lower half in the
    // order a full stable sort would give is enough, and linear.
    axes_.push_back(splitAxis(node.lower, node.upper));
    const std::int64_t half = count / 2;
    std::nth_element(first, first + half, last, ChainOrder(axes_));
    build(start, half);
    const std::int64_t right = build(start + half, count - half);
    axes_.pop_back();
    nodes_[static_cast<std::size_t>(index)].count = 0;
    nodes_[static_cast<std::size_t>(index)].right = right;
    return index;
  }

 private:
  std::vector<RayCaster::Node>& nodes_;
  std::vector<Item>& items_;
  const std::vector<Vector3>& lowers_;
  const std::vector<Vector3>& uppers_;
  std::vector<int> axes_;  // split axes from the root down to the node being built
};

// The box of one triangle; a NaN coordinate is passed over (it loses every comparison).
void boxOf(const Vector3& a, const Vector3& b, const Vector3& c, Vector3& lower, Vector3& upper) {
  for (std::size_t axis = 0; axis < 3; ++axis) {
    lower[axis] = infinity;
    upper[axis] = -infinity;
    for (const double value : {a[axis], b[axis], c[axis]}) {
      lower[axis] = value < lower[axis] ? value : lower[axis];
      upper[axis] = value > upper[axis] ? value : upper[axis];
    }
  }
}

}  // namespace

RayCaster::RayCaster(const MeshTopology& topology) {
  const auto& positions = topology.positions();
  const auto vertexCount = static_cast<std::int64_t>(positions.size());
  const std::size_t triangleCount = topology.triangles().size();
  a_.reserve(triangleCount);
  b_.reserve(triangleCount);
  c_.reserve(triangleCount);
  for (const MeshTopology::Triangle& triangle : topology.triangles()) {
    const bool valid = std::all_of(triangle.begin(), triangle.end(),
                                   [vertexCount](std::int64_t index) { return index >= 0 && index < vertexCount; });
    // A triangle with a corner out of range gets NaN corners: boxes ignore them and no ray hits it.
    a_.push_back(valid ? positions[static_cast<std::size_t>(triangle[0])] : nanCorner);
    b_.push_back(valid ? positions[static_cast<std::size_t>(triangle[1])] : nanCorner);
    c_.push_back(valid ? positions[static_cast<std::size_t>(triangle[2])] : nanCorner);
  }
  std::vector<Item> items(triangleCount);
  std::vector<Vector3> lowers(triangleCount);
  std::vector<Vector3> uppers(triangleCount);
  for (std::size_t t = 0; t < triangleCount; ++t) {
    items[t] = {topology.centroids()[t], static_cast<std::int64_t>(t)};
    boxOf(a_[t], b_[t], c_[t], lowers[t], uppers[t]);
  }
  if (triangleCount > 0) {
    // Leaves hold two to four triangles, so there are fewer nodes than triangles: one allocation.
    nodes_.reserve(triangleCount);
    TreeBuilder(nodes_, items, lowers, uppers).build(0, static_cast<std::int64_t>(triangleCount));
  }
  order_.reserve(triangleCount);
  for (const Item& item : items) {
    order_.push_back(item.index);
  }
}

std::optional<double> RayCaster::cast(const Vector3& origin, const Vector3& direction, double maxDistance,
                                      std::int64_t skipping) const {
  if (nodes_.empty()) {
    return std::nullopt;
  }
  Vector3 reciprocal{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const double component = std::abs(direction[axis]) < parallelLimit ? parallelLimit : direction[axis];
    reciprocal[axis] = 1.0 / component;
  }
  double best = maxDistance;
  // The tree halves its ranges, so it is at most 63 levels deep and depth-first traversal holds at
  // most one node per level plus one.
  std::array<std::int64_t, 66> stack{};
  std::size_t size = 0;
  stack[size++] = 0;
  while (size > 0) {
    const Node& node = nodes_[static_cast<std::size_t>(stack[--size])];
    double enter = -infinity;
    double exit = infinity;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const double t1 = (node.lower[axis] - origin[axis]) * reciprocal[axis];
      const double t2 = (node.upper[axis] - origin[axis]) * reciprocal[axis];
      enter = std::max(enter, std::min(t1, t2));
      exit = std::min(exit, std::max(t1, t2));
    }
    if (!(exit >= std::max(enter, 0.0) && enter < best)) {
      continue;
    }
    if (node.count <= 0) {
      const std::int64_t self = &node - nodes_.data();
      stack[size++] = self + 1;
      stack[size++] = node.right;
      continue;
    }
    for (std::int64_t position = node.start; position < node.start + node.count; ++position) {
      const std::int64_t triangle = order_[static_cast<std::size_t>(position)];
      if (triangle != skipping) {
        hits(triangle, origin, direction, best);
      }
    }
  }
  return best < maxDistance ? std::optional<double>(best) : std::nullopt;
}

// Möller–Trumbore. Every test is written so that a NaN fails it.
bool RayCaster::hits(std::int64_t triangle, const Vector3& origin, const Vector3& direction, double& best) const {
  const auto t = static_cast<std::size_t>(triangle);
  const Vector3 e1 = difference(b_[t], a_[t]);
  const Vector3 e2 = difference(c_[t], a_[t]);
  const Vector3 p = cross(direction, e2);
  const double det = dot(e1, p);
  if (!(std::abs(det) > parallelLimit)) {
    return false;
  }
  const Vector3 s = difference(origin, a_[t]);
  const double u = dot(s, p) / det;
  if (!(u >= 0.0 && u <= 1.0)) {
    return false;
  }
  const Vector3 q = cross(s, e1);
  const double v = dot(direction, q) / det;
  if (!(v >= 0.0 && u + v <= 1.0)) {
    return false;
  }
  const double distance = dot(e2, q) / det;
  if (!(distance > nearestHit)) {
    return false;
  }
  if (distance < best) {
    best = distance;
  }
  return true;
}

}  // namespace zelto
