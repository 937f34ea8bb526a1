#include "ZeltoPrintCheck/RayCaster.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the compiler can build code for AVX2 beside the baseline, casts test four boxes at once on
// processors that have it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZELTO_RAY_CASTER_WIDE 1
#else
#define ZELTO_RAY_CASTER_WIDE 0
#endif

#include "ZeltoPrintCheck/RayTriangle.hpp"

namespace zelto {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr std::int64_t leafLimit = 5;  // ranges below this many triangles stay leaves
constexpr double parallelLimit = rayParallelLimit;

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
bool hasCorners(const MeshTopology& topology, std::size_t triangle) {
  const auto vertexCount = topology.vertexCount();
  const MeshTopology::Triangle& corners = topology.triangles()[triangle];
  return std::all_of(corners.begin(), corners.end(),
                     [vertexCount](std::int64_t index) { return index >= 0 && index < vertexCount; });
}

std::array<Vector3, 3> cornersOf(const MeshTopology& topology, std::size_t triangle, bool valid) {
  if (!valid) {
    return {nanCorner, nanCorner, nanCorner};
  }
  const auto& positions = topology.positions();
  const MeshTopology::Triangle& corners = topology.triangles()[triangle];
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
// Children of a casting-tree branch: up to three levels of the binary tree taken into one.
constexpr std::size_t branchWidth = 8;
constexpr std::int64_t leafLimitForCasting = 4;  // a casting-tree leaf holds at most this many triangles
// Below this depth splits follow the surface-area heuristic, which may cut off a few triangles at a
// time; deeper down they halve their ranges, so the tree is at most binnedDepth + 63 levels deep.
constexpr int binnedDepth = 40;
constexpr std::size_t castingStackSize = binnedDepth + 64 + 1;

using Corner = std::array<float, 3>;
constexpr float floatInfinity = std::numeric_limits<float>::infinity();

// A box or a spread of centres while the casting tree is built. Corners are floats, as in the mesh;
// the fourth lane only pads.
struct Bounds {
  alignas(16) std::array<float, 4> lower{floatInfinity, floatInfinity, floatInfinity, floatInfinity};
  alignas(16) std::array<float, 4> upper{-floatInfinity, -floatInfinity, -floatInfinity, -floatInfinity};

  // Grows by the box from `otherLower` to `otherUpper`, each three floats followed by four more
  // readable bytes of the same object. NaN is passed over.
  void grow(const float* otherLower, const float* otherUpper) {
#if defined(__SSE2__)
    _mm_store_ps(lower.data(), _mm_min_ps(_mm_loadu_ps(otherLower), _mm_load_ps(lower.data())));
    _mm_store_ps(upper.data(), _mm_max_ps(_mm_loadu_ps(otherUpper), _mm_load_ps(upper.data())));
#else
    for (std::size_t axis = 0; axis < 3; ++axis) {
      lower[axis] = otherLower[axis] < lower[axis] ? otherLower[axis] : lower[axis];
      upper[axis] = otherUpper[axis] > upper[axis] ? otherUpper[axis] : upper[axis];
    }
#endif
  }
  void grow(const Bounds& other) { grow(other.lower.data(), other.upper.data()); }

  // Half the surface: the chance that a ray through the parent also meets the box scales so.
  double halfArea() const {
    const Vector3 extent{static_cast<double>(upper[0]) - lower[0], static_cast<double>(upper[1]) - lower[1],
                         static_cast<double>(upper[2]) - lower[2]};
    return extent[0] * extent[1] + extent[1] * extent[2] + extent[2] * extent[0];
  }

  int widestAxis() const {
    const std::array<double, 3> spread{static_cast<double>(upper[0]) - lower[0],
                                       static_cast<double>(upper[1]) - lower[1],
                                       static_cast<double>(upper[2]) - lower[2]};
    return spread[0] >= spread[1] ? (spread[0] >= spread[2] ? 0 : 2) : (spread[1] >= spread[2] ? 1 : 2);
  }
};

// A triangle while the casting tree is built: its box and its centre (rounded to a float: it only
// chooses splits, the boxes stay exact), so that the passes over a range read nothing else; 40
// bytes. Each corner is followed by four more bytes, as `Bounds::grow` reads them.
struct BoxedItem {
  Corner center;
  Corner lower;
  Corner upper;
  std::uint32_t index;  // the triangle's, below 2^30 as in the topology

  void growBox(Bounds& box) const { box.grow(lower.data(), upper.data()); }
  void growCenters(Bounds& centers) const { centers.grow(center.data(), center.data()); }
};

// How a range is split: the left part's size, and the boxes and centre spreads of both parts.
struct Split {
  std::int64_t leftCount = 0;
  int axis = 0;
  Bounds leftBox;
  Bounds leftCenters;
  Bounds rightBox;
  Bounds rightCenters;
};

// A leaf as `RayCaster::Branch::child` holds it.
std::int64_t leafReference(std::int64_t first, std::int64_t count) { return -1 - (first * 8 + count); }

// An inner node of the binary tree that the casting tree is made from: its children's boxes and
// references, as in the caster's branches.
struct Fork {
  std::array<std::array<float, 2>, 3> lower{};  // [axis][child]
  std::array<std::array<float, 2>, 3> upper{};
  std::array<std::int64_t, 2> child{};
};

// Builds the binary tree over `items`, which ends in the casting order.
class CastingTreeBuilder {
 public:
  CastingTreeBuilder(LargeVector<Fork>& branches, LargeVector<BoxedItem>& items) : branches_(branches), items_(items) {}

  // The reference of the subtree over the whole range.
  std::int64_t build() {
    Bounds box;
    Bounds centers;
    for (const BoxedItem& item : items_) {
      item.growBox(box);
      item.growCenters(centers);
    }
    const auto count = static_cast<std::int64_t>(items_.size());
    const bool grid = count > gridLimit && count <= std::numeric_limits<std::uint32_t>::max();
    if (grid) {
      sortAlongCurve(centers);
    }
    // Reserved only now, after the sort's copies are gone, so that they are never held together.
    // Leaves mostly hold two items or more, so there are mostly fewer than half as many inner nodes
    // as items (0.44 to 0.47 on meshes from templates to spheres); past that the vector grows.
    branches_.reserve(items_.size() / 2 + 1);
    return grid ? gridBuild(0, count, 0, 3 * gridBits - 1, box) : build(0, count, 0, box, centers);
  }

 private:
  using Iterator = LargeVector<BoxedItem>::iterator;

  // Above this many triangles, the top of the tree halves the cells of a grid over the centres
  // instead of binning: one sort, then each split is found by a binary search and its boxes come
  // from below. Local rays hardly notice how the upper levels are cut.
  static constexpr std::int64_t gridLimit = 256;
  static constexpr int gridBits = 10;          // cells per axis: 2^10
  static constexpr std::size_t lookAhead = 8;  // items asked for ahead of a gather out of order

  // The cell of a centre coordinate among 2^gridBits over [lower, lower + extent]; NaN and values
  // outside go to the end cells.
  static std::uint32_t cellOf(float value, double lower, double scale) {
    const double position = (static_cast<double>(value) - lower) * scale;
    constexpr double last = (1U << gridBits) - 1;
    if (!(position >= 0.0)) {
      return 0;
    }
    return static_cast<std::uint32_t>(position < last ? position : last);
  }

  // Spreads the low ten bits of `cell` to every third bit.
  static std::uint32_t spread(std::uint32_t cell) {
    cell = (cell | (cell << 16U)) & 0x030000FFU;
    cell = (cell | (cell << 8U)) & 0x0300F00FU;
    cell = (cell | (cell << 4U)) & 0x030C30C3U;
    cell = (cell | (cell << 2U)) & 0x09249249U;
    return cell;
  }

  // Orders the items along the curve that visits the grid's cells in the order of their
  // interleaved coordinates (a stable sort: equal cells keep the mesh order), and keeps each
  // item's key for the splits.
  void sortAlongCurve(const Bounds& centers) {
    std::array<double, 3> lower{};
    std::array<double, 3> scale{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      lower[axis] = centers.lower[axis];
      const double extent = static_cast<double>(centers.upper[axis]) - lower[axis];
      scale[axis] = extent > 0.0 && std::isfinite(extent) ? (1U << gridBits) / extent : 0.0;
    }
    const std::size_t count = items_.size();
    // The keys and the scratch of the radix passes share one block, twice as long: on large meshes
    // it lies in huge pages, where two arrays of their own would each take thousands of page faults.
    keys_.clear();
    keys_.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
      const Corner& center = items_[i].center;
      const std::uint32_t code = (spread(cellOf(center[0], lower[0], scale[0])) << 2U) |
                                 (spread(cellOf(center[1], lower[1], scale[1])) << 1U) |
                                 spread(cellOf(center[2], lower[2], scale[2]));
      keys_.push_back((static_cast<std::uint64_t>(code) << 32U) | i);
    }
    keys_.resize(2 * count);
    // Three passes of ten bits each, least significant first; an odd number, so the sorted keys end
    // in the second half.
    std::uint64_t* from = keys_.data();
    std::uint64_t* to = from + count;
    for (unsigned shift = 32; shift < 32 + 3 * gridBits; shift += gridBits) {
      std::array<std::size_t, (1U << gridBits) + 1> starts{};
      for (std::size_t i = 0; i < count; ++i) {
        ++starts[((from[i] >> shift) & ((1U << gridBits) - 1)) + 1];
      }
      for (std::size_t digit = 1; digit < starts.size(); ++digit) {
        starts[digit] += starts[digit - 1];
      }
      for (std::size_t i = 0; i < count; ++i) {
        to[starts[(from[i] >> shift) & ((1U << gridBits) - 1)]++] = from[i];
      }
      std::swap(from, to);
    }
    codes_ = from;
    LargeVector<BoxedItem> ordered;
    ordered.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
      if (k + lookAhead < count) {
        __builtin_prefetch(&items_[codes_[k + lookAhead] & 0xFFFFFFFFU]);
      }
      ordered.push_back(items_[codes_[k] & 0xFFFFFFFFU]);
    }
    items_.swap(ordered);
  }

