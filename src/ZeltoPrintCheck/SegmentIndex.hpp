#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelto {

// Segments in the plane under a uniform grid, for the distance from a point to the nearest of them.
// The answer is the same double a walk over every segment would give: the grid only decides which
// segments are measured.
class SegmentIndex {
 public:
  using Point = std::array<double, 2>;
  struct Segment {
    Point start;
    Point end;
  };

  // `cellLimit` bounds the number of grid cells; 1 measures every segment for every query.
  explicit SegmentIndex(std::vector<Segment> segments, std::size_t cellLimit = defaultCellLimit);

  const std::vector<Segment>& segments() const { return segments_; }
  bool isEmpty() const { return segments_.empty(); }
  // The distance to the nearest segment; infinity without segments.
  double nearestDistance(const Point& point) const;

  // The closest point of the segment to `point`: the projection clamped to the segment, its start
  // when it has no length.
  static Point closestPoint(const Segment& segment, const Point& point);
  static double distance(const Segment& segment, const Point& point);

  static constexpr std::size_t defaultCellLimit = 1 << 20;

 private:
  std::int64_t cellOf(double coordinate, double low, std::int64_t count) const;
  // Calls `visit(cell)` for every cell the segment passes through (some cells more than once).
  template <typename Visit>
  void forEachCell(const Segment& segment, Visit visit) const;
  double nearestInCell(const Point& point, std::int64_t column, std::int64_t row, double best) const;

  std::vector<Segment> segments_;
  Point low_{};
  double cellSize_ = 1.0;
  std::int64_t columns_ = 1;
  std::int64_t rows_ = 1;
  // Cell c holds the segments cellSegments_[cellStart_[c] .. cellStart_[c + 1]).
  std::vector<std::size_t> cellStart_;
  std::vector<std::size_t> cellSegments_;
};

}  // namespace zelto
