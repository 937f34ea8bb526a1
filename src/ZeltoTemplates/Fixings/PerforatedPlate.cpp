#include "ZeltoTemplates/Fixings/PerforatedPlate.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Severity = ValidationIssue::Severity;

constexpr ClosedRange<std::int64_t> countRange{1, 30};

// The counts drive the number of holes: outside the form's range they are refused before any.
// The first hole's centre along one side; the grid is centred on the origin.
// In doubles: counts that the form never checked may be any 64-bit value.
double firstCentre(Millimeters spacing, std::int64_t count) {
  return -spacing.value * (static_cast<double>(count) - 1) * 0.5;
}

// The countersink's depth below the top face.
double sinkDepth(const PerforatedPlate::Parameters& p) { return (p.headDiameter.value - p.holeDiameter.value) * 0.5; }

// From the axis of a corner hole to the plate's outline, its rounded corner included.
double outlineRoom(const PerforatedPlate::Parameters& p) {
  const double r = p.cornerRadius.value;
  const double qx = -firstCentre(p.spacing, p.columns) - (p.width.value / 2 - r);
  const double qy = -firstCentre(p.spacing, p.rows) - (p.depth.value / 2 - r);
  return r - std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) - std::min(std::max(qx, qy), 0.0);
}

bool isGrid(const PerforatedPlate::Parameters& p) { return p.columns > 1 || p.rows > 1; }

FunctionalDimension topDimension(Vector3D from, Vector3D to, Axis axis, std::int64_t count,
                                 std::optional<std::string> parameter, bool fromAxis, bool toAxis, bool spansRepeats,
                                 std::optional<FunctionalDimension::Symbol> symbol = std::nullopt,
                                 std::optional<std::string> suffix = std::nullopt) {
  return FunctionalDimension(from, to, axis, {View::top}, count, false, std::move(parameter), fromAxis, toAxis,
                             spansRepeats, symbol, std::move(suffix));
}

}  // namespace

ParameterSchema PerforatedPlate::schema() {
  const char* sizeSection = "Dimensions";
  const char* holeSection = "Trous";
  const char* sinkSection = "Fraisage";
  return ParameterSchema({
      ParameterField("width", "Largeur", "Largeur de la plaque.", Kind::length({10, 300}, 1, 100), sizeSection),
      ParameterField("depth", "Profondeur", "Profondeur de la plaque.", Kind::length({10, 300}, 1, 60), sizeSection),
      ParameterField("thickness", "Épaisseur", "Épaisseur de la plaque.", Kind::length({0.8, 20}, 0.1, 3), sizeSection),
      ParameterField("cornerRadius", "Rayon des coins", "Arrondi des angles de la plaque.",
                     Kind::length({0, 30}, 0.5, 4), sizeSection),
      ParameterField("columns", "Colonnes", "Nombre de trous selon la largeur.", Kind::integer(countRange, 5),
                     holeSection),
      ParameterField("rows", "Rangées", "Nombre de trous selon la profondeur.", Kind::integer(countRange, 3),
                     holeSection),
      ParameterField("spacing", "Entraxe", "Distance entre les centres de deux trous voisins.",
                     Kind::length({2, 100}, 0.5, 15), holeSection),
      ParameterField("holeDiameter", "Diamètre des trous", "Diamètre de perçage.", Kind::length({1, 40}, 0.1, 3.4),
                     holeSection),
      ParameterField("countersunk", "Fraisage", "Fraisure à 90° pour vis à tête fraisée.", Kind::toggle(false),
                     sinkSection),
      ParameterField("headDiameter", "Diamètre de tête", "Diamètre de la tête de vis à loger dans la fraisure.",
                     Kind::length({2, 40}, 0.1, 6.7), sinkSection, ParameterField::Visibility::enabled("countersunk")),
  });
}

std::vector<PerforatedPlate::Parameters> PerforatedPlate::examples() {
  return {{100, 60, 3, 4, 5, 3, 15, 3.4, false, 6.7},
          {60, 60, 4, 4, 2, 2, 44, 3.4, true, 6.7},
          {200, 120, 2.4, 6, 12, 7, 15, 5, false, 6.7}};
}

Millimeters PerforatedPlate::Parameters::topHoleWidth() const { return countersunk ? headDiameter : holeDiameter; }

std::vector<ValidationIssue> PerforatedPlate::Parameters::validationIssues(const PrintProfile& profile) const {
  const double wall = profile.minimumWall().value;
  const double v = topHoleWidth().value;
  const double s = spacing.value;
  std::vector<ValidationIssue> issues;
  if (s - v < wall) {
    issues.emplace_back("spacing", "Trous trop rapprochés pour leur diamètre.", Severity::blocking);
  } else if (isGrid(*this) && holeReachesSide(spacing / 2, holeDiameter, profile)) {
    issues.emplace_back("spacing", "Cloison percée par le trou compensé.", Severity::blocking);
  }
  // One corner radius, not two: the grid may reach into the rounded corners' width.
  if (width.value - cornerRadius.value < 2 * wall + v + s * static_cast<double>(columns - 1)) {
    issues.emplace_back("columns", "La grille dépasse la largeur de la plaque.", Severity::blocking);
  }
  if (depth.value - cornerRadius.value < 2 * wall + v + s * static_cast<double>(rows - 1)) {
    issues.emplace_back("rows", "La grille dépasse la profondeur de la plaque.", Severity::blocking);
  }
  if (std::min(width, depth) < 2 * cornerRadius) {
    issues.emplace_back("cornerRadius", "Rayon plus grand que la moitié du plus petit côté.", Severity::blocking);
  }
  // Only for a grid that fits the plate: the rules above already refuse one that does not.
  if (issues.empty() && holeReachesSide(Millimeters(outlineRoom(*this)), holeDiameter, profile)) {
    issues.emplace_back("holeDiameter", "Plaque percée par le trou compensé.", Severity::blocking);
  }
  if (countersunk) {
    if (headDiameter <= holeDiameter) {
      issues.emplace_back("headDiameter", "La tête doit être plus large que le trou.", Severity::blocking);
    } else if (sinkDepth(*this) >= thickness.value) {
      issues.emplace_back("headDiameter", "La fraisure traverse la plaque.", Severity::blocking);
    }
  }
  return issues;
}

