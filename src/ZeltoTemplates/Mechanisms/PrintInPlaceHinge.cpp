#include "ZeltoTemplates/Mechanisms/PrintInPlaceHinge.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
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

// A prism along x from `from` to `to` of a section drawn in the plane (s, z), with s = +y for
// `side` 1 and s = -y for `side` -1, stitched from its two end sections: the coordinates stay
// exactly those of the section, with no turn about an axis to round them.
Solid prismAlongX(const Profile2D& section, double side, Millimeters from, Millimeters to) {
  // The section's counter-clockwise contours face +x on the +y side and -x on the other: the
  // stack runs the way they face.
  const double ends[] = {side > 0 ? from.value : to.value, side > 0 ? to.value : from.value};
  std::vector<Solid::Ring> rings;
  for (const double x : ends) {
    Solid::Ring ring;
    for (const Profile2D::Contour& contour : section.contours) {
      std::vector<Solid::RingPoint> points;
      points.reserve(contour.size());
      for (const Point2D& q : contour) {
        points.push_back({x, side * q.x.value, q.y.value});
      }
      ring.push_back(std::move(points));
    }
    rings.push_back(std::move(ring));
  }
  return Solid::stitched(rings, section);
}

// The standard circle of `radius` about the axis, clockwise: a hole in a section.
Profile2D::Contour axisHole(Millimeters radius, Millimeters axisHeight) {
  Profile2D::Contour circle =
      Profile2D::circle(radius, Tessellation::standard).translated(0, axisHeight).contours.front();
  std::reverse(circle.begin(), circle.end());
  return circle;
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
      FunctionalDimension(Vector3D{l, 0, 0}, Vector3D{l, w, 0}, Axis::y, {View::top}, 1, false, "leafWidth", true,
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

  const Profile2D section = leafSection(p, profile);
  const Millimeters t = p.thickness;
  // Where the other leaf's knuckles turn, a leaf keeps only its strip, c away from them at the
  // sides and beyond s = R + c: the cut reaches 1 mm past the knuckle's far side, top and bed.
  const Profile2D cutBack = Profile2D::rectangle(2 * r + 1 + c, 2 * r + 2).translated((c - 1) / 2, r);
  const auto cutBacks = [&](const Profile2D& cut, std::int64_t firstKnuckle, double side, std::vector<Solid>& cutters) {
    for (std::int64_t j = firstKnuckle; j < p.knuckles; j += 2) {
      const Millimeters x = knuckleStart(p, profile, j);
      cutters.push_back(prismAlongX(cut, side, x - c, x + lk + c));
    }
  };
  // Each screw's way through the leaf: the clearance hole, and the sink that seats the head flush
  // with the leaf's top face.
  const std::vector<Solid> screw =
      screwHoleCutters(p.screwSize, m.holeDiameter, p.countersunk, t, std::nullopt, t + 1, profile);
  const auto screwCutters = [&](double side, std::vector<Solid>& cutters) {
    const Millimeters y = side * (r + c + p.leafWidth) / 2;
    for (std::int64_t j = 0; j < p.screwHoles; ++j) {
      const Millimeters x =
          -p.length / 2 + (static_cast<double>(j) + 0.5) * p.length / static_cast<double>(p.screwHoles);
      for (const Solid& cutter : screw) {
        cutters.push_back(cutter.translated(x, y, 0));
      }
    }
  };

  // Leaf A, on -y, keeps the even knuckles. Where B's turn, its cut-backs spare the pin, which
  // thus runs through B's knuckles from one of A's to the next, and on to the end when the last
  // knuckle is B's: no Boolean joins it to the leaf.
  Profile2D sparingThePin = cutBack;
  sparingThePin.contours.push_back(axisHole(m.pinRadius, r));
  std::vector<Solid> cutA = {prismAlongX(section, -1, -p.length / 2, p.length / 2)};
  cutBacks(sparingThePin, 1, -1, cutA);
  screwCutters(-1, cutA);
  const Solid a = Solid::batchBoolean(cutA, BooleanOperation::subtract);

  // Leaf B, on +y, keeps the odd knuckles, bored through for the pin with the clearance all round.
  Profile2D bored = section;
  bored.contours.push_back(axisHole(m.pinRadius + c, r));
  std::vector<Solid> cutB = {prismAlongX(bored, 1, -p.length / 2, p.length / 2)};
  cutBacks(cutBack, 0, 1, cutB);
  screwCutters(1, cutB);
  const Solid b = Solid::batchBoolean(cutB, BooleanOperation::subtract);
  return {a, b};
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