  // The subtree over a range of curve-ordered items whose keys agree above `bit`; `box` receives
  // the range's box.
  std::int64_t gridBuild(std::int64_t start, std::int64_t count, int depth, int bit, Bounds& box) {
    if (count <= gridLimit || bit < 0) {
      Bounds centers;
      for (auto it = items_.begin() + start; it != items_.begin() + start + count; ++it) {
        it->growBox(box);
        it->growCenters(centers);
      }
      return build(start, count, depth, box, centers);
    }
    const auto* first = codes_ + start;
    const auto* last = first + count;
    const auto* middle = std::partition_point(
        first, last, [bit](std::uint64_t key) { return ((key >> (32U + static_cast<unsigned>(bit))) & 1U) == 0; });
    if (middle == first || middle == last) {
      return gridBuild(start, count, depth, bit - 1, box);
    }
    const auto index = branches_.size();
    branches_.emplace_back();
    const std::int64_t leftCount = middle - first;
    Bounds leftBox;
    Bounds rightBox;
    const std::int64_t left = gridBuild(start, leftCount, depth + 1, bit - 1, leftBox);
    const std::int64_t right = gridBuild(start + leftCount, count - leftCount, depth + 1, bit - 1, rightBox);
    Fork& branch = branches_[index];
    for (std::size_t axis = 0; axis < 3; ++axis) {
      branch.lower[axis] = {leftBox.lower[axis], rightBox.lower[axis]};
      branch.upper[axis] = {leftBox.upper[axis], rightBox.upper[axis]};
    }
    branch.child = {left, right};
    box = leftBox;
    box.grow(rightBox);
    return static_cast<std::int64_t>(index);
  }

