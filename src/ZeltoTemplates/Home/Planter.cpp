#include "ZeltoTemplates/Home/Planter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/FacetedSolid.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/SectionOutline.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Symbol = FunctionalDimension::Symbol;
using Severity = ValidationIssue::Severity;

constexpr ClosedRange<std::int64_t> drainHoleRange{0, 12};
constexpr double drainHoleDiameter = 6;
// From the drain circle to the cavity's floor edge, and the room the holes need between them.
constexpr double drainInset = 8;
constexpr double smallestDrainCircle = 4;
constexpr double closestHoleCentres = 9;
// The narrowest cavity floor that is still a pot.
constexpr double narrowestFloor = 30;
// The saucer: rim height above its floor, and its ribs' height, start and angles.
constexpr double saucerRim = 12;
constexpr double saucerRibHeight = 3;
constexpr double saucerRibStart = 10;
constexpr double saucerRibAngles[] = {45, 135, 225, 315};
// The saucer stands this far beside the pot.
constexpr double bodySpacing = 10;
// Directions tried when the saucer is moved against the pot, per degree.
constexpr int spacingSamplesPerDegree = 10;

// The furthest any point of `outline` reaches along the unit direction (nx, ny).
double reach(const Profile2D& outline, double nx, double ny) {
  double furthest = -std::numeric_limits<double>::infinity();
  for (const Profile2D::Contour& contour : outline.contours) {
    for (const Point2D& point : contour) {
      furthest = std::max(furthest, point.x.value * nx + point.y.value * ny);
    }
  }
  return furthest;
}

// How far `saucer` moves along the bed's diagonal (+x, +y) to stand `bodySpacing` clear of `pot`.
// Side by side along x the default pot and saucer need 235 mm, more than the common 200 mm beds;
// along the diagonal the round ones nest into each other's corners and need 200. Two outlines are
// that far apart as soon as one direction n separates them by it: the saucer's nearest reach along
// n, plus the move's share along n, is the pot's furthest reach plus the spacing. The smallest
// move over a fine fan of directions is never shorter than the true one, so the gap never falls
// short; the outlines are convex and the fan is fine, so it is hardly wider either.
double diagonalMove(const Profile2D& pot, const Profile2D& saucer) {
  const double diagonal = std::numbers::sqrt2 / 2;
  double move = std::numeric_limits<double>::infinity();
  // Directions within 90° of the diagonal, ends left out: the move has no share along them.
  for (int i = 1; i < 180 * spacingSamplesPerDegree; ++i) {
    const double angle = (-45.0 + static_cast<double>(i) / spacingSamplesPerDegree) * std::numbers::pi / 180;
    const double nx = std::cos(angle);
    const double ny = std::sin(angle);
    const double share = (nx + ny) * diagonal;
    move = std::min(move, (reach(pot, nx, ny) + reach(saucer, -nx, -ny) + bodySpacing) / share);
  }
  return move;
}

// Outlines joined point for point by a band: one contour each, of the same count.
bool planterBandable(const std::vector<Profile2D>& outlines) {
  for (const Profile2D& outline : outlines) {
    if (outline.contours.size() != 1 || outline.contours[0].size() != outlines[0].contours[0].size()) {
      return false;
    }
  }
  return true;
}

