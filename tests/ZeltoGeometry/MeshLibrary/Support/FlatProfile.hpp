#pragma once

// Flat polygons as the adapter takes them, built contour by contour for the tests.

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace zelto::meshlib::testing {

struct FlatProfile {
  std::vector<double> points;
  std::vector<std::int32_t> counts;

  FlatProfile& add(const std::vector<std::array<double, 2>>& contour) {
    for (const auto& p : contour) {
      points.push_back(p[0]);
      points.push_back(p[1]);
    }
    counts.push_back(static_cast<std::int32_t>(contour.size()));
    return *this;
  }
  std::int32_t contourCount() const { return static_cast<std::int32_t>(counts.size()); }
};

// Axis-aligned rectangle, counter-clockwise unless `clockwise`.
inline std::vector<std::array<double, 2>> rectangle(double x0, double y0, double x1, double y1,
                                                    bool clockwise = false) {
  if (clockwise) return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Regular polygon of `count` points, counter-clockwise unless `clockwise`.
inline std::vector<std::array<double, 2>> circle(double cx, double cy, double radius, int count,
                                                 bool clockwise = false) {
  std::vector<std::array<double, 2>> points;
  for (int i = 0; i < count; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / count * (clockwise ? -1.0 : 1.0);
    points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
  }
  return points;
}

}  // namespace zelto::meshlib::testing
