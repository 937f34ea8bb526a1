#include "ZeltoTemplates/Mechanisms/PrintInPlaceHinge.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/FacetedSolid.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Building/ScrewHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Severity = ValidationIssue::Severity;

constexpr ClosedRange<std::int64_t> knuckleRange{PrintInPlaceHinge::fewestKnuckles, PrintInPlaceHinge::mostKnuckles};
constexpr ClosedRange<std::int64_t> screwHoleRange{0, PrintInPlaceHinge::mostScrewHoles};
using std::numbers::pi;

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise.
double turn(Point2D o, Point2D a, Point2D b) {
  return (a.x - o.x).value * (b.y - o.y).value - (a.y - o.y).value * (b.x - o.x).value;
}

// The convex hull, counter-clockwise from the lowest point with the largest x (Andrew's monotone
// chain), without collinear points.
std::vector<Point2D> convexHull(std::vector<Point2D> points) {
  std::sort(points.begin(), points.end(), [](Point2D a, Point2D b) {
    return a.y.value < b.y.value || (a.y.value == b.y.value && a.x.value > b.x.value);
  });
  // Sorted by angle about the first point would do as well; two monotone chains by y are simpler.
  std::vector<Point2D> right;
  std::vector<Point2D> left;
  for (const Point2D& p : points) {
    while (right.size() >= 2 && turn(right[right.size() - 2], right.back(), p) <= 0) {
      right.pop_back();
    }
    right.push_back(p);
    while (left.size() >= 2 && turn(left[left.size() - 2], left.back(), p) >= 0) {
      left.pop_back();
    }
    left.push_back(p);
  }
  // Up the right chain, then down the left one, leaving out the ends each shares with the other.
  std::vector<Point2D> hull = right;
  for (std::size_t i = left.size() - 1; i-- > 1;) {
    hull.push_back(left[i]);
  }
  return hull;
}

// The standard circle of `radius` about the axis, clockwise: a hole in a section.
Profile2D::Contour axisHole(Millimeters radius, Millimeters axisHeight) {
  Profile2D::Contour circle =
      Profile2D::circle(radius, Tessellation::standard).translated(0, axisHeight).contours.front();
  std::reverse(circle.begin(), circle.end());
  return circle;
}

// A contour drawn in (x, s) on the plan of the leaf on `side`, where y = side · s: mirrored for
// the leaf on -y and turned back to its winding.
Profile2D::Contour onPlan(Profile2D::Contour contour, double side) {
  for (Point2D& q : contour) {
    q.y = side * q.y;
  }
  if (side < 0) {
    std::reverse(contour.begin(), contour.end());
  }
  return contour;
}

// The standard circle of `radius` about (x, y), clockwise: a hole in a face, divided in `segments`.
Profile2D::Contour holeCircle(double x, double y, double radius, std::int64_t segments) {
  Profile2D::Contour circle;
  for (std::int64_t i = segments; i-- > 0;) {
    const double angle = 2 * pi * static_cast<double>(i) / static_cast<double>(segments);
    circle.push_back({x + radius * std::cos(angle), y + radius * std::sin(angle)});
  }
  return circle;
}

// The walls of an open chain of points, from depth `from` to `to`.
void addChainWalls(FacetedSolid& faces, const FacetedSolid::Frame& frame, const std::vector<Point2D>& chain,
                   double from, double to) {
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    faces.addWall(frame, chain[i], chain[i + 1], from, to);
  }
}

}  // namespace

PrintInPlaceHinge::Metrics PrintInPlaceHinge::metrics(const Parameters& p, const PrintProfile& profile) {
  Metrics m{};
  m.clearance = profile.fitClearance;
  m.knuckleRadius = p.knuckleDiameter / 2;
  m.pinRadius = p.pinDiameter / 2;
  m.knuckleLength = (p.length - (static_cast<double>(p.knuckles) - 1) * m.clearance) / static_cast<double>(p.knuckles);
  m.gussetEnd = m.knuckleRadius + m.clearance + 1;
  m.holeDiameter = ReferenceTables::clearanceHole(p.screwSize, ClearanceSeries::medium);
  m.headDiameter = countersunkHeadDiameter(p.screwSize);
  m.sinkDepth = countersinkDepth(p.screwSize, m.holeDiameter);
  m.topWidth = p.countersunk ? m.headDiameter : m.holeDiameter;
  return m;
}

