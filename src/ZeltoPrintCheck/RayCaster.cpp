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

// The corners of a triangle; a triangle with a corner out of range gets NaN corners: boxes ignore
// them and no ray hits it.
std::array<Vector3, 3> cornersOf(const MeshTopology& topology, std::size_t triangle) {
  const auto& positions = topology.positions();
  const auto vertexCount = static_cast<std::int64_t>(positions.size());
  const MeshTopology::Triangle& corners = topology.triangles()[triangle];
  const bool valid = std::all_of(corners.begin(), corners.end(),
                                 [vertexCount](std::int64_t index) { return index >= 0 && index < vertexCount; });
  if (!valid) {
    return {nanCorner, nanCorner, nanCorner};
  }
  return {positions[static_cast<std::size_t>(corners[0])], positions[static_cast<std::size_t>(corners[1])],
          positions[static_cast<std::size_t>(corners[2])]};
}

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

constexpr int binCount = 12;
constexpr std::int64_t leafLimitForCasting = 4;  // a casting-tree leaf holds at most this many triangles
// Below this depth splits follow the surface-area heuristic, which may cut off a few triangles at a
// time; deeper down they halve their ranges, so the tree is at most binnedDepth + 63 levels deep.
constexpr int binnedDepth = 40;
constexpr std::size_t castingStackSize = binnedDepth + 64 + 1;

// A triangle while the casting tree is built, with its box, so that the passes over a range read
// nothing else.
struct BoxedItem {
  Vector3 center;
  Vector3 lower;
  Vector3 upper;
  std::int64_t index;
};

// Half the surface of a box: the chance that a ray through the parent also meets it scales so.
double halfArea(const Vector3& lower, const Vector3& upper) {
  const Vector3 extent = difference(upper, lower);
  return extent[0] * extent[1] + extent[1] * extent[2] + extent[2] * extent[0];
}

// Grows [lower, upper] by [otherLower, otherUpper]; NaN is passed over.
void grow(Vector3& lower, Vector3& upper, const Vector3& otherLower, const Vector3& otherUpper) {
  for (std::size_t axis = 0; axis < 3; ++axis) {
    lower[axis] = otherLower[axis] < lower[axis] ? otherLower[axis] : lower[axis];
    upper[axis] = otherUpper[axis] > upper[axis] ? otherUpper[axis] : upper[axis];
  }
}

// Builds the casting tree over `items`, which ends in the casting order. `Box` is the caster's
// node type.
template <class Box>
class CastingTreeBuilder {
 public:
  CastingTreeBuilder(std::vector<Box>& boxes, std::vector<BoxedItem>& items) : boxes_(boxes), items_(items) {}

  std::int64_t build(std::int64_t start, std::int64_t count, int depth) {
    Box box{{infinity, infinity, infinity}, {-infinity, -infinity, -infinity}, start, static_cast<std::int32_t>(0), 0};
    Vector3 centerLower{infinity, infinity, infinity};
    Vector3 centerUpper{-infinity, -infinity, -infinity};
    const auto first = items_.begin() + start;
    const auto last = first + count;
    for (auto it = first; it != last; ++it) {
      grow(box.lower, box.upper, it->lower, it->upper);
      grow(centerLower, centerUpper, it->center, it->center);
    }
    const auto index = static_cast<std::int64_t>(boxes_.size());
    boxes_.push_back(box);
    std::int64_t leftCount = 0;
    int axis = 0;
    if (!split(first, count, depth, halfArea(box.lower, box.upper), centerLower, centerUpper, leftCount, axis)) {
      boxes_[static_cast<std::size_t>(index)].count = static_cast<std::int32_t>(count);
      return index;
    }
    build(start, leftCount, depth + 1);
    const std::int64_t right = build(start + leftCount, count - leftCount, depth + 1);
    boxes_[static_cast<std::size_t>(index)].first = right;
    boxes_[static_cast<std::size_t>(index)].axis = axis;
    return index;
  }

