#include "ZeltoExport/Drawings/OccluderTree.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zelto {

OccluderTree::OccluderTree(std::vector<Triangle> triangles)
    : triangles_(std::move(triangles)), order_(triangles_.size()) {
  std::iota(order_.begin(), order_.end(), std::int64_t{0});
  if (!triangles_.empty()) {
    nodes_.reserve(triangles_.size() / 2 + 1);
    build(0, static_cast<std::int64_t>(triangles_.size()));
  }
}

void OccluderTree::build(std::int64_t start, std::int64_t count) {
  const auto first = order_.begin() + start;
  const auto last = first + count;
  Node node{triangles_[static_cast<std::size_t>(*first)].a,
            triangles_[static_cast<std::size_t>(*first)].a,
            triangles_[static_cast<std::size_t>(*first)].depths[0],
            start,
            count,
            -1};
  for (auto it = first; it != last; ++it) {
    const Triangle& t = triangles_[static_cast<std::size_t>(*it)];
    for (const PlanePoint& p : {t.a, t.b, t.c}) {
      node.lower = {std::min(node.lower.x, p.x), std::min(node.lower.y, p.y)};
      node.upper = {std::max(node.upper.x, p.x), std::max(node.upper.y, p.y)};
    }
    node.nearest = std::min({node.nearest, t.depths[0], t.depths[1], t.depths[2]});
  }
  const auto index = static_cast<std::size_t>(nodes_.size());
  nodes_.push_back(node);
  if (count < 5) {
    return;
  }
  const bool alongX = node.upper.x - node.lower.x > node.upper.y - node.lower.y;
  const auto key = [&](std::int64_t i) {
    const Triangle& t = triangles_[static_cast<std::size_t>(i)];
    return alongX ? t.a.x + t.b.x + t.c.x : t.a.y + t.b.y + t.c.y;
  };
  std::stable_sort(first, last, [&](std::int64_t l, std::int64_t r) { return key(l) < key(r); });
  const std::int64_t half = count / 2;
  build(start, half);
  nodes_[index].right = static_cast<std::int64_t>(nodes_.size());
  nodes_[index].count = 0;
  build(start + half, count - half);
}

bool OccluderTree::mayHide(const Node& node, PlanePoint l, PlanePoint m, double margin, double depthLimit) const {
  if (!(node.nearest < depthLimit)) {
    return false;
  }
  if (node.upper.x < std::min(l.x, m.x) - margin || node.lower.x > std::max(l.x, m.x) + margin ||
      node.upper.y < std::min(l.y, m.y) - margin || node.lower.y > std::max(l.y, m.y) + margin) {
    return false;
  }
  const PlanePoint d = m - l;
  const PlanePoint n = {-d.y, d.x};
  // Touching the line counts as one side: no point of the segment then lies inside a triangle of
  // the node. The stacked walls of a part seen edge-on all end on the line of their top edges.
  bool allAbove = true;
  bool allBelow = true;
  for (const PlanePoint& corner :
       {node.lower, PlanePoint{node.upper.x, node.lower.y}, node.upper, PlanePoint{node.lower.x, node.upper.y}}) {
    const double side = dot(n, corner - l);
    allAbove = allAbove && side >= 0;
    allBelow = allBelow && side <= 0;
  }
  return !allAbove && !allBelow;
}

void OccluderTree::visit(PlanePoint l, PlanePoint m, double margin, double depthLimit,
                         const std::function<bool(const Triangle&)>& action) const {
  if (nodes_.empty()) {
    return;
  }
  std::vector<std::int64_t> stack = {0};
  while (!stack.empty()) {
    const Node& node = nodes_[static_cast<std::size_t>(stack.back())];
    const std::int64_t index = stack.back();
    stack.pop_back();
    if (!mayHide(node, l, m, margin, depthLimit)) {
      continue;
    }
    if (node.right < 0) {
      for (std::int64_t i = node.start; i < node.start + node.count; ++i) {
        if (!action(triangles_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])])) {
          return;
        }
      }
    } else {
      // The child popped first is the one pushed last: the nearer one.
      const std::int64_t left = index + 1;
      const bool leftNearer =
          nodes_[static_cast<std::size_t>(left)].nearest <= nodes_[static_cast<std::size_t>(node.right)].nearest;
      stack.push_back(leftNearer ? node.right : left);
      stack.push_back(leftNearer ? left : node.right);
    }
  }
}

}  // namespace zelto
