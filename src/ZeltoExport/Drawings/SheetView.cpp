#include "ZeltoExport/Drawings/SheetView.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace zelto {
namespace {

double segmentDistance(PlanePoint p, PlanePoint a, PlanePoint b) {
  const PlanePoint ab = b - a;
  const double squared = dot(ab, ab);
  if (squared == 0) {
    return length(p - a);
  }
  const double t = std::clamp(dot(p - a, ab) / squared, 0.0, 1.0);
  return length(p - (a + t * ab));
}

bool passesNear(const ProjectedPolyline& anchor, PlanePoint point, double tolerance) {
  const std::vector<PlanePoint>& points = anchor.points;
  if (points.empty()) {
    return false;
  }
  if (points.size() == 1) {
    return length(point - points.front()) <= tolerance;
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    if (segmentDistance(point, points[i], points[i + 1]) <= tolerance) {
      return true;
    }
  }
  return anchor.isClosed && segmentDistance(point, points.back(), points.front()) <= tolerance;
}

bool isCircleAround(const ProjectedPolyline& anchor, PlanePoint center, double tolerance) {
  if (!anchor.isClosed || anchor.points.size() <= 5) {
    return false;
  }
  double nearest = std::numeric_limits<double>::infinity();
  double farthest = 0;
  PlanePoint sum;
  for (const PlanePoint& p : anchor.points) {
    const double d = length(p - center);
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
    sum = sum + p;
  }
  if (!(nearest > 0)) {
    return false;
  }
  // Coarse circles of large radius wander more than the caller's tolerance.
  const double allowed = std::max(tolerance, 0.03 * farthest);
  const PlanePoint mean = (1.0 / static_cast<double>(anchor.points.size())) * sum;
  return farthest - nearest <= allowed && length(mean - center) <= allowed;
}

}  // namespace

bool SheetView::isNearAnchor(PlanePoint point, double tolerance) const {
  return std::ranges::any_of(anchors, [&](const auto& anchor) { return passesNear(anchor, point, tolerance); });
}

bool SheetView::hasCircleAnchor(PlanePoint center, double tolerance) const {
  return std::ranges::any_of(anchors, [&](const auto& anchor) { return isCircleAround(anchor, center, tolerance); });
}

}  // namespace zelto
