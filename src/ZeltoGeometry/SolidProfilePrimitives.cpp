// The primitives made by extruding or revolving a profile: prisms, tubes, rings, tori, capsules.

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {

namespace {

constexpr double squareRootOfThree = 1.7320508075688772;

void requireSmaller(Millimeters value, const char* name, Millimeters bound, const char* boundName) {
  if (!(value < bound)) {
    throw GeometryError::invalidParameter(name, std::string("doit être inférieur à « ") + boundName + " » (" +
                                                    value.description() + " ≥ " + bound.description() + ").");
  }
}

// Outline point counts come from callers and are checked before the outline is made: the prism's
// mesh (twice the points as vertices, four times as triangles) must stay countable by the
// adapter's signed 32-bit counts.
void requireBuildableCount(std::int64_t pointCount, const char* name) {
  if (pointCount > std::numeric_limits<std::int32_t>::max() / 4) {
    throw GeometryError::invalidParameter(name, "trop de points pour être construit.");
  }
}

Solid prism(const Profile2D& profile, Millimeters height) { return Solid::extrude(profile, height); }

Solid fullTurn(const Profile2D& profile, const Tessellation& tessellation) {
  return Solid::revolve(profile, Degrees(360.0), tessellation);
}

}  // namespace

Solid Solid::tube(Millimeters outerRadius, Millimeters innerRadius, Millimeters height,
                  const Tessellation& tessellation) {
  requirePositive(innerRadius, "innerRadius");
  requirePositive(height, "height");
  requireSmaller(innerRadius, "innerRadius", outerRadius, "outerRadius");
  const Profile2D section(
      Profile2D::Contour{{innerRadius, 0.0}, {outerRadius, 0.0}, {outerRadius, height}, {innerRadius, height}});
  return fullTurn(section, tessellation);
}

Solid Solid::flatRing(Millimeters outerRadius, Millimeters innerRadius, Millimeters thickness,
                      const Tessellation& tessellation) {
  try {
    return tube(outerRadius, innerRadius, thickness, tessellation);
  } catch (const GeometryError& error) {
    if (error.kind() == GeometryError::Case::invalidParameter && error.name() == "height") {
      throw GeometryError::invalidParameter("thickness", error.reason());
    }
    throw;
  }
}

Solid Solid::torus(Millimeters majorRadius, Millimeters minorRadius, const Tessellation& tessellation) {
  requirePositive(minorRadius, "minorRadius");
  requireSmaller(minorRadius, "minorRadius", majorRadius, "majorRadius");
  const std::int64_t m = tessellation.segmentsForRadius(minorRadius);
  Profile2D::Contour circle;
  circle.reserve(static_cast<std::size_t>(m));
  for (std::int64_t i = 0; i < m; ++i) {
    const double theta = static_cast<double>(i) * 2.0 * std::numbers::pi / static_cast<double>(m);
    circle.push_back({majorRadius + minorRadius * std::cos(theta), minorRadius + minorRadius * std::sin(theta)});
  }
  return fullTurn(Profile2D(circle), tessellation);
}

Solid Solid::capsule(Millimeters radius, Millimeters length, const Tessellation& tessellation) {
  requirePositive(radius, "radius");
  const Millimeters diameter = 2.0 * radius;
  if (!std::isfinite(length.value) || length < diameter) {
    throw GeometryError::invalidParameter("length",
                                          "doit être au moins égale au diamètre (" + diameter.description() + ").");
  }
  const double r = radius.value;
  const double l = length.value;
  const std::int64_t q = tessellation.segmentsForRadius(radius) / 4;
  const auto angle = [q](std::int64_t j) {
    return static_cast<double>(j) * (std::numbers::pi / 2.0) / static_cast<double>(q);
  };

  Profile2D::Contour outline{{0.0, 0.0}};
  for (std::int64_t j = 1; j < q; ++j) outline.push_back({r * std::sin(angle(j)), r - r * std::cos(angle(j))});
  outline.push_back({r, r});
  // With the length equal to the diameter the two arcs meet at the equator: a sphere.
  if (l != 2.0 * r) outline.push_back({r, l - r});
  for (std::int64_t k = q - 1; k >= 1; --k) outline.push_back({r * std::sin(angle(k)), l - r + r * std::cos(angle(k))});
  outline.push_back({0.0, l});
  return fullTurn(Profile2D(outline), tessellation);
}

Solid Solid::triangularPrism(Millimeters side, Millimeters height) {
  requirePositive(side, "side");
  return prism(Profile2D::regularPolygon(3, side / squareRootOfThree, Degrees(90.0)), height);
}

Solid Solid::hexagonalPrism(Millimeters acrossFlats, Millimeters height) {
  requirePositive(acrossFlats, "acrossFlats");
  return prism(Profile2D::regularPolygon(6, acrossFlats / squareRootOfThree, Degrees(0.0)), height);
}

Solid Solid::polygonalPrism(std::int64_t sides, Millimeters circumradius, Millimeters height) {
  requireAtLeast(sides, 3, "sides");
  requireBuildableCount(sides, "sides");
  requirePositive(circumradius, "circumradius");
  return prism(Profile2D::regularPolygon(sides, circumradius, Degrees(90.0)), height);
}

Solid Solid::rhombusPrism(Millimeters width, Millimeters depth, Millimeters height) {
  requirePositive(width, "width");
  requirePositive(depth, "depth");
  return prism(
      Profile2D(Profile2D::Contour{{width / 2.0, 0.0}, {0.0, depth / 2.0}, {-width / 2.0, 0.0}, {0.0, -depth / 2.0}}),
      height);
}

Solid Solid::starPrism(std::int64_t points, Millimeters outerRadius, Millimeters innerRadius, Millimeters height) {
  requireAtLeast(points, 3, "points");
  // Twice the points, counted without overflow.
  requireBuildableCount(points > std::numeric_limits<std::int32_t>::max() ? points : 2 * points, "points");
  requirePositive(innerRadius, "innerRadius");
  requireSmaller(innerRadius, "innerRadius", outerRadius, "outerRadius");
  return prism(Profile2D::star(points, outerRadius, innerRadius), height);
}

}  // namespace zelto