// The pot drawn face by face: its bed (bevelled or not), leaning walls, rim, cavity and the drain
// holes through its floor; nothing when the outlines cannot be joined point for point or a hole
// would reach an edge of the floor, which the Booleans then cut instead.
std::optional<Solid> drawnPot(const Planter::Parameters& parameters, const PrintProfile& profile,
                              const Profile2D& outline, double bevel) {
  const double H = parameters.height.value;
  const double w = parameters.wallThickness.value;
  const double f = parameters.floorThickness.value;
  const double s = std::tan(parameters.taper.radians());
  const Profile2D base = outline.normalizedWinding();
  std::vector<std::pair<Profile2D, double>> outer;
  if (bevel > 0) {
    outer.emplace_back(base.offset(Millimeters(-bevel)), 0);
    outer.emplace_back(base.offset(Millimeters(bevel * s)), bevel);
  } else {
    outer.emplace_back(base, 0);
  }
  outer.emplace_back(base.offset(Millimeters(H * s)), H);
  const Profile2D cavityFloor = base.offset(Millimeters(f * s - w)).simplified();
  const Profile2D cavityTop = cavityFloor.offset(Millimeters((H - f) * s));
  std::vector<Profile2D> outlines{cavityFloor, cavityTop};
  for (const auto& section : outer) {
    outlines.push_back(section.first);
  }
  if (!planterBandable(outlines)) {
    return std::nullopt;
  }
  // The holes keep clear of one another and of the floor's edges, as the form's rules ask.
  const double reach = holeReach(Millimeters(drainHoleDiameter), profile).value;
  const std::vector<Point2D> centres = parameters.holeCentres();
  const double room = parameters.innerFloorSize() / 2 - bevel - std::max(f * s - w, 0.0);
  for (std::size_t i = 0; i < centres.size(); ++i) {
    if (!(std::hypot(centres[i].x.value, centres[i].y.value) + reach + 1 < room)) {
      return std::nullopt;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (!(std::hypot((centres[i].x - centres[j].x).value, (centres[i].y - centres[j].y).value) > 2 * reach + 1)) {
        return std::nullopt;
      }
    }
  }
  const Profile2D section = roundHoleSection(Millimeters(drainHoleDiameter), profile);
  std::vector<Profile2D> holes;
  for (const Point2D& centre : centres) {
    holes.push_back(FacetedSolid::reversed(section.translated(centre.x, centre.y).normalizedWinding()));
  }
  const Profile2D drains = FacetedSolid::joined(holes);
  const FacetedSolid::Frame& xy = FacetedSolid::horizontal;
  const Profile2D cavity = FacetedSolid::reversed(cavityTop);
  FacetedSolid surface;
  surface.addFace(xy, FacetedSolid::joined({outer.front().first, drains}), 0, false);
  for (std::size_t i = 1; i < outer.size(); ++i) {
    surface.addBand(xy, outer[i - 1].first.contours[0], outer[i - 1].second, outer[i].first.contours[0],
                    outer[i].second);
  }
  surface.addFace(xy, FacetedSolid::joined({outer.back().first, cavity}), H, true);
  surface.addBand(xy, FacetedSolid::reversed(cavityFloor).contours[0], f, cavity.contours[0], H);
  surface.addFace(xy, FacetedSolid::joined({cavityFloor, drains}), f, true);
  surface.addWalls(xy, drains, 0, f);
  return surface.solid();
}

}  // namespace

std::string_view rawValue(Planter::Shape shape) {
  switch (shape) {
    case Planter::Shape::square:
      return "square";
    case Planter::Shape::hexagon:
      return "hexagon";
    case Planter::Shape::round:
      break;
  }
  return "round";
}

ParameterSchema Planter::schema() {
  const char* potSection = "Pot";
  const char* wallSection = "Parois";
  const char* waterSection = "Eau";
  return ParameterSchema({
      ParameterField("shape", "Forme", "Forme du pot vu de dessus.",
                     Kind::choice({{"round", "Ronde"}, {"square", "Carrée"}, {"hexagon", "Hexagonale"}}, "round"),
                     potSection),
      ParameterField("diameter", "Taille en haut",
                     "Diamètre extérieur au bord, ou côté, ou cote sur plats selon la forme.",
                     Kind::length({40, 250}, 1, 120), potSection),
      ParameterField("height", "Hauteur", "Hauteur du pot.", Kind::length({30, 250}, 1, 100), potSection),
      ParameterField("taper", "Évasement", "Inclinaison des parois vers l'extérieur.", Kind::angle({0, 20}, 8),
                     potSection),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur des parois du pot et de la soucoupe.",
                     Kind::length({1.2, 5}, 0.1, 2), wallSection),
      ParameterField("floorThickness", "Épaisseur du fond", "Épaisseur du fond du pot et de la soucoupe.",
                     Kind::length({1.2, 6}, 0.1, 2.4), wallSection),
      ParameterField("drainHoles", "Trous d'écoulement", "Nombre de trous de 6 mm dans le fond ; 0 pour un cache-pot.",
                     Kind::integer(drainHoleRange, 5), waterSection),
      ParameterField("saucer", "Soucoupe", "Soucoupe à nervures imprimée à côté du pot.", Kind::toggle(true),
                     waterSection),
  });
}

