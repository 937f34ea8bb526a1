#include "ZeltoTemplates/Fixings/AngleBracket.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/FacetedSolid.hpp"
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

namespace {

// The legs less their holes, then the gussets, as Booleans make them: for holes that run into a
// side, a gusset or one another, which the drawn faces cannot carry.
Solid bracketByBooleans(const AngleBracket::Parameters& parameters, const PrintProfile& profile,
                        const std::vector<double>& flatPositions, const std::vector<double>& uprightPositions,
                        bool gusseted) {
  const Millimeters w = parameters.width;
  const Millimeters h = parameters.horizontalLeg;
  const Millimeters v = parameters.verticalLeg;
  const Millimeters t = parameters.thickness;
  Solid flatLeg = Solid::box(w, h, t).translated(0, h / 2, 0);
  Solid uprightLeg = Solid::box(w, t, v).translated(0, t / 2, 0);
  const Millimeters c = AngleBracket::clearance(parameters.screwSize);
  std::vector<Solid> flatHoles;
  for (const double p : flatPositions) {
    flatHoles.push_back(compensatedHole(c, t + 2, profile).translated(0, p, 0));
  }
  std::vector<Solid> uprightHoles;
  for (const double p : uprightPositions) {
    uprightHoles.push_back(compensatedHole(c, t + 2, profile).rotated(-90, 0, 0).translated(0, 0, p));
  }
  if (!flatHoles.empty()) {
    flatLeg = flatLeg.subtracting(flatHoles);
  }
  if (!uprightHoles.empty()) {
    uprightLeg = uprightLeg.subtracting(uprightHoles);
  }
  Solid bracket = flatLeg.union_(uprightLeg);
  if (gusseted) {
    const Millimeters s = AngleBracket::gussetSize(parameters);
    bracket = bracket.addingGusset(Vector3D{-(w - t) / 2, t, t}, Degrees(90.0), s, t)
                  .addingGusset(Vector3D{(w - t) / 2, t, t}, Degrees(90.0), s, t);
  }
  return bracket;
}

// Whether holes of `reach` at `positions` along a leg stand clear of one another, of the leg's
// inner face `from` and end `to`, and of the sides `halfWidth` from the middle (the gussets'
// inner faces when there are gussets).
bool holesStandClear(const std::vector<double>& positions, double reach, double from, double to, double halfWidth) {
  if (positions.empty()) {
    return true;
  }
  if (!(reach > 0 && reach < halfWidth)) {
    return false;
  }
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (!(positions[i] - reach > from && positions[i] + reach < to)) {
      return false;
    }
    if (i > 0 && !(positions[i] - positions[i - 1] > 2 * reach)) {
      return false;
    }
  }
  return true;
}

Point2D bracketPoint(double u, double v) { return {Millimeters(u), Millimeters(v)}; }