Millimeters PrintInPlaceHinge::knuckleStart(const Parameters& p, const PrintProfile& profile, std::int64_t index) {
  const Metrics m = metrics(p, profile);
  return -p.length / 2 + static_cast<double>(index) * (m.knuckleLength + m.clearance);
}

Profile2D PrintInPlaceHinge::leafSection(const Parameters& p, const PrintProfile& profile) {
  const Metrics m = metrics(p, profile);
  const Millimeters r = m.knuckleRadius;
  const Millimeters a = m.gussetEnd;
  const Millimeters t = p.thickness;
  // The standard circle with a vertex at its lowest point, on the bed under the axis.
  const std::int64_t n = Tessellation::standard.segmentsForRadius(r);
  std::vector<Point2D> points;
  points.reserve(static_cast<std::size_t>(n) + 2);
  for (std::int64_t j = 0; j < n; ++j) {
    const double angle = -pi / 2 + 2 * pi * static_cast<double>(j) / static_cast<double>(n);
    points.push_back({r.value * std::cos(angle), (r + r * std::sin(angle)).value});
  }
  points.push_back({a, 0});
  points.push_back({a, t});
  // The hull runs from (a, 0) up to (a, t) and round to (0, 0); the strip replaces its first side.
  std::vector<Point2D> hull = convexHull(std::move(points));
  std::vector<Point2D> outline = {{p.leafWidth, 0}, {p.leafWidth, t}};
  outline.insert(outline.end(), hull.begin() + 1, hull.end());
  return Profile2D(std::move(outline));
}

ParameterSchema PrintInPlaceHinge::schema() {
  const char* hingeSection = "Charnière";
  const char* knuckleSection = "Nœuds";
  const char* screwSection = "Vis";
  const ParameterField::Visibility withScrews("screwHoles", {ParameterValue::integer(1), ParameterValue::integer(2),
                                                             ParameterValue::integer(3), ParameterValue::integer(4)});
  return ParameterSchema({
      ParameterField("length", "Longueur", "Longueur de la charnière, le long de l'axe.",
                     Kind::length({10, 200}, 1, 40), hingeSection),
      ParameterField("leafWidth", "Largeur d'une aile", "Distance de l'axe au bord d'une aile.",
                     Kind::length({5, 100}, 0.5, 15), hingeSection),
      ParameterField("thickness", "Épaisseur des ailes", "Épaisseur des ailes posées à plat.",
                     Kind::length({1.2, 10}, 0.1, 2.4), hingeSection),
      ParameterField("knuckles", "Nœuds", "Nombre de nœuds, des deux ailes ensemble.", Kind::integer(knuckleRange, 5),
                     knuckleSection),
      ParameterField("knuckleDiameter", "Diamètre des nœuds", "Diamètre extérieur des nœuds.",
                     Kind::length({4, 30}, 0.5, 8), knuckleSection),
      ParameterField("pinDiameter", "Diamètre de l'axe",
                     "Axe imprimé avec la première aile, libre dans les nœuds de l'autre.",
                     Kind::length({1.5, 20}, 0.1, 3.5), knuckleSection),
      ParameterField("screwHoles", "Trous par aile", "Trous de vis dans chaque aile.", Kind::integer(screwHoleRange, 2),
                     screwSection),
      ParameterField("screwSize", "Vis", "Diamètre des vis de fixation.", Kind::choice(screwSizeOptions(), "M3"),
                     screwSection, withScrews),
      ParameterField("countersunk", "Fraisage", "Fraisure à 90° pour vis à tête fraisée.", Kind::toggle(true),
                     screwSection, withScrews),
  });
}

std::vector<PrintInPlaceHinge::Parameters> PrintInPlaceHinge::examples() {
  return {
      {40, 15, 2.4, 5, 8, 3.5, 2, MetricSize::m3, true},
      {80, 25, 3, 7, 10, 4, 3, MetricSize::m4, true},
      {25, 10, 2, 3, 6, 2.5, 0, MetricSize::m3, false},
      {120, 30, 4, 9, 12, 5, 4, MetricSize::m5, true},
  };
}

