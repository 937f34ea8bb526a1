#include "ZeltoExport/Drawings/ProjectedPolyline.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ZeltoExport/Drawings/GridCell.hpp"
#include "ZeltoExport/Drawings/PlaneCellMap.hpp"

namespace zelto {

namespace {

struct Neighbour {
  std::int64_t point;
  std::int64_t segment;
};

// Segment ends merged into points: the first point made within `radius` of an end stands for it.
class PointWelder {
 public:
  explicit PointWelder(double radius) : radius_(radius) {}

  std::int64_t weld(PlanePoint p) {
    const std::int64_t cx = gridCell(p.x, radius_);
    const std::int64_t cy = gridCell(p.y, radius_);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        for (const std::int64_t index : cells_.at({cx + dx, cy + dy})) {
          if (length(points_[static_cast<std::size_t>(index)] - p) <= radius_) {
            return index;
          }
        }
      }
    }
    const auto index = static_cast<std::int64_t>(points_.size());
    points_.push_back(p);
    cells_.add({cx, cy}, index);
    return index;
  }

  const std::vector<PlanePoint>& points() const { return points_; }

 private:
  double radius_;
  std::vector<PlanePoint> points_;
  PlaneCellMap cells_;
};

class Tracer {
 public:
  Tracer(const std::vector<std::vector<Neighbour>>& neighbours, std::size_t segmentCount)
      : neighbours_(neighbours), taken_(segmentCount, false) {}

  // Every path that starts at `start` on a segment not yet taken.
  void traceFrom(std::int64_t start, std::vector<std::vector<std::int64_t>>& paths) {
    while (const Neighbour* first = firstUntaken(start)) {
      std::vector<std::int64_t> path = {start};
      std::int64_t at = take(*first);
      path.push_back(at);
      while (neighboursOf(at).size() == 2) {
        const Neighbour* next = nullptr;
        for (const Neighbour& entry : neighboursOf(at)) {
          if (!taken_[static_cast<std::size_t>(entry.segment)]) {
            next = &entry;
            break;
          }
        }
        if (next == nullptr) {
          break;
        }
        at = take(*next);
        path.push_back(at);
      }
      paths.push_back(std::move(path));
    }
  }

 private:
  const std::vector<Neighbour>& neighboursOf(std::int64_t point) const {
    return neighbours_[static_cast<std::size_t>(point)];
  }

  const Neighbour* firstUntaken(std::int64_t point) const {
    for (const Neighbour& entry : neighboursOf(point)) {
      if (!taken_[static_cast<std::size_t>(entry.segment)]) {
        return &entry;
      }
    }
    return nullptr;
  }

  std::int64_t take(const Neighbour& entry) {
    taken_[static_cast<std::size_t>(entry.segment)] = true;
    return entry.point;
  }

  const std::vector<std::vector<Neighbour>>& neighbours_;
  std::vector<bool> taken_;
};

// Drops interior points where the line runs straight on; a point where it turns back stays.
std::vector<PlanePoint> withoutStraightPoints(const std::vector<PlanePoint>& points) {
  if (points.size() < 3) {
    return points;
  }
  std::vector<PlanePoint> kept = {points.front()};
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const PlanePoint ab = points[i] - kept.back();
    const PlanePoint bc = points[i + 1] - points[i];
    const bool straightOn = std::abs(cross(ab, bc)) <= 1e-9 * length(ab) * length(bc) && dot(ab, bc) > 0;
    if (!straightOn) {
      kept.push_back(points[i]);
    }
  }
  kept.push_back(points.back());
  return kept;
}

}  // namespace

std::vector<ProjectedPolyline> ProjectedPolyline::joined(const std::vector<Segment>& segments, double tolerance) {
  const double t = tolerance >= 0 ? tolerance : 0.0;  // NaN and negative tolerances weld nothing extra
  PointWelder welder(std::max(t / 4, 1e-12));
  std::vector<std::vector<Neighbour>> neighbours;
  std::int64_t segmentCount = 0;
  for (const Segment& segment : segments) {
    const std::int64_t a = welder.weld(segment.first);
    const std::int64_t b = welder.weld(segment.second);
    if (a == b) {
      continue;
    }
    neighbours.resize(welder.points().size());
    neighbours[static_cast<std::size_t>(a)].push_back({b, segmentCount});
    neighbours[static_cast<std::size_t>(b)].push_back({a, segmentCount});
    ++segmentCount;
  }
  neighbours.resize(welder.points().size());

  Tracer tracer(neighbours, static_cast<std::size_t>(segmentCount));
  std::vector<std::vector<std::int64_t>> paths;
  for (std::size_t point = 0; point < neighbours.size(); ++point) {
    if (neighbours[point].size() != 2) {
      tracer.traceFrom(static_cast<std::int64_t>(point), paths);
    }
  }
  for (std::size_t point = 0; point < neighbours.size(); ++point) {
    tracer.traceFrom(static_cast<std::int64_t>(point), paths);
  }

  std::vector<ProjectedPolyline> polylines;
  polylines.reserve(paths.size());
  for (std::vector<std::int64_t>& path : paths) {
    ProjectedPolyline polyline;
    if (path.size() >= 3 && path.back() == path.front()) {
      path.pop_back();
      polyline.isClosed = true;
    }
    std::vector<PlanePoint> points;
    points.reserve(path.size());
    for (const std::int64_t index : path) {
      points.push_back(welder.points()[static_cast<std::size_t>(index)]);
    }
    polyline.points = withoutStraightPoints(points);
    polylines.push_back(std::move(polyline));
  }
  return polylines;
}

}  // namespace zelto