  struct Bin {
    std::int64_t count = 0;
    Bounds box;
    Bounds centers;
  };

  std::int64_t build(std::int64_t start, std::int64_t count, int depth, const Bounds& box, const Bounds& centers) {
    Split split;
    if (!splits(items_.begin() + start, count, depth, box, centers, split)) {
      return leafReference(start, count);
    }
    const auto index = static_cast<std::size_t>(branches_.size());
    Fork branch;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      branch.lower[axis] = {split.leftBox.lower[axis], split.rightBox.lower[axis]};
      branch.upper[axis] = {split.leftBox.upper[axis], split.rightBox.upper[axis]};
    }
    branches_.push_back(branch);
    const std::int64_t left = build(start, split.leftCount, depth + 1, split.leftBox, split.leftCenters);
    const std::int64_t right =
        build(start + split.leftCount, count - split.leftCount, depth + 1, split.rightBox, split.rightCenters);
    branches_[index].child = {left, right};
    return static_cast<std::int64_t>(index);
  }

  // Splits the range, lower centres first, or leaves it whole (false).
  bool splits(Iterator first, std::int64_t count, int depth, const Bounds& box, const Bounds& centers, Split& split) {
    if (count <= 2) {
      return false;
    }
    if (depth < binnedDepth) {
      // Binned along the widest spread of centres only: a third of the work of trying all three
      // axes, for nearly the same tree.
      const double area = box.halfArea();
      double cost = infinity;
      if (binnedSplit(first, count, centers, cost, split)) {
        // A leaf costs a test of each triangle; a split costs a box test more than its children.
        if (count <= leafLimitForCasting && !(area + cost < area * static_cast<double>(count))) {
          return false;
        }
        return true;
      }
    } else if (count <= leafLimitForCasting) {
      return false;
    }
    // No useful binned split (equal or unusable centres), or deep down: halve along the widest
    // spread of centres.
    const auto a = static_cast<std::size_t>(centers.widestAxis());
    split = Split{};
    split.axis = static_cast<int>(a);
    split.leftCount = count / 2;
    const auto middle = first + split.leftCount;
    std::nth_element(first, middle, first + count, [a](const BoxedItem& x, const BoxedItem& y) {
      return before(x.center[a], y.center[a]) || (!before(y.center[a], x.center[a]) && x.index < y.index);
    });
    for (auto it = first; it != middle; ++it) {
      it->growBox(split.leftBox);
      it->growCenters(split.leftCenters);
    }
    for (auto it = middle; it != first + count; ++it) {
      it->growBox(split.rightBox);
      it->growCenters(split.rightCenters);
    }
    return true;
  }

  // The bin of a centre coordinate among `used`; NaN and values outside go to the end bins.
  static int binOf(float value, double lower, double scale, int used) {
    const double position = (static_cast<double>(value) - lower) * scale;
    if (!(position >= 0.0)) {
      return 0;
    }
    return position < used ? static_cast<int>(position) : used - 1;
  }

  // The cheapest split between bins along the widest spread of centres, made when it leaves
  // triangles on both sides.
  bool binnedSplit(Iterator first, std::int64_t count, const Bounds& centers, double& cost, Split& split) {
    const int axis = centers.widestAxis();
    const auto a = static_cast<std::size_t>(axis);
    const double lower = centers.lower[a];
    const double extent = static_cast<double>(centers.upper[a]) - lower;
    if (!(extent > 0.0) || !std::isfinite(extent)) {
      return false;
    }
    // A small range needs no more bins than triangles, and clearing bins costs as much as filling
    // them there.
    const int used = static_cast<int>(std::min<std::int64_t>(binCount, count));
    const double scale = used / extent;
    // Neighbouring triangles mostly share a bin; on long ranges two sets of bins, taken in turn,
    // halve the chain of updates that each waits for the one before.
    const std::size_t setCount = count >= 64 ? 2 : 1;
    for (std::size_t set = 0; set < setCount; ++set) {
      std::fill_n(sets_[set].begin(), used, Bin{});
    }
    std::size_t set = 0;
    // One or two sets: a mask, not a division, picks the next.
    for (auto it = first; it != first + count; ++it, set = (set + 1) & (setCount - 1)) {
      const int b = binOf(it->center[a], lower, scale, used);
      Bin& bin = sets_[set][static_cast<std::size_t>(b)];
      ++bin.count;
      it->growBox(bin.box);
      it->growCenters(bin.centers);
    }
    std::array<Bin, binCount>& bins = sets_[0];
    if (setCount > 1) {
      for (std::size_t b = 0; b < static_cast<std::size_t>(used); ++b) {
        bins[b].count += sets_[1][b].count;
        bins[b].box.grow(sets_[1][b].box);
        bins[b].centers.grow(sets_[1][b].centers);
      }
    }
    // The boxes right of each boundary, then a sweep from the left; the centre spreads are only
    // gathered for the chosen boundary.
    std::array<Bounds, binCount>& right = right_;
    std::array<std::int64_t, binCount> rightCount{};
    Bounds running;
    std::int64_t runningCount = 0;
    for (int b = used - 1; b > 0; --b) {
      const auto i = static_cast<std::size_t>(b);
      running.grow(bins[i].box);
      runningCount += bins[i].count;
      right[i] = running;
      rightCount[i] = runningCount;
    }
    Bounds left;
    std::int64_t leftCount = 0;
    int boundary = 0;
    for (int b = 1; b < used; ++b) {
      const auto i = static_cast<std::size_t>(b);
      left.grow(bins[i - 1].box);
      leftCount += bins[i - 1].count;
      if (leftCount == 0 || rightCount[i] == 0) {
        continue;
      }
      const double total =
          left.halfArea() * static_cast<double>(leftCount) + right[i].halfArea() * static_cast<double>(rightCount[i]);
      if (total < cost) {
        cost = total;
        boundary = b;
      }
    }
    if (boundary == 0) {
      return false;
    }
    // Each item's bin is found again rather than stored: the same function of the same centre.
    std::partition(first, first + count, [a, lower, scale, used, boundary](const BoxedItem& item) {
      return binOf(item.center[a], lower, scale, used) < boundary;
    });
    split = Split{};
    split.axis = axis;
    for (int b = 0; b < used; ++b) {
      const Bin& bin = bins[static_cast<std::size_t>(b)];
      if (b < boundary) {
        split.leftCount += bin.count;
        split.leftBox.grow(bin.box);
        split.leftCenters.grow(bin.centers);
      } else {
        split.rightBox.grow(bin.box);
        split.rightCenters.grow(bin.centers);
      }
    }
    return true;
  }

  LargeVector<Fork>& branches_;
  LargeVector<BoxedItem>& items_;
  // Scratch of `binnedSplit`, which is done with it before the recursion goes on.
  std::array<std::array<Bin, binCount>, 2> sets_{};
  std::array<Bounds, binCount> right_{};
  LargeVector<std::uint64_t> keys_;
  // The items' keys in curve order, while the top is built: each item's cell code above its
  // position before the sort.
  const std::uint64_t* codes_ = nullptr;
};