std::vector<ValidationIssue> PrintInPlaceHinge::Parameters::validationIssues(const PrintProfile& profile) const {
  const Metrics m = metrics(*this, profile);
  const Millimeters c = m.clearance;
  const Millimeters wall = profile.minimumWall();
  std::vector<ValidationIssue> issues;
  // The clearance is the printer's, not a parameter's: these two issues name no field. Without a
  // gap the leaves would print as one block that never turns.
  if (!(c > Millimeters::zero)) {
    issues.emplace_back(std::nullopt, "Jeu d'ajustement nul : la charnière ne pourrait pas tourner.",
                        Severity::blocking);
  } else if (c < profile.layerHeight) {
    issues.emplace_back(std::nullopt,
                        "Jeu d'ajustement plus petit qu'une couche : la charnière risque de rester soudée.",
                        Severity::warning);
  }
  if (m.knuckleRadius - m.pinRadius - c < wall) {
    issues.emplace_back("pinDiameter", "Nœuds trop fins autour de l'axe.", Severity::blocking);
  }
  if (pinDiameter < 2 * wall) {
    issues.emplace_back("pinDiameter", "Axe plus fin que deux lignes de buse.", Severity::blocking);
  }
  if (thickness > knuckleDiameter) {
    issues.emplace_back("thickness", "Ailes plus épaisses que les nœuds.", Severity::blocking);
  }
  if (m.knuckleLength < Millimeters(4)) {
    issues.emplace_back("knuckles", "Nœuds de moins de 4 mm : trop nombreux pour la longueur.", Severity::blocking);
  }
  const Millimeters strip = leafWidth - m.knuckleRadius - c;
  if (strip < 2 * wall) {
    issues.emplace_back("leafWidth", "Ailes trop étroites pour les nœuds.", Severity::blocking);
  }
  if (screwHoles > 0) {
    const Millimeters need = m.topWidth + 2 * wall;
    // Each hole stands midway across the strip, and midway along its share of the length.
    const auto pierced = [&](Millimeters room) {
      return screwWayReachesSide(room, screwSize, m.holeDiameter, countersunk, std::nullopt, profile);
    };
    const Millimeters share = length / static_cast<double>(screwHoles);
    if (strip < need) {
      issues.emplace_back("leafWidth", "Ailes trop étroites pour les trous de vis.", Severity::blocking);
    } else if (pierced(strip / 2)) {
      issues.emplace_back("leafWidth", "Aile percée par le trou compensé.", Severity::blocking);
    }
    if (share < need) {
      issues.emplace_back("screwHoles", "Trop de trous de vis pour la longueur.", Severity::blocking);
    } else if (pierced(share / 2)) {
      issues.emplace_back("screwHoles", "Aile percée par le trou compensé.", Severity::blocking);
    }
    if (countersunk && m.sinkDepth >= thickness) {
      issues.emplace_back("thickness", "Aile trop fine pour le fraisage.", Severity::blocking);
    }
  }
  return issues;
}

LocalizedText PrintInPlaceHinge::shortDescription(const Parameters& p) {
  return LocalizedText("Charnière de %@ mm, %lld nœuds", {formattedNumber(p.length.value), std::to_string(p.knuckles)});
}

std::vector<FunctionalDimension> PrintInPlaceHinge::dimensions(const Parameters& p, const PrintProfile& profile) {
  using Axis = FunctionalDimension::Axis;
  using View = FunctionalDimension::View;
  using Symbol = FunctionalDimension::Symbol;
  const Metrics m = metrics(p, profile);
  const Millimeters l = p.length / 2;
  const Millimeters w = p.leafWidth;
  const Millimeters r = m.knuckleRadius;
  const Millimeters pin = m.pinRadius;
  const Millimeters xs = *sectionPlane(p, profile);
  return {
      featureDimension(Vector3D{-l, -w, 0}, Vector3D{l, -w, 0}, Axis::x, View::top, "length"),
      // On the leaf the sheet draws from above: the other leaf is shown from the front alone.
      FunctionalDimension(Vector3D{l, -w, 0}, Vector3D{l, 0, 0}, Axis::y, {View::top}, 1, false, "leafWidth", true,
                          false, false, std::nullopt, std::nullopt),
      featureDimension(Vector3D{xs, 0, 0}, Vector3D{xs, 0, 2 * r}, Axis::z, View::sectionB, "knuckleDiameter",
                       Symbol::diameter),
      featureDimension(Vector3D{xs, -pin, r}, Vector3D{xs, pin, r}, Axis::y, View::sectionB, "pinDiameter",
                       Symbol::diameter),
  };
}