std::vector<Planter::Parameters> Planter::examples() {
  return {
      {Shape::round, 120, 100, 8, 2, 2.4, 5, true},
      {Shape::hexagon, 90, 80, 0, 2, 2.4, 1, false},
      {Shape::square, 100, 120, 5, 2, 2.4, 4, true},
      {Shape::round, 60, 50, 10, 2, 2.4, 3, false},
  };
}

double Planter::Parameters::bottomSize() const { return diameter.value - 2 * height.value * std::tan(taper.radians()); }

double Planter::Parameters::innerFloorSize() const {
  return bottomSize() + 2 * floorThickness.value * std::tan(taper.radians()) - 2 * wallThickness.value;
}

double Planter::Parameters::drainCircle() const { return innerFloorSize() / 2 - drainInset; }

std::vector<Point2D> Planter::Parameters::holeCentres() const {
  if (drainHoles == 1) {
    return {{0, 0}};
  }
  std::vector<Point2D> centres;
  const double rho = drainCircle();
  for (std::int64_t i = 0; i < drainHoles; ++i) {
    const double angle =
        std::numbers::pi / 2 + 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(drainHoles);
    centres.push_back({rho * std::cos(angle), rho * std::sin(angle)});
  }
  return centres;
}

double Planter::Parameters::cornerRadius() const {
  return std::max(std::min(bottomSize() / 8, 10.0), wallThickness.value + 2);
}

Profile2D Planter::Parameters::baseOutline() const {
  return sectionOutline(sectionKindOf(shape), Millimeters(bottomSize()), Millimeters(cornerRadius()));
}

double Planter::Parameters::saucerGap() const {
  // So that the flared pot, lifted by the ribs, still clears the saucer's rim.
  return 3 + saucerRim * std::tan(taper.radians());
}

std::vector<ValidationIssue> Planter::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  if (wallThickness < profile.minimumWall()) {
    issues.push_back({"wallThickness", "Paroi plus fine que deux lignes de buse.", Severity::blocking});
  } else if (wallThickness < profile.recommendedWall()) {
    issues.push_back({"wallThickness", "Paroi plus fine que trois lignes de buse : fragile.", Severity::warning});
  }
  if (!(innerFloorSize() >= narrowestFloor)) {
    issues.push_back({"taper", "Évasement trop fort pour la hauteur : le fond serait trop petit.", Severity::blocking});
  }
  if (drainHoles >= 2) {
    const double rho = drainCircle();
    const double spacing = 2 * rho * std::sin(std::numbers::pi / static_cast<double>(drainHoles));
    if (rho < smallestDrainCircle || spacing < closestHoleCentres) {
      issues.push_back({"drainHoles", "Trop de trous d'écoulement pour le fond.", Severity::blocking});
    } else if (holeReachesSide(Millimeters(std::min(spacing / 2, drainInset)), Millimeters(drainHoleDiameter),
                               profile)) {
      // Holes run together would free the middle of the floor; past the cavity's floor edge they
      // would cut into the foot of the wall.
      issues.push_back({"drainHoles", "Fond percé par le trou compensé.", Severity::blocking});
    }
  } else if (drainHoles == 1 &&
             holeReachesSide(Millimeters(innerFloorSize() / 2), Millimeters(drainHoleDiameter), profile)) {
    issues.push_back({"drainHoles", "Fond percé par le trou compensé.", Severity::blocking});
  }
  return issues;
}

