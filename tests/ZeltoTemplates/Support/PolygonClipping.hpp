#pragma once

// Plane polygons for closed forms of cut outlines: a regular polygon as the kernel draws circles
// and holes, its clipping by half planes and its area.

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace zelto::testing {

struct PlanePoint {
  double x;
  double y;
};

using PlanePolygon = std::vector<PlanePoint>;

// `sides` vertices on the circle of `radius`, the first at `firstAngle` (radians), counter-clockwise.
inline PlanePolygon regularPolygon(int sides, double radius, double firstAngle) {
  PlanePolygon polygon;
  for (int i = 0; i < sides; ++i) {
    const double angle = firstAngle + 2 * std::numbers::pi * i / sides;
    polygon.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  return polygon;
}

// The part of a convex polygon where a·x + b·y ≤ c.
inline PlanePolygon clipped(const PlanePolygon& polygon, double a, double b, double c) {
  PlanePolygon kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const PlanePoint p = polygon[i];
    const PlanePoint q = polygon[(i + 1) % polygon.size()];
    const double fp = a * p.x + b * p.y - c;
    const double fq = a * q.x + b * q.y - c;
    if (fp <= 0) {
      kept.push_back(p);
    }
    if ((fp < 0 && fq > 0) || (fp > 0 && fq < 0)) {
      const double s = fp / (fp - fq);
      kept.push_back({p.x + s * (q.x - p.x), p.y + s * (q.y - p.y)});
    }
  }
  return kept;
}

// Shoelace area, positive for a counter-clockwise polygon.
inline double area(const PlanePolygon& polygon) {
  double twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const PlanePoint p = polygon[i];
    const PlanePoint q = polygon[(i + 1) % polygon.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return twice / 2;
}

}  // namespace zelto::testing