std::optional<Millimeters> PrintInPlaceHinge::sectionPlane(const Parameters& p, const PrintProfile& profile) {
  return knuckleStart(p, profile, 1) + metrics(p, profile).knuckleLength / 2;
}

namespace {

// Each screw's way through a leaf, drawn: the clearance hole from the bed, and the 90° sink that
// seats the head flush with the top face, as `screwHoleCutters` cuts them without polyholes.
struct ScrewWay {
  double hole;
  double sink;
  double head;
  std::int64_t segments;

  void draw(FacetedSolid& faces, Point2D at, double t, std::vector<Profile2D::Contour>& bed,
            std::vector<Profile2D::Contour>& top) const {
    const Profile2D::Contour lower = holeCircle(at.x.value, at.y.value, hole, segments);
    const Profile2D::Contour upper = holeCircle(at.x.value, at.y.value, head, segments);
    bed.push_back(lower);
    faces.addWalls(FacetedSolid::horizontal, lower, 0, t - sink);
    if (sink > 0) {
      faces.addBand(FacetedSolid::horizontal, lower, t - sink, upper, t);
    }
    top.push_back(sink > 0 ? upper : lower);
  }
};

// The screws' centres on the leaf on `side`: along the middle of the strip, one per equal share
// of the length.
std::vector<Point2D> screwCentres(const PrintInPlaceHinge::Parameters& p, const PrintProfile& profile, double side) {
  const PrintInPlaceHinge::Metrics m = PrintInPlaceHinge::metrics(p, profile);
  const Millimeters y = side * (m.knuckleRadius + m.clearance + p.leafWidth) / 2;
  std::vector<Point2D> centres;
  for (std::int64_t j = 0; j < p.screwHoles; ++j) {
    centres.push_back(
        {-p.length / 2 + (static_cast<double>(j) + 0.5) * p.length / static_cast<double>(p.screwHoles), y});
  }
  return centres;
}

// The way to draw when every hole and sink lies in the plain strip, apart from the others and the
// leaf's ends; nothing with polyholes or a sink through the leaf, which the cutters make.
std::optional<ScrewWay> drawnScrewWay(const PrintInPlaceHinge::Parameters& p, const PrintProfile& profile) {
  const PrintInPlaceHinge::Metrics m = PrintInPlaceHinge::metrics(p, profile);
  const double hole = (m.holeDiameter.value + profile.holeCompensation.value) / 2;
  const double sink = p.countersunk ? m.sinkDepth.value : 0;
  const ScrewWay way{hole, sink, hole + sink,
                     Tessellation::standard.segmentsForRadius(Millimeters(p.countersunk ? hole + sink + 1 : hole))};
  const double middle = (m.knuckleRadius + m.clearance + p.leafWidth).value / 2;
  const double share = p.length.value / static_cast<double>(std::max<std::int64_t>(p.screwHoles, 1));
  const bool apart = middle - way.head > m.gussetEnd.value && middle + way.head < p.leafWidth.value &&
                     share > 2 * way.head && way.sink < p.thickness.value && way.hole > 0;
  if (profile.polyholes || !apart) {
    return std::nullopt;
  }
  return way;
}

// The leaf on `side` (-1 for A, 1 for B), drawn face by face: along x, the leaf's own knuckles
// with their full section and the cut-backs where the other's turn, between them the faces they
// leave, and the strip's bed and top faces with the screw ways.
Solid drawnLeaf(const PrintInPlaceHinge::Parameters& p, const PrintProfile& profile, double side) {
  const PrintInPlaceHinge::Metrics m = PrintInPlaceHinge::metrics(p, profile);
  const double c = m.clearance.value;
  const double r = m.knuckleRadius.value;
  const double t = p.thickness.value;
  const double w = p.leafWidth.value;
  const double a = m.gussetEnd.value;
  // Where the other leaf's knuckles turn, the leaf keeps its plain strip beyond s = e, c away from
  // them. The gusset's foot stops with the knuckle: cut at s = e, it would stand as a fin thinning
  // to an edge, too thin to print.
  const double e = r + c;
  const std::int64_t n = p.knuckles;
  // Leaf A, on -y, keeps the even knuckles, leaf B the odd ones.
  const auto owns = [&](std::int64_t k) { return (k % 2 == 0) == (side < 0); };

  // The section, (W, 0), (W, t), (a, t), then the gusset up to the knuckle and round it to its foot
  // on the bed; the gusset's point above s = e is added, where the knuckle's end face meets the
  // cut-back's top.
  Profile2D::Contour full = PrintInPlaceHinge::leafSection(p, profile).contours.front();
  const Point2D gussetTop = full[3];
  const double ze = t + (gussetTop.y.value - t) * (a - e) / (a - gussetTop.x.value);
  full.insert(full.begin() + 3, Point2D{e, ze});
  const double foot = full.back().x.value;
  const std::vector<Point2D> ownWalls(full.begin() + 2, full.end());
  const std::vector<Point2D> cutWalls = {{e, t}, {e, 0}};
  Profile2D::Contour between = {{e, 0}, {e, t}, {a, t}};
  between.insert(between.end(), full.begin() + 3, full.end());
  const Profile2D::Contour stripOnly = {{e, 0}, {w, 0}, {w, t}, {e, t}};
  // Leaf A's pin runs on through B's knuckles; B is bored for it with the clearance all round.
  const Profile2D::Contour pinHole = axisHole(side < 0 ? m.pinRadius : m.pinRadius + m.clearance, m.knuckleRadius);
  Profile2D::Contour pin = pinHole;
  std::reverse(pin.begin(), pin.end());
  const auto sectionOf = [&](std::int64_t k) {
    if (owns(k)) {
      return side < 0 ? Profile2D(full) : Profile2D(std::vector<Profile2D::Contour>{full, pinHole});
    }
    return side < 0 ? Profile2D(std::vector<Profile2D::Contour>{stripOnly, pin}) : Profile2D(stripOnly);
  };

  // Where the segments meet along x: a knuckle's cut-back takes the gaps on both its sides.
  std::vector<double> bounds = {-p.length.value / 2};
  for (std::int64_t k = 1; k < n; ++k) {
    const double x = PrintInPlaceHinge::knuckleStart(p, profile, k).value;
    bounds.push_back(owns(k) ? x : x - c);
  }
  bounds.push_back(p.length.value / 2);

  FacetedSolid faces;
  // The section's plane: (s, z) with s = side · y, looking along side · x.
  const FacetedSolid::Frame across{{0, side, 0}, {0, 0, 1}};
  const auto depths = [&](double x0, double x1) {
    return std::pair<double, double>{std::min(side * x0, side * x1), std::max(side * x0, side * x1)};
  };
  faces.addFace(across, sectionOf(0), side * bounds.front(), side < 0);
  faces.addFace(across, sectionOf(n - 1), side * bounds.back(), side > 0);
  Profile2D::Contour bed;
  Profile2D::Contour top;
  for (std::int64_t k = 0; k < n; ++k) {
    const auto [from, to] = depths(bounds[k], bounds[k + 1]);
    if (owns(k)) {
      addChainWalls(faces, across, ownWalls, from, to);
      if (side > 0) {
        faces.addWalls(across, pinHole, from, to);
      }
    } else {
      addChainWalls(faces, across, cutWalls, from, to);
      if (side < 0) {
        faces.addWalls(across, pin, from, to);
      }
    }
    if (k > 0) {
      // The face between a knuckle and a cut-back looks towards the cut-back.
      faces.addFace(across, Profile2D(std::vector<Profile2D::Contour>{between, pinHole}), side * bounds[k],
                    owns(k) == (side < 0));
    }
    const double start = owns(k) ? foot : e;
    bed.push_back({bounds[k], start});
    bed.push_back({bounds[k + 1], start});
    const double topStart = owns(k) ? a : e;
    top.push_back({bounds[k], topStart});
    top.push_back({bounds[k + 1], topStart});
  }
  for (Profile2D::Contour* outline : {&bed, &top}) {
    outline->push_back({bounds.back(), w});
    outline->push_back({bounds.front(), w});
  }
  {
    const auto [from, to] = depths(bounds.front(), bounds.back());
    faces.addWall(across, {w, 0}, {w, t}, from, to);
  }
  std::vector<Profile2D::Contour> bedFace = {onPlan(bed, side)};
  std::vector<Profile2D::Contour> topFace = {onPlan(top, side)};
  const std::optional<ScrewWay> way = drawnScrewWay(p, profile);
  if (way) {
    for (const Point2D& at : screwCentres(p, profile, side)) {
      way->draw(faces, at, t, bedFace, topFace);
    }
  }
  faces.addFace(FacetedSolid::horizontal, Profile2D(std::move(bedFace)), 0, false);
  faces.addFace(FacetedSolid::horizontal, Profile2D(std::move(topFace)), t, true);
  const Solid leaf = faces.solid();
  if (way) {
    return leaf;
  }
  // Polyholes, or a countersink reaching the gusset or another hole: the helper's cutters.
  const std::vector<Solid> screw =
      screwHoleCutters(p.screwSize, m.holeDiameter, p.countersunk, p.thickness, std::nullopt, p.thickness + 1, profile);
  std::vector<Solid> cutters = {leaf};
  for (const Point2D& at : screwCentres(p, profile, side)) {
    for (const Solid& cutter : screw) {
      cutters.push_back(cutter.translated(at.x, at.y, 0));
    }
  }
  return Solid::batchBoolean(cutters, BooleanOperation::subtract);
}

}  // namespace

