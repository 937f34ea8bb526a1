#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "ZeltoExport/Drawings/PlanePoint.hpp"

namespace zelto {

// A bounding-volume tree over the front-facing triangles of a view, to find quickly which of them
// may hide part of an edge.
class OccluderTree {
 public:
  // One occluding triangle in view space, its corners counter-clockwise.
  struct Triangle {
    PlanePoint a;
    PlanePoint b;
    PlanePoint c;
    std::array<double, 3> depths;  // of a, b, c; larger is farther
    std::int64_t face;             // the mesh triangle it comes from
  };

  // Depth-first: the root is node 0, an inner node's left child follows it.
  struct Node {
    PlanePoint lower;
    PlanePoint upper;
    double nearest;      // smallest vertex depth below the node
    std::int64_t start;  // a leaf's run of `order`
    std::int64_t count;  // 0 for an inner node
    std::int64_t right;  // an inner node's right child; -1 for a leaf
  };

  // Leaves hold at most 4 triangles; larger runs split at their middle along the longer side of
  // their box, by a stable sort on the sum of the corners' coordinates. `triangles` may be empty.
  explicit OccluderTree(std::vector<Triangle> triangles);

  // Calls `action` with every triangle that may hide part of the segment l→m: nearer somewhere
  // than `depthLimit`, within `margin` of the segment's box and not wholly on one side of its line
  // (touching it counts as one side: no point of the segment then lies inside), until it returns
  // false. Of two subtrees the one holding the nearer triangle comes first, so
  // that a caller looking for what covers the segment meets the likeliest occluders early.
  void visit(PlanePoint l, PlanePoint m, double margin, double depthLimit,
             const std::function<bool(const Triangle&)>& action) const;

  const std::vector<Triangle>& triangles() const { return triangles_; }
  const std::vector<std::int64_t>& order() const { return order_; }
  const std::vector<Node>& nodes() const { return nodes_; }

 private:
  void build(std::int64_t start, std::int64_t count);
  bool mayHide(const Node& node, PlanePoint l, PlanePoint m, double margin, double depthLimit) const;

  std::vector<Triangle> triangles_;
  std::vector<std::int64_t> order_;
  std::vector<Node> nodes_;
};

}  // namespace zelto