// The casting tree from the binary one: each branch takes, in place of an inner child, that child's
// two children, the largest box first, until it has `branchWidth` children or only leaves, so a ray
// meets a third as many branches on its way down. Returns the reference of `fork` (a leaf stays as
// it is).
template <class Branch>
std::int64_t collapsed(const LargeVector<Fork>& forks, std::int64_t fork, LargeVector<Branch>& branches) {
  if (fork < 0) {
    return fork;
  }
  Branch branch;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    branch.lower[axis].fill(floatInfinity);
    branch.upper[axis].fill(floatInfinity);
  }
  branch.child.fill(leafReference(0, 0));
  std::size_t count = 0;
  // Half the surface of each inner child's box (-1 for a leaf), which decides which to open next.
  std::array<double, branchWidth> areas{};
  const auto put = [&](std::size_t at, const Fork& parent, std::size_t child) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      branch.lower[axis][at] = parent.lower[axis][child];
      branch.upper[axis][at] = parent.upper[axis][child];
    }
    branch.child[at] = parent.child[child];
    const std::array<double, 3> extent{static_cast<double>(parent.upper[0][child]) - parent.lower[0][child],
                                       static_cast<double>(parent.upper[1][child]) - parent.lower[1][child],
                                       static_cast<double>(parent.upper[2][child]) - parent.lower[2][child]};
    const double area = extent[0] * extent[1] + extent[1] * extent[2] + extent[2] * extent[0];
    // The empty box of triangles without corners mixes infinities and may give NaN: no area.
    areas[at] = parent.child[child] < 0 ? -1.0 : (area >= 0.0 ? area : 0.0);
  };
  const Fork& root = forks[static_cast<std::size_t>(fork)];
  put(count++, root, 0);
  put(count++, root, 1);
  while (count < branchWidth) {
    const auto widest =
        static_cast<std::size_t>(std::max_element(areas.begin(), areas.begin() + count) - areas.begin());
    if (areas[widest] < 0.0) {
      break;
    }
    const Fork& grown = forks[static_cast<std::size_t>(branch.child[widest])];
    put(widest, grown, 0);
    put(count++, grown, 1);
  }
  const auto index = branches.size();
  branches.push_back(branch);
  for (std::size_t child = 0; child < count; ++child) {
    const std::int64_t reference = collapsed(forks, branch.child[child], branches);
    branches[index].child[child] = reference;
  }
  return static_cast<std::int64_t>(index);
}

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

