#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace zelto {

// Segments in the plane under a tree of bounding boxes, for the distance from a point to the nearest
// of them. The answer is the same double a walk over every segment would give: the tree only decides
// which segments are measured.
class SegmentIndex {
 public:
  using Point = std::array<double, 2>;
  struct Segment {
    Point start;
    Point end;
  };

  // Leaves hold up to `leafSize` segments; a size of at least the count measures every segment for
  // every query.
  explicit SegmentIndex(std::vector<Segment> segments, std::size_t leafSize = defaultLeafSize);

  const std::vector<Segment>& segments() const { return segments_; }
  bool isEmpty() const { return segments_.empty(); }
  // The distance to the nearest segment; infinity without segments. The search may stop once it has
  // found a segment at most `enough` away, and then returns that segment's distance.
  double nearestDistance(const Point& point, double enough = -std::numeric_limits<double>::infinity()) const;

  // The closest point of the segment to `point`: the projection clamped to the segment, its start
  // when it has no length.
  static Point closestPoint(const Segment& segment, const Point& point);
  static double distance(const Segment& segment, const Point& point);

  static constexpr std::size_t defaultLeafSize = 4;

 private:
  struct Node {
    Point low;
    Point high;
    // A leaf holds segments order_[first .. first + count); an inner node has its children at first
    // and first + 1 in nodes_.
    bool leaf = false;
    std::size_t first = 0;
    std::size_t count = 0;
  };

  void build(std::size_t index, std::size_t begin, std::size_t end, std::size_t leafSize, std::size_t depth);
  void search(std::size_t node, const Point& point, double enough, double& best) const;
  static double boxDistance(const Node& node, const Point& point);

  std::vector<Segment> segments_;
  std::vector<std::size_t> order_;
  std::vector<Node> nodes_;
};

}  // namespace zelto
