#pragma once

// Parts and comparisons shared by the drawing tests.

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZeltoExport/Drawings/ProjectedPolyline.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto::testing {

// A box standing on z = 0 with its lower left corner at (x, y).
inline Solid boxAt(double x, double y, double width, double depth, double height) {
  return Solid::box(width, depth, height).translated(x + width / 2, y + depth / 2, 0.0);
}

// A part of constant section seen from the front: `outline` lies in the (x, z) plane, counter-
// clockwise, and the part runs `depth` along y, centred on y = 0.
inline Solid sidePrism(const std::vector<PlanePoint>& outline, double depth) {
  Profile2D::Contour contour;
  for (const PlanePoint& p : outline) {
    contour.push_back({p.x, p.y});
  }
  // Extruded up z, then turned so that the profile's y becomes z and the extrusion runs along -y.
  return Solid::extrude(Profile2D(std::vector<Profile2D::Contour>{contour}), depth)
      .rotated(90.0, 0.0, 0.0)
      .translated(0.0, depth / 2, 0.0);
}

// Polylines in a form that does not depend on the order edges were met in: points where the line
// runs straight on are dropped (also at the start of a closed line), a closed line starts at its
// smallest point (x, then y) and runs counter-clockwise, an open line starts at its smaller end,
// and the lines are sorted. Coordinates are rounded to `grid`.
inline std::vector<ProjectedPolyline> canonical(std::vector<ProjectedPolyline> lines, double grid = 1e-6) {
  const auto less = [](PlanePoint a, PlanePoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
  for (ProjectedPolyline& line : lines) {
    for (PlanePoint& p : line.points) {
      p = {std::round(p.x / grid) * grid + 0.0, std::round(p.y / grid) * grid + 0.0};
    }
    std::vector<PlanePoint>& points = line.points;
    if (line.isClosed) {
      for (std::size_t i = 0; i < points.size() && points.size() > 3;) {
        const PlanePoint a = points[(i + points.size() - 1) % points.size()];
        const PlanePoint b = points[i];
        const PlanePoint c = points[(i + 1) % points.size()];
        if (std::abs(cross(b - a, c - b)) <= 1e-9 * length(b - a) * length(c - b) && dot(b - a, c - b) > 0) {
          points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
          i = 0;
        } else {
          ++i;
        }
      }
      double area = 0;
      for (std::size_t i = 0; i < points.size(); ++i) {
        area += cross(points[i], points[(i + 1) % points.size()]);
      }
      if (area < 0) {
        std::reverse(points.begin(), points.end());
      }
      std::rotate(points.begin(), std::min_element(points.begin(), points.end(), less), points.end());
    } else if (!points.empty() && less(points.back(), points.front())) {
      std::reverse(points.begin(), points.end());
    }
  }
  std::sort(lines.begin(), lines.end(), [&](const ProjectedPolyline& a, const ProjectedPolyline& b) {
    return std::lexicographical_compare(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(), less);
  });
  return lines;
}

}  // namespace zelto::testing