bool enteredBefore(double enter, double best) { return enter < best + slabMargin * (1.0 + std::abs(best)); }

// Which of a branch's boxes the ray crosses before `best` (bit k for child k), and where it enters
// each. The test leans towards entering: a box is passed over only when no point of the ray before
// the best hit can lie in it even allowing for rounding, so a triangle that the intersection test
// hits is never lost to its box, and which boxes group which triangles cannot change the answer.
// Along an axis where the ray barely moves (a component below 1e-12), the origin need only lie
// within the box's extent widened by the ray's drift along it. NaN fails.
template <class Branch>
unsigned crossings(const Branch& branch, const Ray& ray, double best, std::array<double, branchWidth>& enter) {
  unsigned crossed = 0;
#if defined(__SSE2__)
  // Two children at a time, each lane exactly as the portable code below: the same operations in
  // the same order, and min and max with the same operand order, so NaN goes the same way.
  const __m128d limit = _mm_set1_pd(best + slabMargin * (1.0 + std::abs(best)));
  for (std::size_t pair = 0; pair < branchWidth; pair += 2) {
    __m128d entering = _mm_set1_pd(-infinity);
    __m128d exiting = _mm_set1_pd(infinity);
    __m128d off = _mm_setzero_pd();
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const __m128d lower = _mm_cvtps_pd(
          _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(branch.lower[axis].data() + pair))));
      const __m128d upper = _mm_cvtps_pd(
          _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(branch.upper[axis].data() + pair))));
      const __m128d origin = _mm_set1_pd(ray.origin[axis]);
      if (ray.parallel[axis]) {
        const __m128d drift = _mm_set1_pd(std::abs(ray.direction[axis]) * best);
        off = _mm_or_pd(off, _mm_or_pd(_mm_cmplt_pd(origin, _mm_sub_pd(lower, drift)),
                                       _mm_cmpgt_pd(origin, _mm_add_pd(upper, drift))));
        continue;
      }
      const __m128d reciprocal = _mm_set1_pd(ray.reciprocal[axis]);
      const __m128d t1 = _mm_mul_pd(_mm_sub_pd(lower, origin), reciprocal);
      const __m128d t2 = _mm_mul_pd(_mm_sub_pd(upper, origin), reciprocal);
      entering = _mm_max_pd(_mm_min_pd(t2, t1), entering);
      exiting = _mm_min_pd(_mm_max_pd(t2, t1), exiting);
    }
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), exiting);
    const __m128d exitsAfter =
        _mm_cmpge_pd(_mm_add_pd(exiting, _mm_mul_pd(_mm_set1_pd(slabMargin), _mm_add_pd(_mm_set1_pd(1.0), magnitude))),
                     _mm_max_pd(_mm_setzero_pd(), entering));
    const __m128d entersBefore = _mm_cmplt_pd(entering, limit);
    _mm_storeu_pd(enter.data() + pair, entering);
    crossed |= static_cast<unsigned>(_mm_movemask_pd(_mm_andnot_pd(off, _mm_and_pd(exitsAfter, entersBefore)))) << pair;
  }
#else
  std::array<double, branchWidth> exit;
  exit.fill(infinity);
  enter.fill(-infinity);
  std::array<bool, branchWidth> off{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const double origin = ray.origin[axis];
    if (ray.parallel[axis]) {
      const double drift = std::abs(ray.direction[axis]) * best;
      for (std::size_t child = 0; child < branchWidth; ++child) {
        off[child] = off[child] || origin < static_cast<double>(branch.lower[axis][child]) - drift ||
                     origin > static_cast<double>(branch.upper[axis][child]) + drift;
      }
      continue;
    }
    const double reciprocal = ray.reciprocal[axis];
    for (std::size_t child = 0; child < branchWidth; ++child) {
      const double t1 = (static_cast<double>(branch.lower[axis][child]) - origin) * reciprocal;
      const double t2 = (static_cast<double>(branch.upper[axis][child]) - origin) * reciprocal;
      enter[child] = std::max(enter[child], std::min(t1, t2));
      exit[child] = std::min(exit[child], std::max(t1, t2));
    }
  }
  for (std::size_t child = 0; child < branchWidth; ++child) {
    if (!off[child] && exit[child] + slabMargin * (1.0 + std::abs(exit[child])) >= std::max(enter[child], 0.0) &&
        enteredBefore(enter[child], best)) {
      crossed |= 1U << child;
    }
  }
#endif
  return crossed;
}

