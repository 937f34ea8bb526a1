#include "ZeltoPrintCheck/SegmentIndex.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zelto {

namespace {

// About this many segments share a cell on average.
constexpr double segmentsPerCell = 2.0;

bool finite(const SegmentIndex::Point& point) { return std::isfinite(point[0]) && std::isfinite(point[1]); }

}  // namespace

SegmentIndex::SegmentIndex(std::vector<Segment> segments, std::size_t cellLimit) : segments_(std::move(segments)) {
  const std::size_t count = segments_.size();
  if (count == 0) {
    return;
  }
  Point low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  Point high{-low[0], -low[1]};
  bool allFinite = true;
  for (const Segment& segment : segments_) {
    allFinite = allFinite && finite(segment.start) && finite(segment.end);
    for (const Point& point : {segment.start, segment.end}) {
      for (int axis = 0; axis < 2; ++axis) {
        low[axis] = std::min(low[axis], point[axis]);
        high[axis] = std::max(high[axis], point[axis]);
      }
    }
  }
  const double width = high[0] - low[0];
  const double depth = high[1] - low[1];
  const double extent = std::max(width, depth);
  const double target =
      std::min(static_cast<double>(cellLimit), std::ceil(static_cast<double>(count) / segmentsPerCell));
  // Without finite coordinates, a spread or room for cells, one cell holds everything.
  if (allFinite && std::isfinite(width) && std::isfinite(depth) && extent > 0.0 && target > 1.0) {
    low_ = low;
    const double flat = width * depth;
    cellSize_ = flat > 0.0 ? std::sqrt(flat / target) : extent / target;
    cellSize_ = std::max(cellSize_, extent * 1e-9);
    while (std::floor(width / cellSize_ + 1.0) * std::floor(depth / cellSize_ + 1.0) > target) {
      cellSize_ *= 1.25;
    }
    columns_ = static_cast<std::int64_t>(width / cellSize_) + 1;
    rows_ = static_cast<std::int64_t>(depth / cellSize_) + 1;
  }

  const auto cellCount = static_cast<std::size_t>(columns_ * rows_);
  cellStart_.assign(cellCount + 1, 0);
  for (const Segment& segment : segments_) {
    forEachCell(segment, [&](std::size_t cell) { ++cellStart_[cell + 1]; });
  }
  for (std::size_t cell = 0; cell < cellCount; ++cell) {
    cellStart_[cell + 1] += cellStart_[cell];
  }
  cellSegments_.resize(cellStart_[cellCount]);
  std::vector<std::size_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t index = 0; index < count; ++index) {
    forEachCell(segments_[index], [&](std::size_t cell) { cellSegments_[fill[cell]++] = index; });
  }
}

std::int64_t SegmentIndex::cellOf(double coordinate, double low, std::int64_t count) const {
  const double cell = std::floor((coordinate - low) / cellSize_);
  // Also catches NaN: a point off the grid is measured from the nearest border cell.
  if (!(cell >= 0.0)) {
    return 0;
  }
  return cell < static_cast<double>(count) ? static_cast<std::int64_t>(cell) : count - 1;
}

template <typename Visit>
void SegmentIndex::forEachCell(const Segment& segment, Visit visit) const {
  if (columns_ * rows_ == 1) {
    visit(std::size_t{0});
    return;
  }
  // Pieces no longer than a cell each cover at most 2 × 2 cells through their bounding boxes.
  const double length = std::hypot(segment.end[0] - segment.start[0], segment.end[1] - segment.start[1]);
  const double pieces = std::clamp(std::ceil(length / cellSize_), 1.0, static_cast<double>(2 * (columns_ + rows_)));
  const auto pieceCount = static_cast<std::int64_t>(pieces);
  for (std::int64_t piece = 0; piece < pieceCount; ++piece) {
    const double from = static_cast<double>(piece) / pieces;
    const double to = static_cast<double>(piece + 1) / pieces;
    const Point a{segment.start[0] + (segment.end[0] - segment.start[0]) * from,
                  segment.start[1] + (segment.end[1] - segment.start[1]) * from};
    const Point b = piece + 1 == pieceCount ? segment.end
                                            : Point{segment.start[0] + (segment.end[0] - segment.start[0]) * to,
                                                    segment.start[1] + (segment.end[1] - segment.start[1]) * to};
    // Widened a little so that rounding in the pieces' ends loses no cell the segment touches.
    const double margin = cellSize_ * 1e-9;
    const std::int64_t column0 = cellOf(std::min(a[0], b[0]) - margin, low_[0], columns_);
    const std::int64_t column1 = cellOf(std::max(a[0], b[0]) + margin, low_[0], columns_);
    const std::int64_t row0 = cellOf(std::min(a[1], b[1]) - margin, low_[1], rows_);
    const std::int64_t row1 = cellOf(std::max(a[1], b[1]) + margin, low_[1], rows_);
    for (std::int64_t row = row0; row <= row1; ++row) {
      for (std::int64_t column = column0; column <= column1; ++column) {
        visit(static_cast<std::size_t>(row * columns_ + column));
      }
    }
  }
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
  return std::hypot(point[0] - closest[0], point[1] - closest[1]);
}

double SegmentIndex::nearestInCell(const Point& point, std::int64_t column, std::int64_t row, double best) const {
  const auto cell = static_cast<std::size_t>(row * columns_ + column);
  for (std::size_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
    best = std::min(best, distance(segments_[cellSegments_[i]], point));
  }
  return best;
}

double SegmentIndex::nearestDistance(const Point& point) const {
  double best = std::numeric_limits<double>::infinity();
  if (segments_.empty()) {
    return best;
  }
  const std::int64_t column = cellOf(point[0], low_[0], columns_);
  const std::int64_t row = cellOf(point[1], low_[1], rows_);
  // Cell borders computed two ways differ in the last bits; the margin keeps the walk from stopping
  // a hair too early.
  const double margin = cellSize_ * 1e-9;
  for (std::int64_t ring = 0;; ++ring) {
    const std::int64_t left = column - ring;
    const std::int64_t right = column + ring;
    const std::int64_t bottom = row - ring;
    const std::int64_t top = row + ring;
    for (std::int64_t r = std::max<std::int64_t>(bottom, 0); r <= std::min(top, rows_ - 1); ++r) {
      if (r == bottom || r == top) {
        for (std::int64_t c = std::max<std::int64_t>(left, 0); c <= std::min(right, columns_ - 1); ++c) {
          best = nearestInCell(point, c, r, best);
        }
        continue;
      }
      if (left >= 0) {
        best = nearestInCell(point, left, r, best);
      }
      if (right < columns_) {
        best = nearestInCell(point, right, r, best);
      }
    }
    // Every cell not yet visited lies beyond one of the block's sides that still has cells outside.
    double bound = std::numeric_limits<double>::infinity();
    if (left > 0) {
      bound = std::min(bound, point[0] - (low_[0] + static_cast<double>(left) * cellSize_));
    }
    if (right < columns_ - 1) {
      bound = std::min(bound, low_[0] + static_cast<double>(right + 1) * cellSize_ - point[0]);
    }
    if (bottom > 0) {
      bound = std::min(bound, point[1] - (low_[1] + static_cast<double>(bottom) * cellSize_));
    }
    if (top < rows_ - 1) {
      bound = std::min(bound, low_[1] + static_cast<double>(top + 1) * cellSize_ - point[1]);
    }
    // NaN bounds (a NaN point) end the walk at once with whatever was found.
    if (!(best > bound - margin)) {
      return best;
    }
  }
}

}  // namespace zelto