LocalizedText Planter::shortDescription(const Parameters& parameters) {
  const char* format = parameters.saucer ? "Pot de fleurs de %@ × %@ mm et sa soucoupe" : "Pot de fleurs de %@ × %@ mm";
  return LocalizedText(format, {formattedNumber(parameters.diameter.value), formattedNumber(parameters.height.value)});
}

std::optional<Millimeters> Planter::sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters(0); }

std::vector<FunctionalDimension> Planter::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double H = parameters.height.value;
  const double w = parameters.wallThickness.value;
  const double f = parameters.floorThickness.value;
  // The nominal half size at mid height; the wall is w thick horizontally at every height.
  const double middle = parameters.bottomSize() / 2 + H / 2 * std::tan(parameters.taper.radians());
  const double y0 = -parameters.drainCircle() / 2;
  std::vector<FunctionalDimension> dimensions{
      featureDimension({middle - w, 0, H / 2}, {middle, 0, H / 2}, Axis::x, View::sectionA, "wallThickness"),
      featureDimension({0, y0, 0}, {0, y0, f}, Axis::z, View::sectionB, "floorThickness"),
  };
  if (parameters.drainHoles >= 1) {
    const double r = drainHoleDiameter / 2;
    const double y = parameters.drainHoles == 1 ? 0 : parameters.drainCircle();
    dimensions.push_back(featureDimension({-r, y, f}, {r, y, f}, Axis::x, View::top, "drainHoles", Symbol::diameter,
                                          parameters.drainHoles));
  }
  const double top = parameters.diameter.value / 2;
  dimensions.push_back(featureDimension({top, 0, 0}, {top, 0, H}, Axis::z, View::front, "height"));
  return dimensions;
}

namespace {

// The pot cut from its leaning body; the wall is w thick horizontally at every height.
Solid potByBooleans(const Planter::Parameters& parameters, const PrintProfile& profile, const Profile2D& outline,
                    double bevel) {
  const double H = parameters.height.value;
  const double w = parameters.wallThickness.value;
  const double f = parameters.floorThickness.value;
  const double s = std::tan(parameters.taper.radians());
  const Solid body = leaningBody(outline, s, Millimeters(H), Millimeters(bevel));
  std::vector<Solid> cutters{Solid::draftedExtrude(outline.offset(Millimeters(f * s - w)), Millimeters(H + 1 - f),
                                                   Degrees(-parameters.taper.value))
                                 .translated(0, 0, f)};
  const Solid hole = compensatedHole(Millimeters(drainHoleDiameter), Millimeters(f + 2), profile);
  for (const Point2D& centre : parameters.holeCentres()) {
    cutters.push_back(hole.translated(centre.x, centre.y, 0));
  }
  return body.subtracting(cutters);
}

// Where a side of a rib leaves the basin: inside segment `segment` at `t` along it.
struct PlanterRibCrossing {
  std::size_t segment;
  double t;
  Point2D point;
  std::size_t rib;
  bool left;
};

// Where the line v = `side` of a rib's frame (u along the rib at `angle`) leaves a convex contour
// outwards, strictly inside one of its segments; nothing when it crosses a corner or more than once.
std::optional<PlanterRibCrossing> planterRibCrossing(const Profile2D::Contour& contour, double angle, double side) {
  const double c = std::cos(angle);
  const double sn = std::sin(angle);
  std::optional<PlanterRibCrossing> found;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const Point2D a = contour[i];
    const Point2D b = contour[(i + 1) % contour.size()];
    const double va = -a.x.value * sn + a.y.value * c - side;
    const double vb = -b.x.value * sn + b.y.value * c - side;
    if ((va < 0) == (vb < 0)) {
      continue;
    }
    const double t = va / (va - vb);
    const double u = (a.x.value + t * (b.x - a.x).value) * c + (a.y.value + t * (b.y - a.y).value) * sn;
    if (!(u > 0)) {
      continue;
    }
    if (found || !(va < 0) || !(t > 1e-6 && t < 1 - 1e-6)) {
      return std::nullopt;
    }
    found = PlanterRibCrossing{i, t, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, 0, side > 0};
  }
  return found;
}