#if ZELTO_RAY_CASTER_WIDE
// `crossings` with four children at a time in one register per axis, on processors with AVX2. Each lane
// does exactly what a lane of the two-wide test does, so the answer is the same to the bit.
template <class Branch>
__attribute__((target("avx2"), always_inline)) inline unsigned wideCrossings(const Branch& branch, const Ray& ray,
                                                                             double best,
                                                                             std::array<double, branchWidth>& enter) {
  const __m256d limit = _mm256_set1_pd(best + slabMargin * (1.0 + std::abs(best)));
  unsigned crossed = 0;
  for (std::size_t half = 0; half < branchWidth; half += 4) {
    __m256d entering = _mm256_set1_pd(-infinity);
    __m256d exiting = _mm256_set1_pd(infinity);
    __m256d off = _mm256_setzero_pd();
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const __m256d lower = _mm256_cvtps_pd(_mm_load_ps(branch.lower[axis].data() + half));
      const __m256d upper = _mm256_cvtps_pd(_mm_load_ps(branch.upper[axis].data() + half));
      const __m256d origin = _mm256_set1_pd(ray.origin[axis]);
      if (ray.parallel[axis]) {
        const __m256d drift = _mm256_set1_pd(std::abs(ray.direction[axis]) * best);
        off = _mm256_or_pd(off, _mm256_or_pd(_mm256_cmp_pd(origin, _mm256_sub_pd(lower, drift), _CMP_LT_OQ),
                                             _mm256_cmp_pd(origin, _mm256_add_pd(upper, drift), _CMP_GT_OQ)));
        continue;
      }
      const __m256d reciprocal = _mm256_set1_pd(ray.reciprocal[axis]);
      const __m256d t1 = _mm256_mul_pd(_mm256_sub_pd(lower, origin), reciprocal);
      const __m256d t2 = _mm256_mul_pd(_mm256_sub_pd(upper, origin), reciprocal);
      entering = _mm256_max_pd(_mm256_min_pd(t2, t1), entering);
      exiting = _mm256_min_pd(_mm256_max_pd(t2, t1), exiting);
    }
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), exiting);
    const __m256d exitsAfter = _mm256_cmp_pd(
        _mm256_add_pd(exiting,
                      _mm256_mul_pd(_mm256_set1_pd(slabMargin), _mm256_add_pd(_mm256_set1_pd(1.0), magnitude))),
        _mm256_max_pd(_mm256_setzero_pd(), entering), _CMP_GE_OQ);
    const __m256d entersBefore = _mm256_cmp_pd(entering, limit, _CMP_LT_OQ);
    _mm256_storeu_pd(enter.data() + half, entering);
    crossed |= static_cast<unsigned>(_mm256_movemask_pd(_mm256_andnot_pd(off, _mm256_and_pd(exitsAfter, entersBefore))))
               << half;
  }
  return crossed;
}
#endif

// A corner as the mesh gave it: positions are widened floats, so narrowing loses nothing.
Corner narrowed(const Vector3& position) {
  return {static_cast<float>(position[0]), static_cast<float>(position[1]), static_cast<float>(position[2])};
}

// Lowers `best` to the distance at which the ray meets the facet, if nearer.
template <class Facet>
void meet(const Facet& facet, const Vector3& origin, const Vector3& direction, double& best) {
  meetTriangle(facet.a, facet.b, facet.c, origin, direction, best);
}

// The cast down the tree whose root is `root`, choosing children with `crossingsOf` (one of the
// box tests above, which give the same answers).
template <class Branch, class Facet, class Crossings>
[[gnu::always_inline]] inline std::optional<double> walk(const LargeVector<Branch>& branches,
                                                         const LargeVector<Facet>& facets, std::int64_t root,
                                                         const Vector3& origin, const Vector3& direction,
                                                         double maxDistance, std::int64_t skipping,
                                                         Crossings crossingsOf) {
  const Ray ray(origin, direction);
  double best = maxDistance;
  // The farther children wait with their entry distances, nearest on top, and are passed over if a
  // hit nearer than that turns up meanwhile. At most seven wait per branch on the way down, and a
  // branch spans at least one level of the binary tree it was made from.
  struct Pending {
    std::int64_t node;
    double enter;
  };
  std::array<Pending, (branchWidth - 1) * castingStackSize> stack;
  std::size_t size = 0;
  std::int64_t current = root;
  while (true) {
    if (current < 0) {
      const std::int64_t leaf = -1 - current;
      const std::int64_t first = leaf / 8;
      for (std::int64_t position = first; position < first + leaf % 8; ++position) {
        const Facet& facet = facets[static_cast<std::size_t>(position)];
        if (facet.index() != skipping) {
          meet(facet, origin, direction, best);
        }
      }
    } else {
      const Branch& branch = branches[static_cast<std::size_t>(current)];
      std::array<double, branchWidth> enter;
      unsigned crossed = crossingsOf(branch, ray, best, enter);
      if (crossed != 0 && (crossed & (crossed - 1)) == 0) {
        // Mostly a short ray crosses one child only.
        current = branch.child[static_cast<std::size_t>(__builtin_ctz(crossed))];
        continue;
      }
      if (crossed != 0) {
        // The crossed children by entry distance, farthest first; the nearest is visited now.
        std::array<std::size_t, branchWidth> children;
        std::size_t count = 0;
        for (std::size_t child = 0; crossed != 0; ++child, crossed >>= 1U) {
          if ((crossed & 1U) != 0) {
            std::size_t at = count++;
            for (; at > 0 && enter[children[at - 1]] < enter[child]; --at) {
              children[at] = children[at - 1];
            }
            children[at] = child;
          }
        }
        for (std::size_t k = 0; k + 1 < count; ++k) {
          stack[size++] = {branch.child[children[k]], enter[children[k]]};
        }
        current = branch.child[children[count - 1]];
        continue;
      }
    }
    bool resumed = false;
    while (!resumed && size > 0) {
      const Pending pending = stack[--size];
      resumed = enteredBefore(pending.enter, best);
      current = pending.node;
    }
    if (!resumed) {
      break;
    }
  }
  return best < maxDistance ? std::optional<double>(best) : std::nullopt;
}

