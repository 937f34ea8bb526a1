#include "ZeltoExport/Drawings/SegmentIndex.hpp"

#include <algorithm>
#include <cmath>

#include "ZeltoExport/Drawings/GridCell.hpp"

namespace zelto {

SegmentIndex::CellRange SegmentIndex::rangeOf(PlanePoint p, PlanePoint q) const {
  const double t = tolerance_;
  return {gridCell(std::min(p.x, q.x) - t, cellSize_), gridCell(std::max(p.x, q.x) + t, cellSize_),
          gridCell(std::min(p.y, q.y) - t, cellSize_), gridCell(std::max(p.y, q.y) + t, cellSize_)};
}

// The parameter intervals of a→b that accepted segments lying along it cover.
std::vector<std::pair<double, double>> SegmentIndex::coveredIntervals(PlanePoint a, PlanePoint b) const {
  const PlanePoint w = b - a;
  const double uu = dot(w, w);
  const double t = tolerance_;
  const CellRange range = rangeOf(a, b);
  std::vector<std::pair<double, double>> covered;
  ++visit_;
  for (std::int64_t x = range.lowX; x <= range.highX; ++x) {
    for (std::int64_t y = range.lowY; y <= range.highY; ++y) {
      for (const std::int64_t index : cells_.at({x, y})) {
        // A segment registered in several cells of the range is looked at once.
        std::uint64_t& stamp = lastVisit_[static_cast<std::size_t>(index)];
        if (stamp == visit_) {
          continue;
        }
        stamp = visit_;
        const auto& [g, h] = accepted_[static_cast<std::size_t>(index)];
        const PlanePoint gh = h - g;
        const double ghLength = length(gh);
        if (!(ghLength > 0) || std::abs(cross(gh, a - g)) > t * ghLength || std::abs(cross(gh, b - g)) > t * ghLength) {
          continue;
        }
        const double sg = dot(w, g - a) / uu;
        const double sh = dot(w, h - a) / uu;
        const double start = std::max(std::min(sg, sh), 0.0);
        const double end = std::min(std::max(sg, sh), 1.0);
        if (start < end) {
          covered.emplace_back(start, end);
        }
      }
    }
  }
  return covered;
}

void SegmentIndex::accept(const ProjectedPolyline::Segment& segment) {
  const auto index = static_cast<std::int64_t>(accepted_.size());
  accepted_.push_back(segment);
  lastVisit_.push_back(0);
  const CellRange range = rangeOf(segment.first, segment.second);
  for (std::int64_t x = range.lowX; x <= range.highX; ++x) {
    for (std::int64_t y = range.lowY; y <= range.highY; ++y) {
      cells_.add({x, y}, index);
    }
  }
}

std::vector<ProjectedPolyline::Segment> SegmentIndex::insert(PlanePoint a, PlanePoint b) {
  const PlanePoint w = b - a;
  const double u = length(w);
  if (!(u > tolerance_)) {
    return {};
  }
  std::vector<std::pair<double, double>> covered = coveredIntervals(a, b);
  std::sort(covered.begin(), covered.end(),
            [](const auto& left, const auto& right) { return left.first < right.first; });
  const auto at = [&](double s) { return s == 1.0 ? b : a + s * w; };
  const double shortest = tolerance_ / u;
  std::vector<std::pair<double, double>> pieces;
  double cursor = 0;
  for (const auto& [start, end] : covered) {
    if (start - cursor > shortest) {
      pieces.emplace_back(cursor, start);
    }
    cursor = std::max(cursor, end);
  }
  if (1 - cursor > shortest) {
    pieces.emplace_back(cursor, 1.0);
  }
  std::vector<ProjectedPolyline::Segment> accepted;
  accepted.reserve(pieces.size());
  for (const auto& [start, end] : pieces) {
    accepted.emplace_back(at(start), at(end));
    accept(accepted.back());
  }
  return accepted;
}

}  // namespace zelto
