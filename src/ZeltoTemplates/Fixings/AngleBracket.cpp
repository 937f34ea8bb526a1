#include "ZeltoTemplates/Fixings/AngleBracket.hpp"

#include <algorithm>
#include <string>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

namespace {

// A hole with a recommended wall on both sides.
Millimeters holeNeed(MetricSize size, const PrintProfile& profile) {
  return AngleBracket::clearance(size) + 2 * profile.recommendedWall();
}

// From the axis of the outermost holes of a leg of `length` to the leg's end or to the other leg's
// inner face, whichever is nearer. Called with one hole at least and a count within the form's
// range, so that the row it lays out stays small whatever the stored lengths.
Millimeters legRoom(const AngleBracket::Parameters& parameters, Millimeters length, const PrintProfile& profile) {
  const std::vector<double> positions = AngleBracket::holePositions(parameters, length, profile);
  return std::min(Millimeters(positions.front()) - parameters.thickness, length - Millimeters(positions.back()));
}

}  // namespace

Millimeters AngleBracket::clearance(MetricSize size) {
  return ReferenceTables::clearanceHole(size, ClearanceSeries::medium);
}

ParameterSchema AngleBracket::schema() {
  return ParameterSchema({
      ParameterField("width", "Largeur", "Largeur des deux ailes.", Kind::length({10, 80}, 1, 20), "Dimensions"),
      ParameterField("horizontalLeg", "Aile horizontale", "Longueur de l'aile posée à plat.",
                     Kind::length({15, 150}, 1, 40), "Dimensions"),
      ParameterField("verticalLeg", "Aile verticale", "Hauteur de l'aile dressée.", Kind::length({15, 150}, 1, 40),
                     "Dimensions"),
      ParameterField("thickness", "Épaisseur", "Épaisseur des ailes.", Kind::length({2, 10}, 0.5, 4), "Dimensions"),
      ParameterField("holesPerLeg", "Trous par aile", "Nombre de trous de vis sur chaque aile.",
                     Kind::integer({0, mostHolesPerLeg}, 1), "Fixation"),
      ParameterField("screwSize", "Vis", "Diamètre des vis de fixation.", Kind::choice(screwSizeOptions(), "M4"),
                     "Fixation"),
      ParameterField("gussets", "Goussets de renfort", "Deux triangles de renfort dans l'angle, sur les bords.",
                     Kind::toggle(true), "Fixation"),
  });
}

std::vector<AngleBracket::Parameters> AngleBracket::examples() {
  return {
      {20, 40, 40, 4, 1, MetricSize::m4, true},
      {15, 25, 25, 3, 1, MetricSize::m3, false},
      {30, 80, 60, 5, 2, MetricSize::m5, true},
  };
}

std::vector<ValidationIssue> AngleBracket::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  if (holesPerLeg < 1) {
    return issues;
  }
  const Millimeters need = holeNeed(screwSize, profile);
  // The gussets cover the outer thickness of each side edge.
  const Millimeters freeWidth = gussets ? width - 2 * thickness : width;
  const Millimeters c = clearance(screwSize);
  if (freeWidth < need) {
    issues.push_back({"width", "Équerre trop étroite pour le trou de vis.", ValidationIssue::Severity::blocking});
  } else if (holeLeavesNoWallBetweenFlats(width, c, profile)) {
    issues.push_back({"width", "Aile percée par le trou compensé.", ValidationIssue::Severity::blocking});
  }
  // In doubles: the count is a stored value and may be anything.
  const Millimeters row = need * static_cast<double>(holesPerLeg) + thickness;
  const auto checkLeg = [&](const char* field, Millimeters length) {
    if (length < row) {
      issues.push_back({field, "Aile trop courte pour ce nombre de trous.", ValidationIssue::Severity::blocking});
    } else if (holesPerLeg <= mostHolesPerLeg && holeReachesSide(legRoom(*this, length, profile), c, profile)) {
      issues.push_back({field, "Aile percée par le trou compensé.", ValidationIssue::Severity::blocking});
    }
  };
  checkLeg("horizontalLeg", horizontalLeg);
  checkLeg("verticalLeg", verticalLeg);
  return issues;
}

LocalizedText AngleBracket::shortDescription(const Parameters& parameters) {
  return LocalizedText("Équerre de %@ × %@ mm", {formattedNumber(parameters.horizontalLeg.value),
                                                 formattedNumber(parameters.verticalLeg.value)});
}

std::vector<double> AngleBracket::holePositions(const Parameters& parameters, Millimeters length,
                                                const PrintProfile& profile) {
  const double wall = profile.recommendedWall().value;
  const double halfHole = clearance(parameters.screwSize).value / 2;
  const double from = wall + halfHole + parameters.thickness.value;
  const double to = std::max(from, length.value - halfHole - wall);
  return spacedPositions(parameters.holesPerLeg, from, to);
}

Millimeters AngleBracket::gussetSize(const Parameters& parameters) {
  return std::min(parameters.horizontalLeg, parameters.verticalLeg) * 0.6 - parameters.thickness;
}

Solid AngleBracket::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // The form offers 0...4; any other count would ask for an unbounded row.
  requireCount(parameters.holesPerLeg, {0, mostHolesPerLeg}, "holesPerLeg");
  const Millimeters w = parameters.width;
  const Millimeters h = parameters.horizontalLeg;
  const Millimeters v = parameters.verticalLeg;
  const Millimeters t = parameters.thickness;

  Solid flatLeg = Solid::box(w, h, t).translated(0, h / 2, 0);
  Solid uprightLeg = Solid::box(w, t, v).translated(0, t / 2, 0);
  const Millimeters c = clearance(parameters.screwSize);

  std::vector<Solid> flatHoles;
  for (const double p : holePositions(parameters, h, profile)) {
    flatHoles.push_back(compensatedHole(c, t + 2, profile).translated(0, p, 0));
  }
  std::vector<Solid> uprightHoles;
  for (const double p : holePositions(parameters, v, profile)) {
    uprightHoles.push_back(compensatedHole(c, t + 2, profile).rotated(-90, 0, 0).translated(0, 0, p));
  }
  if (!flatHoles.empty()) {
    flatLeg = flatLeg.subtracting(flatHoles);
  }
  if (!uprightHoles.empty()) {
    uprightLeg = uprightLeg.subtracting(uprightHoles);
  }
  Solid bracket = flatLeg.union_(uprightLeg);

  const Millimeters s = gussetSize(parameters);
  if (parameters.gussets && t < s) {
    bracket = bracket.addingGusset(Vector3D{-(w - t) / 2, t, t}, Degrees(90.0), s, t)
                  .addingGusset(Vector3D{(w - t) / 2, t, t}, Degrees(90.0), s, t);
  }
  // No bottom chamfer: the flat leg's edges carry no elephant's-foot allowance.
  return bracket;
}

}  // namespace zelto