 private:
  using Iterator = std::vector<BoxedItem>::iterator;

  // Splits the range, lower centres first along `axis`, or leaves it whole (false).
  bool split(Iterator first, std::int64_t count, int depth, double area, const Vector3& centerLower,
             const Vector3& centerUpper, std::int64_t& leftCount, int& axis) {
    if (count <= 2) {
      return false;
    }
    if (depth < binnedDepth) {
      // Binned along the widest spread of centres only: a third of the work of trying all three
      // axes, for nearly the same tree.
      double cost = infinity;
      int bin = 0;
      bestBinnedSplit(first, count, widestAxis(centerLower, centerUpper), centerLower, centerUpper, cost, axis, bin);
      // A leaf costs a test of each triangle; a split costs a box test more than its children.
      if (count <= leafLimitForCasting && !(area + cost < area * static_cast<double>(count))) {
        return false;
      }
      if (cost < infinity) {
        const auto a = static_cast<std::size_t>(axis);
        const double lower = centerLower[a];
        const double scale = binCount / (centerUpper[a] - lower);
        const auto middle = std::partition(
            first, first + count, [&](const BoxedItem& item) { return binOf(item.center[a], lower, scale) < bin; });
        leftCount = middle - first;
        if (leftCount > 0 && leftCount < count) {
          return true;
        }
      }
    } else if (count <= leafLimitForCasting) {
      return false;
    }
    // No useful binned split (equal or unusable centres), or deep down: halve along the widest
    // spread of centres.
    axis = widestAxis(centerLower, centerUpper);
    const auto a = static_cast<std::size_t>(axis);
    leftCount = count / 2;
    std::nth_element(first, first + leftCount, first + count, [a](const BoxedItem& x, const BoxedItem& y) {
      return before(x.center[a], y.center[a]) || (!before(y.center[a], x.center[a]) && x.index < y.index);
    });
    return true;
  }

  static int widestAxis(const Vector3& lower, const Vector3& upper) {
    const Vector3 spread = difference(upper, lower);
    return spread[0] >= spread[1] ? (spread[0] >= spread[2] ? 0 : 2) : (spread[1] >= spread[2] ? 1 : 2);
  }

  // The bin of a centre coordinate; NaN and values outside go to the end bins.
  static int binOf(double value, double lower, double scale) {
    const double position = (value - lower) * scale;
    if (!(position >= 0.0)) {
      return 0;
    }
    return position < binCount ? static_cast<int>(position) : binCount - 1;
  }

  void bestBinnedSplit(Iterator first, std::int64_t count, int candidate, const Vector3& centerLower,
                       const Vector3& centerUpper, double& cost, int& axis, int& bin) {
    const auto a = static_cast<std::size_t>(candidate);
    const double extent = centerUpper[a] - centerLower[a];
    if (!(extent > 0.0) || !std::isfinite(extent)) {
      return;
    }
    const double scale = binCount / extent;
    std::array<std::int64_t, binCount> counts{};
    std::array<Vector3, binCount> lowers;
    std::array<Vector3, binCount> uppers;
    lowers.fill({infinity, infinity, infinity});
    uppers.fill({-infinity, -infinity, -infinity});
    for (auto it = first; it != first + count; ++it) {
      const auto b = static_cast<std::size_t>(binOf(it->center[a], centerLower[a], scale));
      ++counts[b];
      grow(lowers[b], uppers[b], it->lower, it->upper);
    }
    // Areas of the boxes right of each boundary, then a sweep from the left.
    std::array<double, binCount> rightCost{};
    Vector3 lower{infinity, infinity, infinity};
    Vector3 upper{-infinity, -infinity, -infinity};
    std::int64_t right = 0;
    for (int b = binCount - 1; b > 0; --b) {
      grow(lower, upper, lowers[static_cast<std::size_t>(b)], uppers[static_cast<std::size_t>(b)]);
      right += counts[static_cast<std::size_t>(b)];
      rightCost[static_cast<std::size_t>(b)] = right > 0 ? halfArea(lower, upper) * static_cast<double>(right) : 0.0;
    }
    lower = {infinity, infinity, infinity};
    upper = {-infinity, -infinity, -infinity};
    std::int64_t left = 0;
    for (int b = 1; b < binCount; ++b) {
      grow(lower, upper, lowers[static_cast<std::size_t>(b - 1)], uppers[static_cast<std::size_t>(b - 1)]);
      left += counts[static_cast<std::size_t>(b - 1)];
      if (left == 0 || left == count) {
        continue;
      }
      const double total = halfArea(lower, upper) * static_cast<double>(left) + rightCost[static_cast<std::size_t>(b)];
      if (total < cost) {
        cost = total;
        axis = candidate;
        bin = b;
      }
    }
  }

