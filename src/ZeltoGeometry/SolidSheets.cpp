#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "ZeltoGeometry/BendArc.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/StructuralSection.hpp"

namespace zelto {

Solid Solid::structuralBar(const StructuralSection& section, Millimeters length) {
  // The plain extrusion runs the outline and length checks, a bad length under "height".
  return extrude(section.profile(), length);
}

Solid Solid::bentSheet(Millimeters thickness, Millimeters width, Millimeters firstLength, Millimeters secondLength,
                       Degrees bendAngle, Millimeters innerRadius, const Tessellation& tessellation) {
  requirePositive(thickness, "thickness");
  requirePositive(width, "width");
  requirePositive(firstLength, "firstLength");
  requirePositive(secondLength, "secondLength");
  requireNonNegative(innerRadius, "innerRadius");
  if (!(bendAngle.value > 0.0 && bendAngle.value <= 180.0)) {
    throw GeometryError::invalidParameter("bendAngle", "doit être compris entre 0 (exclu) et 180°.");
  }

  const double t = thickness.value;
  const Millimeters outerRadius = innerRadius + thickness;
  const double theta = bendAngle.radians();
  const auto fullCircle = static_cast<double>(tessellation.segmentsForRadius(outerRadius));
  // At most half of the 1024 segments of a full circle, so the count is small and exact.
  const auto steps =
      std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(theta * fullCircle / (2.0 * std::numbers::pi))));
  const Point2D centre{0.0, innerRadius};

  const std::vector<Point2D> outer = bendArc(steps, outerRadius, theta, centre);
  // A zero inner radius leaves a sharp inner corner.
  const std::vector<Point2D> inner =
      innerRadius.value != 0.0 ? bendArc(steps, innerRadius, theta, centre) : std::vector<Point2D>{Point2D{0.0, 0.0}};
  const double ux = std::cos(theta);
  const double uy = std::sin(theta);
  const double l2 = secondLength.value;

  Profile2D::Contour points;
  points.reserve(outer.size() + inner.size() + 4);
  points.push_back(Point2D{-firstLength.value, -t});
  points.insert(points.end(), outer.begin(), outer.end());
  points.push_back(Point2D{outer.back().x.value + l2 * ux, outer.back().y.value + l2 * uy});
  points.push_back(Point2D{inner.back().x.value + l2 * ux, inner.back().y.value + l2 * uy});
  points.insert(points.end(), inner.rbegin(), inner.rend());
  points.push_back(Point2D{-firstLength.value, 0.0});

  const Profile2D outline(Profile2D(std::move(points)).removingDuplicatePoints(1e-9));
  outline.validateShape();
  return extrude(outline, width);
}

}  // namespace zelto