LocalizedText PerforatedPlate::shortDescription(const Parameters& parameters) {
  return LocalizedText("Plaque percée de %lld trous", {countProductText(parameters.columns, parameters.rows)});
}

std::vector<FunctionalDimension> PerforatedPlate::dimensions(const Parameters& p, const PrintProfile&) {
  const double t = p.thickness.value;
  const double x0 = firstCentre(p.spacing, p.columns);
  const double y0 = firstCentre(p.spacing, p.rows);
  std::vector<FunctionalDimension> dimensions{
      topDimension({-p.width / 2, y0, t}, {x0, y0, t}, Axis::x, 1, std::nullopt, false, true, false),
      topDimension({x0, -p.depth / 2, t}, {x0, y0, t}, Axis::y, 1, std::nullopt, false, true, false),
  };
  if (p.countersunk) {
    const double half = p.headDiameter.value / 2;
    dimensions.push_back(topDimension({x0 - half, y0, t}, {x0 + half, y0, t}, Axis::x, 1, "headDiameter", false, false,
                                      false, FunctionalDimension::Symbol::diameter, "× 90°"));
  }
  if (p.columns > 1) {
    dimensions.push_back(topDimension({x0, y0, t}, {-x0, y0, t}, Axis::x, p.columns - 1, "spacing", true, true, true));
  }
  if (p.rows > 1) {
    dimensions.push_back(topDimension({x0, y0, t}, {x0, -y0, t}, Axis::y, p.rows - 1, "spacing", true, true, true));
  }
  return dimensions;
}

Millimeters PerforatedPlate::bottomChamfer(const Parameters& p, const PrintProfile& profile) {
  const double t = p.thickness.value;
  double distance = std::min(t / 3, profile.edgeRadius.value);
  // Strictly under the countersinks, so the holes keep a straight bore above the bevel.
  if (p.countersunk) {
    distance = std::min(distance, (t - sinkDepth(p)) / 2);
  }
  // Inset by its whole radius a rounded corner collapses to a point; half of it keeps it round.
  if (p.cornerRadius > 0) {
    distance = std::min(distance, p.cornerRadius.value / 2);
  }
  // The holes' bottom edges are bevelled too: a quarter of the material between two holes, and
  // between a corner hole and the outline, keeps the bevels from meeting.
  const double reach = holeReach(p.holeDiameter, profile).value;
  if (isGrid(p)) {
    distance = std::min(distance, (p.spacing.value - 2 * reach) / 4);
  }
  distance = std::min(distance, (outlineRoom(p) - reach) / 4);
  return Millimeters(distance);
}

Solid PerforatedPlate::makeSolid(const Parameters& p, const PrintProfile& profile) {
  requireCount(p.columns, countRange, "columns");
  requireCount(p.rows, countRange, "rows");
  const Millimeters t = p.thickness;
  const Solid plate =
      Solid::plate(Profile2D::roundedRectangle(p.width, p.depth, p.cornerRadius, Tessellation::standard), t);

  // The bore and its sink go into the batch as separate pieces, which the batch unites itself: a
  // moved copy of their union is refused by the mesh Boolean.
  std::vector<Solid> cutter{compensatedHole(p.holeDiameter, t + 2, profile)};
  if (p.countersunk) {
    // From the nominal bore at 45° to the head's width at the top face, and on beyond it: 1 mm, or
    // a quarter of the gap between two heads when that is less. Sinks that met above the plate
    // would make the batch unite every cutter into one piece, minutes of work on a large grid,
    // for the same plate.
    const double c = sinkDepth(p);
    const double gap = p.spacing.value - p.headDiameter.value;
    const double rise = gap > 0 ? std::min(1.0, gap / 4) : 1.0;
    cutter.push_back(
        Solid::frustum(p.holeDiameter / 2, p.headDiameter / 2 + rise, Millimeters(c + rise), Tessellation::standard)
            .translated(0, 0, t - c));
  }

  const double x0 = firstCentre(p.spacing, p.columns);
  const double y0 = firstCentre(p.spacing, p.rows);
  std::vector<Solid> holes;
  holes.reserve(static_cast<std::size_t>(p.columns * p.rows) * cutter.size());
  for (std::int64_t j = 0; j < p.rows; ++j) {
    for (std::int64_t i = 0; i < p.columns; ++i) {
      for (const Solid& piece : cutter) {
        holes.push_back(piece.translated(x0 + p.spacing.value * static_cast<double>(i),
                                         y0 + p.spacing.value * static_cast<double>(j), 0));
      }
    }
  }
  return chamferingBottom(plate.subtracting(holes), bottomChamfer(p, profile));
}

}  // namespace zelto