// Long thin triangles are cut across their longest side into pieces about this many times as long
// as the median triangle, each boxed on its own, so that a ray passing near one end of a sliver does
// not enter a box that spans all of it.
constexpr double pieceFactor = 3.0;
constexpr int maxPieces = 8;
constexpr std::size_t cutShare = 16;

double longestSide(const Vector3& lower, const Vector3& upper) {
  return std::max({upper[0] - lower[0], upper[1] - lower[1], upper[2] - lower[2]});
}

// The float at or below `value`, and the one at or above.
float floatBelow(double value) {
  const auto rounded = static_cast<float>(value);
  return static_cast<double>(rounded) > value ? std::nextafter(rounded, -floatInfinity) : rounded;
}
float floatAbove(double value) {
  const auto rounded = static_cast<float>(value);
  return static_cast<double>(rounded) < value ? std::nextafter(rounded, floatInfinity) : rounded;
}

// The box of the part of a triangle whose coordinate on `axis` lies between `from` and `to`, in
// floats around it, widened by a millionth of the triangle's longest side (far more than the
// rounding of the intersection test) and kept within the triangle's box.
void sliceBox(const std::array<Vector3, 3>& corners, std::size_t axis, double from, double to,
              const Vector3& triangleLower, const Vector3& triangleUpper, Corner& lower, Corner& upper) {
  Vector3 low{infinity, infinity, infinity};
  Vector3 high{-infinity, -infinity, -infinity};
  const auto add = [&](const Vector3& point) {
    for (std::size_t k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], point[k]);
      high[k] = std::max(high[k], point[k]);
    }
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const Vector3& p = corners[i];
    const Vector3& q = corners[(i + 1) % 3];
    if (p[axis] >= from && p[axis] <= to) {
      add(p);
    }
    for (const double plane : {from, to}) {
      if ((p[axis] < plane && q[axis] > plane) || (p[axis] > plane && q[axis] < plane)) {
        const double fraction = (plane - p[axis]) / (q[axis] - p[axis]);
        Vector3 point;
        for (std::size_t k = 0; k < 3; ++k) {
          point[k] = p[k] + (q[k] - p[k]) * fraction;
        }
        point[axis] = plane;
        add(point);
      }
    }
  }
  const double margin = 1e-6 * longestSide(triangleLower, triangleUpper);
  for (std::size_t k = 0; k < 3; ++k) {
    lower[k] = floatBelow(std::max(low[k] - margin, triangleLower[k]));
    upper[k] = floatAbove(std::min(high[k] + margin, triangleUpper[k]));
  }
}

#if ZELTO_RAY_CASTER_WIDE
// The cast with the AVX2 box test; everything it calls is built into it for AVX2.
template <class Branch, class Facet>
__attribute__((target("avx2"), flatten)) std::optional<double> wideWalk(const LargeVector<Branch>& branches,
                                                                        const LargeVector<Facet>& facets,
                                                                        std::int64_t root, const Vector3& origin,
                                                                        const Vector3& direction, double maxDistance,
                                                                        std::int64_t skipping) {
  return walk(
      branches, facets, root, origin, direction, maxDistance, skipping,
      [](const Branch& branch, const Ray& ray, double best, std::array<double, branchWidth>& enter)
          __attribute__((target("avx2"))) { return wideCrossings(branch, ray, best, enter); });
}
#endif

}  // namespace