// The saucer with its ribs drawn face by face: the ribs stand on the floor and end in the wall,
// whose lower band follows them; nothing when a rib does not cross the wall cleanly.
std::optional<Solid> drawnSaucer(const Profile2D& outline, const Profile2D& basin, double floor, double rim,
                                 double width) {
  if (basin.contours.size() != 1) {
    return std::nullopt;
  }
  const Profile2D::Contour& contour = basin.contours[0];
  const double ribTop = floor + saucerRibHeight;
  std::vector<PlanterRibCrossing> crossings;
  std::vector<std::array<Point2D, 2>> inner;
  for (std::size_t k = 0; k < std::size(saucerRibAngles); ++k) {
    const double angle = saucerRibAngles[k] * std::numbers::pi / 180;
    for (const double side : {-width / 2, width / 2}) {
      std::optional<PlanterRibCrossing> crossing = planterRibCrossing(contour, angle, side);
      if (!crossing || !(std::hypot(crossing->point.x.value, crossing->point.y.value) > saucerRibStart + 1)) {
        return std::nullopt;
      }
      crossing->rib = k;
      crossings.push_back(*crossing);
    }
    const auto corner = [&](double side) {
      return Point2D{saucerRibStart * std::cos(angle) - side * std::sin(angle),
                     saucerRibStart * std::sin(angle) + side * std::cos(angle)};
    };
    inner.push_back({corner(-width / 2), corner(width / 2)});
  }
  std::sort(crossings.begin(), crossings.end(), [](const PlanterRibCrossing& a, const PlanterRibCrossing& b) {
    return std::tie(a.segment, a.t) < std::tie(b.segment, b.t);
  });
  // Along the wall each rib is met on its right side first, then on its left.
  for (std::size_t i = 0; i < crossings.size(); i += 2) {
    if (crossings[i].left || !crossings[i + 1].left || crossings[i].rib != crossings[i + 1].rib) {
      return std::nullopt;
    }
  }
  Profile2D::Contour wall;
  Profile2D::Contour floorEdge;
  std::vector<Profile2D> tops;
  std::size_t next = 0;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    wall.push_back(contour[i]);
    if (next % 2 == 1) {
      tops.back().contours[0].push_back(contour[i]);
    } else {
      floorEdge.push_back(contour[i]);
    }
    for (; next < crossings.size() && crossings[next].segment == i; ++next) {
      const PlanterRibCrossing& crossing = crossings[next];
      const std::array<Point2D, 2>& corners = inner[crossing.rib];
      wall.push_back(crossing.point);
      floorEdge.push_back(crossing.point);
      if (crossing.left) {
        tops.back().contours[0].insert(tops.back().contours[0].end(), {crossing.point, corners[1], corners[0]});
      } else {
        floorEdge.insert(floorEdge.end(), {corners[0], corners[1]});
        tops.push_back(Profile2D(Profile2D::Contour{crossing.point}));
      }
    }
  }
  const FacetedSolid::Frame& xy = FacetedSolid::horizontal;
  const Profile2D upper = FacetedSolid::reversed(Profile2D(wall));
  FacetedSolid surface;
  surface.addFace(xy, outline, 0, false);
  surface.addWalls(xy, outline, 0, rim);
  surface.addFace(xy, FacetedSolid::joined({outline, upper}), rim, true);
  surface.addWalls(xy, upper, ribTop, rim);
  surface.addWalls(xy, FacetedSolid::reversed(Profile2D(floorEdge)), floor, ribTop);
  surface.addFace(xy, Profile2D(floorEdge), floor, true);
  for (const Profile2D& top : tops) {
    surface.addFace(xy, top, ribTop, true);
  }
  return surface.solid();
}

