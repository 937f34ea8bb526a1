#include "ZeltoGeometry/BendArc.hpp"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "ZeltoGeometry/ParameterChecks.hpp"

namespace zelto {

std::vector<Point2D> bendArc(std::int64_t count, Millimeters radius, double angle, Point2D center) {
  requireAtLeast(count, 1, "count");
  std::vector<Point2D> points;
  points.reserve(static_cast<std::size_t>(count) + 1);
  for (std::int64_t i = 0; i <= count; ++i) {
    const double phi = angle * static_cast<double>(i) / static_cast<double>(count) - std::numbers::pi / 2.0;
    points.push_back(
        Point2D{center.x.value + radius.value * std::cos(phi), center.y.value + radius.value * std::sin(phi)});
  }
  return points;
}

}  // namespace zelto