RayCaster::RayCaster(const MeshTopology& topology) {
  // Triangles past those the topology indexes are passed over, as it passes them over.
  const std::size_t triangleCount = std::min(topology.triangles().size(), MeshTopology::indexedTriangles);
  if (triangleCount == 0) {
    return;
  }
  // No copy of the corners in mesh order is kept: at a million triangles it would be 40 MB of fresh
  // pages, which cost more than reading the corners through the indices again.
  LargeVector<float> lengths;
  // From a megabyte on, the lengths get a block large enough for huge pages, like the other arrays
  // by triangle: at a million triangles their 4 MB would otherwise take a thousand page faults. Only
  // the pages written are ever touched.
  constexpr std::size_t largeBlockLengths = LargeBlockAllocator<float>::largeBlock / sizeof(float);
  lengths.reserve(triangleCount >= largeBlockLengths / 8 ? std::max(triangleCount, largeBlockLengths) : triangleCount);
  for (std::size_t t = 0; t < triangleCount; ++t) {
    const auto [a, b, c] = cornersOf(topology, t, hasCorners(topology, t));
    Vector3 lower;
    Vector3 upper;
    boxOf(a, b, c, lower, upper);
    lengths.push_back(static_cast<float>(longestSide(lower, upper)));
  }
  const auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(triangleCount / 2);
  std::nth_element(lengths.begin(), middle, lengths.end(), before);
  const double pieceLength = pieceFactor * static_cast<double>(*middle);
  // Only the longest sixteenth at most: cutting costs build time that only rays near slivers repay.
  const auto longest = lengths.begin() + static_cast<std::ptrdiff_t>(triangleCount - 1 - triangleCount / cutShare);
  std::nth_element(middle, longest, lengths.end(), before);
  const double shortestCut = *longest;
  LargeVector<float>().swap(lengths);
  LargeVector<BoxedItem> items;
  items.reserve(triangleCount);
  for (std::size_t t = 0; t < triangleCount; ++t) {
    const std::array<Vector3, 3> corners = cornersOf(topology, t, hasCorners(topology, t));
    Vector3 lower;
    Vector3 upper;
    boxOf(corners[0], corners[1], corners[2], lower, upper);
    const double length = longestSide(lower, upper);
    const double pieces =
        pieceLength > 0.0 && std::isfinite(length) && length > shortestCut ? length / pieceLength : 0.0;
    if (!(pieces >= 2.0)) {
      items.push_back(
          {narrowed(topology.centroids()[t]), narrowed(lower), narrowed(upper), static_cast<std::uint32_t>(t)});
      continue;
    }
    const int count = pieces < maxPieces ? static_cast<int>(pieces) : maxPieces;
    const std::size_t axis = static_cast<std::size_t>(splitAxis(lower, upper));
    for (int piece = 0; piece < count; ++piece) {
      const double from = piece == 0 ? lower[axis] : lower[axis] + length * piece / count;
      const double to = piece + 1 == count ? upper[axis] : lower[axis] + length * (piece + 1) / count;
      BoxedItem item{{}, {}, {}, static_cast<std::uint32_t>(t)};
      sliceBox(corners, axis, from, to, lower, upper, item.lower, item.upper);
      for (std::size_t k = 0; k < 3; ++k) {
        item.center[k] = static_cast<float>((static_cast<double>(item.lower[k]) + item.upper[k]) / 2.0);
      }
      items.push_back(item);
    }
  }
  LargeVector<Fork> forks;
  const std::int64_t root = CastingTreeBuilder(forks, items).build();
  // The facets are laid out before the branches are made, so that the items are gone by then and
  // never held beside the branches.
  facets_.reserve(items.size());
  // The triangles are read out of mesh order: asking for the ones a few items ahead hides the wait.
  constexpr std::size_t lookAhead = 8;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k + lookAhead < items.size()) {
      __builtin_prefetch(&topology.triangles()[items[k + lookAhead].index]);
    }
    const std::uint32_t t = items[k].index;
    const bool valid = hasCorners(topology, t);
    // Mesh positions are widened floats, so narrowing gives the mesh's corners exactly.
    const auto [a, b, c] = cornersOf(topology, t, valid);
    facets_.push_back({narrowed(a), narrowed(b), narrowed(c), t | (valid ? 0U : Facet::invalidBit)});
  }
  LargeVector<BoxedItem>().swap(items);
  // A branch with a branch among its children was filled to eight children and so took seven forks;
  // the others take at least one, and there are at most eight of them per filled branch, plus the
  // root: at most 9n + 1 branches out of 15n + 1 forks.
  branches_.reserve(forks.size() * 3 / 5 + 1);
  root_ = collapsed(forks, root, branches_);
}

Vector3 RayCaster::Facet::center() const {
  return valid() ? divided(sum(sum(widenedCorner(a), widenedCorner(b)), widenedCorner(c)), 3.0) : Vector3{};
}

void RayCaster::buildBalancedTree() const {
  if (balanced_) {
    return;
  }
  balanced_ = true;
  // Every triangle has a facet, and the pieces of a cut one are copies of the same facet.
  std::size_t triangleCount = 0;
  for (const Facet& facet : facets_) {
    triangleCount = std::max(triangleCount, static_cast<std::size_t>(facet.index()) + 1);
  }
  std::vector<Item> items(triangleCount);
  std::vector<Vector3> lowers(triangleCount);
  std::vector<Vector3> uppers(triangleCount);
  for (const Facet& facet : facets_) {
    const auto t = static_cast<std::size_t>(facet.index());
    items[t] = {facet.center(), facet.index()};
    boxOf(widenedCorner(facet.a), widenedCorner(facet.b), widenedCorner(facet.c), lowers[t], uppers[t]);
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
  if (facets_.empty()) {
    return std::nullopt;
  }
#if ZELTO_RAY_CASTER_WIDE
  static const bool wide = __builtin_cpu_supports("avx2") != 0;
  if (wide) {
    return wideWalk(branches_, facets_, root_, origin, direction, maxDistance, skipping);
  }
#endif
  return walk(branches_, facets_, root_, origin, direction, maxDistance, skipping,
              [](const Branch& branch, const Ray& ray, double best, std::array<double, branchWidth>& enter) {
                return crossings(branch, ray, best, enter);
              });
}

}  // namespace zelto