// The saucer's floor and rim around its basin, drawn face by face.
Solid saucerShell(const Profile2D& outline, const Profile2D& basin, double floor, double rim) {
  const FacetedSolid::Frame& xy = FacetedSolid::horizontal;
  const Profile2D inside = FacetedSolid::reversed(basin);
  FacetedSolid surface;
  surface.addFace(xy, outline, 0, false);
  surface.addWalls(xy, outline, 0, rim);
  surface.addFace(xy, FacetedSolid::joined({outline, inside}), rim, true);
  surface.addWalls(xy, inside, floor, rim);
  surface.addFace(xy, basin, floor, true);
  return surface.solid();
}

}  // namespace

Solid Planter::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // The count drives the loop below: outside the form's range it is refused before any work.
  requireCount(parameters.drainHoles, drainHoleRange, "drainHoles");
  // A flare that leaves no floor would still loft, into a solid that is no pot.
  if (!(parameters.innerFloorSize() > 0)) {
    throw GeometryError::invalidParameter("taper", "ne laisse aucun fond au pot.");
  }
  const double H = parameters.height.value;
  const double w = parameters.wallThickness.value;
  const double f = parameters.floorThickness.value;
  const double s = std::tan(parameters.taper.radians());
  const Profile2D outline = parameters.baseOutline();
  double bevel = std::min({profile.edgeRadius.value, f / 2, w / 2});
  if (parameters.shape == Shape::square) {
    bevel = std::min(bevel, parameters.cornerRadius() / 2);
  }
  const Profile2D rimOutline = outline.offset(Millimeters(H * s));
  std::optional<Solid> drawn = drawnPot(parameters, profile, outline, bevel);
  const Solid pot = drawn ? std::move(*drawn) : potByBooleans(parameters, profile, outline, bevel);
  if (!parameters.saucer) {
    return pot;
  }

  const double g = parameters.saucerGap();
  const Profile2D saucerOutline = outline.offset(Millimeters(g + w));
  const Profile2D basin = outline.offset(Millimeters(g)).normalizedWinding();
  const Millimeters chamfer(std::min({profile.edgeRadius.value, f / 2, w / 2}));
  const Profile2D::Bounds saucerBounds = *saucerOutline.bounds();
  std::optional<Solid> saucer = drawnSaucer(saucerOutline.normalizedWinding(), basin, f, f + saucerRim, w);
  if (saucer) {
    saucer = chamferingBottom(*saucer, chamfer);
  } else {
    const Solid shell = saucerShell(saucerOutline.normalizedWinding(), basin, f, f + saucerRim);
    // The ribs reach from radius 10 into the middle of the wall and from the middle of the floor: cut
    // to the wall's mid-line and standing half into the floor, none of their faces lies on one of the
    // shell's, which keeps the union quick and exact.
    const double ribEnd = std::hypot(saucerBounds.max.x.value, saucerBounds.max.y.value) + 1;
    const Solid rib =
        Solid::box(Millimeters(ribEnd - saucerRibStart), Millimeters(w), Millimeters(saucerRibHeight + f / 2))
            .translated((saucerRibStart + ribEnd) / 2, 0, f / 2);
    std::vector<Solid> ribs;
    for (const double angle : saucerRibAngles) {
      ribs.push_back(rib.rotated(0, 0, angle));
    }
    const Solid ribReach =
        Solid::extrude(outline.offset(Millimeters(g + w / 2)).normalizedWinding(), Millimeters(f + saucerRim));
    saucer = chamferingBottom(shell.union_(Solid::union_(ribs).intersection(ribReach)), chamfer);
  }
  const double along = diagonalMove(rimOutline, saucerOutline) * std::numbers::sqrt2 / 2;
  return pot.union_(saucer->translated(along, along, 0));
}

}  // namespace zelto
