#include "ZeltoTemplates/Building/PrintedHoles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "ZeltoGeometry/ParameterChecks.hpp"

namespace zelto {

std::int64_t polyholeSides(Millimeters radius) {
  // Bounded as a double before the conversion: a radius far beyond any printer would otherwise ask
  // for billions of sides. No radius of a template's form comes near the ceiling.
  const double sides = std::round(4 * radius.value);
  if (!(sides > 3)) {  // NaN included
    return 3;
  }
  return sides < 1024 ? static_cast<std::int64_t>(sides) : 1024;
}

Solid roundHole(Millimeters diameter, Millimeters height, Millimeters bottom, const PrintProfile& profile) {
  const Millimeters radius = (diameter + profile.holeCompensation) / 2;
  requirePositive(radius, "diameter");
  const Solid hole = profile.polyholes
                         ? Solid::polygonalPrism(polyholeSides(radius), holeReach(diameter, profile), height)
                         : Solid::cylinder(radius, height, Tessellation::standard);
  return hole.translated(0, 0, bottom);
}

Profile2D roundHoleSection(Millimeters diameter, const PrintProfile& profile) {
  const Millimeters radius = (diameter + profile.holeCompensation) / 2;
  requirePositive(radius, "diameter");
  if (!profile.polyholes) {
    return Profile2D::circle(radius, Tessellation::standard);
  }
  return Profile2D::regularPolygon(polyholeSides(radius), holeReach(diameter, profile), Degrees(90.0));
}

Solid compensatedHole(Millimeters diameter, Millimeters height, const PrintProfile& profile) {
  return roundHole(diameter, height, Millimeters(-1), profile);
}

Millimeters holeReach(Millimeters diameter, const PrintProfile& profile) {
  const Millimeters radius = (diameter + profile.holeCompensation) / 2;
  if (!profile.polyholes || !(radius > Millimeters::zero) || !std::isfinite(radius.value)) {
    return radius;
  }
  const std::int64_t sides = polyholeSides(radius);
  return radius / std::cos(std::numbers::pi / static_cast<double>(sides));
}

bool holeReachesSide(Millimeters room, Millimeters holeDiameter, const PrintProfile& profile) {
  // Negated so that a room that is not a number counts as none.
  return !(holeReach(holeDiameter, profile) < room);
}

bool holeLeavesNoWall(Millimeters outerDiameter, Millimeters holeDiameter, const PrintProfile& profile) {
  const Millimeters outerRadius = outerDiameter / 2;
  const std::int64_t sides = Tessellation::standard.segmentsForRadius(outerRadius);
  const Millimeters flats =
      outerRadius * std::cos(std::numbers::pi / static_cast<double>(std::max<std::int64_t>(sides, 3)));
  return holeReachesSide(flats, holeDiameter, profile);
}

bool holeLeavesNoWallBetweenFlats(Millimeters acrossFlats, Millimeters holeDiameter, const PrintProfile& profile) {
  return holeReachesSide(acrossFlats / 2, holeDiameter, profile);
}

}  // namespace zelto