// The bracket drawn face by face: its side section (the L of the legs, with a gusset's triangle in
// the corner at each side) at both sides, the legs' faces carrying the holes and the gussets' feet,
// the holes' walls, the gussets' slopes and inner faces. No Boolean.
Solid drawnBracket(const AngleBracket::Parameters& parameters, const Profile2D& hole,
                   const std::vector<double>& flatPositions, const std::vector<double>& uprightPositions,
                   bool gusseted) {
  const double h = parameters.horizontalLeg.value;
  const double v = parameters.verticalLeg.value;
  const double t = parameters.thickness.value;
  const double x0 = -parameters.width.value / 2;
  const double x1 = parameters.width.value / 2;
  const double s = AngleBracket::gussetSize(parameters).value;
  const double foot = gusseted ? t + s : t;  // where the gussets' slopes meet the legs
  const double g0 = gusseted ? x0 + t : x0;  // the gussets' inner faces
  const double g1 = gusseted ? x1 - t : x1;
  const FacetedSolid::Frame& alongLegs = FacetedSolid::horizontal;  // (x, y), depth z
  const FacetedSolid::Frame acrossX{{0, 1, 0}, {0, 0, 1}};          // (y, z), depth x
  const FacetedSolid::Frame acrossY{{1, 0, 0}, {0, 0, 1}};          // (x, z), depth -y

  // The holes' sections where the cutters would cross the legs, clockwise: the upright leg's are
  // the flat leg's turned up, which mirrors them.
  std::vector<Profile2D> flatHoles;
  for (const double p : flatPositions) {
    Profile2D::Contour contour;
    for (const Point2D& q : hole.contours.front()) contour.push_back(bracketPoint(q.x.value, p + q.y.value));
    flatHoles.push_back(FacetedSolid::reversed(Profile2D(std::move(contour))));
  }
  std::vector<Profile2D> uprightHoles;
  for (const double p : uprightPositions) {
    Profile2D::Contour contour;
    for (const Point2D& q : hole.contours.front()) contour.push_back(bracketPoint(q.x.value, p - q.y.value));
    uprightHoles.push_back(Profile2D(std::move(contour)));
  }
  const auto withHoles = [](Profile2D::Contour outline, std::vector<Profile2D> holes) {
    holes.push_back(Profile2D(std::move(outline)));
    return FacetedSolid::joined(holes);
  };

  FacetedSolid bracket;
  Profile2D::Contour side = {bracketPoint(0, 0), bracketPoint(h, 0), bracketPoint(h, t), bracketPoint(foot, t)};
  if (gusseted) side.push_back(bracketPoint(t, foot));
  side.insert(side.end(), {bracketPoint(t, v), bracketPoint(0, v)});
  bracket.addFace(acrossX, Profile2D(side), x0, false);
  bracket.addFace(acrossX, Profile2D(side), x1, true);
  bracket.addWall(acrossX, bracketPoint(h, 0), bracketPoint(h, t), x0, x1);
  bracket.addWall(acrossX, bracketPoint(t, v), bracketPoint(0, v), x0, x1);
  bracket.addFace(
      alongLegs,
      withHoles({bracketPoint(x0, 0), bracketPoint(x1, 0), bracketPoint(x1, h), bracketPoint(x0, h)}, flatHoles), 0,
      false);
  bracket.addFace(
      acrossY,
      withHoles({bracketPoint(x0, 0), bracketPoint(x1, 0), bracketPoint(x1, v), bracketPoint(x0, v)}, uprightHoles), 0,
      true);
  // The inner faces of both legs, less the gussets' feet at their sides.
  const auto innerFace = [&](double end) {
    return gusseted ? Profile2D::Contour{bracketPoint(x0, foot), bracketPoint(g0, foot), bracketPoint(g0, t),
                                         bracketPoint(g1, t),    bracketPoint(g1, foot), bracketPoint(x1, foot),
                                         bracketPoint(x1, end),  bracketPoint(x0, end)}
                    : Profile2D::Contour{bracketPoint(x0, t), bracketPoint(x1, t), bracketPoint(x1, end),
                                         bracketPoint(x0, end)};
  };
  bracket.addFace(alongLegs, withHoles(innerFace(h), flatHoles), t, true);
  bracket.addFace(acrossY, withHoles(innerFace(v), uprightHoles), -t, false);
  for (const Profile2D& flatHole : flatHoles) bracket.addWalls(alongLegs, flatHole, 0, t);
  for (const Profile2D& uprightHole : uprightHoles) bracket.addWalls(acrossY, uprightHole, -t, 0);
  if (gusseted) {
    const Profile2D gusset(Profile2D::Contour{bracketPoint(t, t), bracketPoint(foot, t), bracketPoint(t, foot)});
    bracket.addFace(acrossX, gusset, g0, true);
    bracket.addFace(acrossX, gusset, g1, false);
    bracket.addWall(acrossX, bracketPoint(foot, t), bracketPoint(t, foot), x0, g0);
    bracket.addWall(acrossX, bracketPoint(foot, t), bracketPoint(t, foot), g1, x1);
  }
  return bracket.solid();
}

}  // namespace

Solid AngleBracket::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // The form offers 0...4; any other count would ask for an unbounded row.
  requireCount(parameters.holesPerLeg, {0, mostHolesPerLeg}, "holesPerLeg");
  const Millimeters w = parameters.width;
  const Millimeters h = parameters.horizontalLeg;
  const Millimeters v = parameters.verticalLeg;
  const Millimeters t = parameters.thickness;
  const std::vector<double> flatPositions = holePositions(parameters, h, profile);
  const std::vector<double> uprightPositions = holePositions(parameters, v, profile);
  const Millimeters s = gussetSize(parameters);
  const bool gusseted = parameters.gussets && t < s;
  // No bottom chamfer: the flat leg's edges carry no elephant's-foot allowance.

  const double reach = holeReach(clearance(parameters.screwSize), profile).value;
  const double halfWidth = (gusseted ? w / 2 - t : w / 2).value;
  // Gussets wider together than the legs would overlap: the drawn faces keep them apart.
  const bool drawable = t > Millimeters::zero && h > (gusseted ? t + s : t) && v > (gusseted ? t + s : t) &&
                        (!gusseted || 2 * t < w) &&
                        holesStandClear(flatPositions, reach, t.value, h.value, halfWidth) &&
                        holesStandClear(uprightPositions, reach, t.value, v.value, halfWidth);
  if (!drawable) {
    return bracketByBooleans(parameters, profile, flatPositions, uprightPositions, gusseted);
  }
  const Profile2D hole = flatPositions.empty() && uprightPositions.empty()
                             ? Profile2D()
                             : roundHoleSection(clearance(parameters.screwSize), profile);
  return drawnBracket(parameters, hole, flatPositions, uprightPositions, gusseted);
}

}  // namespace zelto