  std::vector<Box>& boxes_;
  std::vector<BoxedItem>& items_;
};

// Rounding of the slab distances, in units of the ray parameter, relative to 1 + |t|: far above the
// few units in the last place that the subtraction and product lose, far below any distance that
// matters to the checks.
constexpr double slabMargin = 1e-9;

// A ray as the box test reads it: along each axis where it moves, the reciprocal of its component.
struct Ray {
  Vector3 origin;
  Vector3 direction;
  Vector3 reciprocal;
  std::array<bool, 3> parallel;

  Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(direction) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      parallel[axis] = std::abs(direction[axis]) < parallelLimit;
      reciprocal[axis] = parallel[axis] ? 0.0 : 1.0 / direction[axis];
    }
  }
};

// Where a ray enters and leaves a box. The test leans towards entering: a box is passed over only
// when no point of the ray before the best hit can lie in it even allowing for rounding, so a
// triangle that the intersection test hits is never lost to its box, and which boxes group which
// triangles cannot change the answer. Along an axis where the ray barely moves (a component below
// 1e-12), the origin need only lie within the box's extent widened by the ray's drift along it.
struct Slab {
  double enter = -infinity;
  double exit = infinity;
  bool off = false;  // the ray stays outside along an axis where it barely moves

  Slab(const Vector3& lower, const Vector3& upper, const Ray& ray, double best) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      if (ray.parallel[axis]) {
        const double drift = std::abs(ray.direction[axis]) * best;
        off = off || ray.origin[axis] < lower[axis] - drift || ray.origin[axis] > upper[axis] + drift;
        continue;
      }
      const double t1 = (lower[axis] - ray.origin[axis]) * ray.reciprocal[axis];
      const double t2 = (upper[axis] - ray.origin[axis]) * ray.reciprocal[axis];
      enter = std::max(enter, std::min(t1, t2));
      exit = std::min(exit, std::max(t1, t2));
    }
  }

  static bool before(double enter, double best) { return enter < best + slabMargin * (1.0 + std::abs(best)); }

  // NaN fails.
  bool crossedBefore(double best) const {
    return !off && exit + slabMargin * (1.0 + std::abs(exit)) >= std::max(enter, 0.0) && before(enter, best);
  }
};

}  // namespace

RayCaster::RayCaster(const MeshTopology& topology) : centers_(topology.centroids()) {
  const std::size_t triangleCount = topology.triangles().size();
  std::vector<std::int64_t> castingOrder;
  {
    std::vector<BoxedItem> items(triangleCount);
    for (std::size_t t = 0; t < triangleCount; ++t) {
      const auto [a, b, c] = cornersOf(topology, t);
      items[t].center = centers_[t];
      items[t].index = static_cast<std::int64_t>(t);
      boxOf(a, b, c, items[t].lower, items[t].upper);
    }
    if (triangleCount > 0) {
      // A binary tree whose leaves hold at least one triangle has fewer than twice as many nodes.
      boxes_.reserve(2 * triangleCount);
      CastingTreeBuilder<Box>(boxes_, items).build(0, static_cast<std::int64_t>(triangleCount), 0);
    }
    castingOrder.reserve(triangleCount);
    for (const BoxedItem& item : items) {
      castingOrder.push_back(item.index);
    }
  }  // the build's items go before the facets come
  facets_.reserve(triangleCount);
  for (const std::int64_t t : castingOrder) {
    const auto [a, b, c] = cornersOf(topology, static_cast<std::size_t>(t));
    facets_.push_back({a, b, c, t});
  }
}

