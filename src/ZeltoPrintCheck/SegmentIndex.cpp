#include "ZeltoPrintCheck/SegmentIndex.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace zelto {

namespace {

// Deeper than this the boxes no longer split usefully (equal or non-finite midpoints): a leaf.
constexpr std::size_t depthLimit = 64;

double middle(const SegmentIndex::Segment& segment, std::size_t axis) {
  return (segment.start[axis] + segment.end[axis]) / 2.0;
}

}  // namespace

SegmentIndex::SegmentIndex(std::vector<Segment> segments, std::size_t leafSize) : segments_(std::move(segments)) {
  if (segments_.empty()) {
    return;
  }
  order_.resize(segments_.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  nodes_.reserve(2 * segments_.size() / std::max<std::size_t>(leafSize, 1) + 2);
  nodes_.emplace_back();
  build(0, 0, segments_.size(), std::max<std::size_t>(leafSize, 1), 0);
}

void SegmentIndex::build(std::size_t index, std::size_t begin, std::size_t end, std::size_t leafSize,
                         std::size_t depth) {
  Node node;
  node.low = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  node.high = {-node.low[0], -node.low[1]};
  for (std::size_t i = begin; i < end; ++i) {
    const Segment& segment = segments_[order_[i]];
    for (std::size_t axis = 0; axis < 2; ++axis) {
      node.low[axis] = std::min({node.low[axis], segment.start[axis], segment.end[axis]});
      node.high[axis] = std::max({node.high[axis], segment.start[axis], segment.end[axis]});
    }
  }
  const double width = node.high[0] - node.low[0];
  const double depthY = node.high[1] - node.low[1];
  const bool finite = std::isfinite(width) && std::isfinite(depthY);
  if (end - begin <= leafSize || depth >= depthLimit || !finite) {
    // Boxes with NaN or infinite corners never prune: their distance is not above anything.
    node.leaf = true;
    node.first = begin;
    node.count = end - begin;
    nodes_[index] = node;
    return;
  }
  const std::size_t axis = width >= depthY ? 0 : 1;
  const std::size_t half = begin + (end - begin) / 2;
  std::nth_element(
      order_.begin() + static_cast<std::ptrdiff_t>(begin), order_.begin() + static_cast<std::ptrdiff_t>(half),
      order_.begin() + static_cast<std::ptrdiff_t>(end),
      [&](std::size_t a, std::size_t b) { return middle(segments_[a], axis) < middle(segments_[b], axis); });
  const std::size_t children = nodes_.size();
  node.first = children;
  nodes_[index] = node;
  nodes_.emplace_back();
  nodes_.emplace_back();
  build(children, begin, half, leafSize, depth + 1);
  build(children + 1, half, end, leafSize, depth + 1);
}

SegmentIndex::Point SegmentIndex::closestPoint(const Segment& segment, const Point& point) {
  const double dx = segment.end[0] - segment.start[0];
  const double dy = segment.end[1] - segment.start[1];
  const double squared = dx * dx + dy * dy;
  if (!(squared > 0.0)) {
    return segment.start;
  }
  const double along =
      std::clamp(((point[0] - segment.start[0]) * dx + (point[1] - segment.start[1]) * dy) / squared, 0.0, 1.0);
  return {segment.start[0] + along * dx, segment.start[1] + along * dy};
}

double SegmentIndex::distance(const Segment& segment, const Point& point) {
  const Point closest = closestPoint(segment, point);
  const double dx = point[0] - closest[0];
  const double dy = point[1] - closest[1];
  // Coordinates come from floats: the squares stay far from overflow.
  return std::sqrt(dx * dx + dy * dy);
}

double SegmentIndex::boxDistance(const Node& node, const Point& point) {
  const double dx = std::max({node.low[0] - point[0], 0.0, point[0] - node.high[0]});
  const double dy = std::max({node.low[1] - point[1], 0.0, point[1] - node.high[1]});
  return std::sqrt(dx * dx + dy * dy);
}

void SegmentIndex::search(std::size_t index, const Point& point, double enough, double& best) const {
  const Node& node = nodes_[index];
  if (node.leaf) {
    for (std::size_t i = node.first; i < node.first + node.count; ++i) {
      best = std::min(best, distance(segments_[order_[i]], point));
    }
    return;
  }
  std::size_t near = node.first;
  std::size_t far = node.first + 1;
  double nearDistance = boxDistance(nodes_[near], point);
  double farDistance = boxDistance(nodes_[far], point);
  if (farDistance < nearDistance) {
    std::swap(near, far);
    std::swap(nearDistance, farDistance);
  }
  // A box's distance and a segment's inside it are rounded differently: prune only beyond a margin.
  const auto worth = [&best](double boxDistance) { return !(boxDistance * (1.0 - 1e-12) - 1e-12 >= best); };
  if (worth(nearDistance)) {
    search(near, point, enough, best);
  }
  if (best > enough && worth(farDistance)) {
    search(far, point, enough, best);
  }
}

double SegmentIndex::nearestDistance(const Point& point, double enough) const {
  double best = std::numeric_limits<double>::infinity();
  if (!nodes_.empty()) {
    search(0, point, enough, best);
  }
  return best;
}

}  // namespace zelto