PrintInPlaceHinge::Leaves PrintInPlaceHinge::leaves(const Parameters& p, const PrintProfile& profile) {
  requireCount(p.knuckles, knuckleRange, "knuckles");
  requireCount(p.screwHoles, screwHoleRange, "screwHoles");
  requirePositive(p.length, "length");
  requirePositive(p.leafWidth, "leafWidth");
  requirePositive(p.thickness, "thickness");
  requirePositive(p.knuckleDiameter, "knuckleDiameter");
  requirePositive(p.pinDiameter, "pinDiameter");
  const Metrics m = metrics(p, profile);
  const Millimeters c = m.clearance;
  const Millimeters r = m.knuckleRadius;
  const Millimeters lk = m.knuckleLength;
  // Built without a gap, the leaves would fuse into one block that looks like a hinge.
  if (!(c > Millimeters::zero)) {
    throw GeometryError::invalidParameter("fitClearance",
                                          "jeu d'ajustement nul : la charnière ne pourrait pas tourner.");
  }
  if (!(lk > Millimeters::zero)) {
    throw GeometryError::invalidParameter("knuckles", "nœuds trop nombreux pour la longueur.");
  }
  if (!(m.pinRadius + c < r)) {
    throw GeometryError::invalidParameter("pinDiameter", "axe aussi large que les nœuds.");
  }
  if (!(p.thickness <= p.knuckleDiameter)) {
    throw GeometryError::invalidParameter("thickness", "ailes plus épaisses que les nœuds.");
  }
  if (!(p.leafWidth > m.gussetEnd)) {
    throw GeometryError::invalidParameter("leafWidth", "ailes trop étroites pour les nœuds.");
  }

  return {drawnLeaf(p, profile, -1), drawnLeaf(p, profile, 1)};
}

Solid PrintInPlaceHinge::makeSolid(const Parameters& p, const PrintProfile& profile) {
  // The leaves never meet: their meshes side by side are their union, without the Boolean that
  // would search the knuckles for contacts that are not there.
  const Leaves both = leaves(p, profile);
  Mesh mesh = both.a.toMesh();
  const Mesh b = both.b.toMesh();
  const auto offset = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), b.vertices.begin(), b.vertices.end());
  mesh.triangles.reserve(mesh.triangles.size() + b.triangles.size());
  for (const auto& [i, j, k] : b.triangles) {
    mesh.triangles.push_back({i + offset, j + offset, k + offset});
  }
  return Solid(mesh);
}

}  // namespace zelto