void RayCaster::buildBalancedTree() const {
  if (balanced_) {
    return;
  }
  balanced_ = true;
  const std::size_t triangleCount = centers_.size();
  std::vector<Item> items(triangleCount);
  std::vector<Vector3> lowers(triangleCount);
  std::vector<Vector3> uppers(triangleCount);
  for (const Facet& facet : facets_) {
    const auto t = static_cast<std::size_t>(facet.index);
    items[t] = {centers_[t], facet.index};
    boxOf(facet.a, facet.b, facet.c, lowers[t], uppers[t]);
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

const std::vector<RayCaster::Node>& RayCaster::nodes() const {
  buildBalancedTree();
  return nodes_;
}

const std::vector<std::int64_t>& RayCaster::order() const {
  buildBalancedTree();
  return order_;
}

std::optional<double> RayCaster::cast(const Vector3& origin, const Vector3& direction, double maxDistance,
                                      std::int64_t skipping) const {
  if (boxes_.empty()) {
    return std::nullopt;
  }
  const Ray ray(origin, direction);
  double best = maxDistance;
  if (!Slab(boxes_.front().lower, boxes_.front().upper, ray, best).crossedBefore(best)) {
    return std::nullopt;
  }
  // The farther child waits with its entry distance and is passed over if a hit nearer than that
  // turns up meanwhile. One waits per level at most.
  struct Pending {
    std::int64_t node;
    double enter;
  };
  std::array<Pending, castingStackSize> stack{};
  std::size_t size = 0;
  std::int64_t current = 0;
  while (current >= 0) {
    const Box& box = boxes_[static_cast<std::size_t>(current)];
    current = -1;
    if (box.count > 0) {
      for (std::int64_t position = box.first; position < box.first + box.count; ++position) {
        const Facet& facet = facets_[static_cast<std::size_t>(position)];
        if (facet.index != skipping) {
          hits(facet, origin, direction, best);
        }
      }
    } else {
      const std::int64_t left = &box - boxes_.data() + 1;
      const bool rightFirst = direction[static_cast<std::size_t>(box.axis)] < 0.0;
      const std::int64_t near = rightFirst ? box.first : left;
      const std::int64_t far = rightFirst ? left : box.first;
      const Box& nearBox = boxes_[static_cast<std::size_t>(near)];
      const Box& farBox = boxes_[static_cast<std::size_t>(far)];
      const Slab nearSlab(nearBox.lower, nearBox.upper, ray, best);
      const Slab farSlab(farBox.lower, farBox.upper, ray, best);
      const bool nearCrossed = nearSlab.crossedBefore(best);
      const bool farCrossed = farSlab.crossedBefore(best);
      if (nearCrossed && farCrossed) {
        stack[size++] = {far, farSlab.enter};
      }
      current = nearCrossed ? near : (farCrossed ? far : -1);
    }
    while (current < 0 && size > 0) {
      const Pending pending = stack[--size];
      if (Slab::before(pending.enter, best)) {
        current = pending.node;
      }
    }
  }
  return best < maxDistance ? std::optional<double>(best) : std::nullopt;
}

// Möller–Trumbore. Every test is written so that a NaN fails it.
bool RayCaster::hits(const Facet& facet, const Vector3& origin, const Vector3& direction, double& best) const {
  const Vector3 e1 = difference(facet.b, facet.a);
  const Vector3 e2 = difference(facet.c, facet.a);
  const Vector3 p = cross(direction, e2);
  const double det = dot(e1, p);
  if (!(std::abs(det) > parallelLimit)) {
    return false;
  }
  const Vector3 s = difference(origin, facet.a);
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
