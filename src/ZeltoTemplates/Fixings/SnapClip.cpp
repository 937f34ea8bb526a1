#include "ZeltoTemplates/Fixings/SnapClip.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema SnapClip::schema() {
  return ParameterSchema({
      ParameterField("tubeDiameter", "Diamètre du tube", "Diamètre extérieur du tube ou de la tige, mesuré.",
                     Kind::length({4, 80}, 0.1, 20), "Clip"),
      ParameterField("grip", "Serrage", "Diamètre intérieur réduit d'autant, pour que le clip serre.",
                     Kind::length({0, 2}, 0.05, 0.3), "Clip"),
      ParameterField("thickness", "Épaisseur radiale", "Épaisseur radiale de l'anneau.",
                     Kind::length({1.2, 6}, 0.1, 2.4), "Clip"),
      ParameterField("width", "Largeur", "Largeur du clip le long du tube.", Kind::length({4, 40}, 0.5, 10), "Clip"),
      ParameterField("opening", "Ouverture", "Angle de l'ouverture par où entre le tube.", Kind::angle({60, 140}, 100),
                     "Clip"),
      ParameterField("mountingTab", "Patte de fixation", "Patte vissable au dos du clip.", Kind::toggle(true),
                     "Fixation"),
      ParameterField("screwSize", "Vis", "Diamètre de la vis de la patte.", Kind::choice(screwSizeOptions(), "M4"),
                     "Fixation", ParameterField::Visibility("mountingTab", {ParameterValue::toggle(true)})),
  });
}

std::vector<SnapClip::Parameters> SnapClip::examples() {
  return {{20, 0.3, 2.4, 10, 100, true, MetricSize::m4},
          {8, 0.2, 1.6, 6, 90, false, MetricSize::m3},
          {32, 0.4, 3, 15, 110, true, MetricSize::m5},
          {12, 0.3, 2, 8, 100, true, MetricSize::m3}};
}

Millimeters SnapClip::Parameters::boreRadius() const { return (tubeDiameter - grip) / 2; }

Millimeters SnapClip::Parameters::screwClearance() const {
  return ReferenceTables::clearanceHole(screwSize, ClearanceSeries::medium);
}

std::vector<ValidationIssue> SnapClip::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  if (thickness < profile.recommendedWall()) {
    issues.push_back({"thickness", "Anneau plus fin que trois lignes de buse : il cassera à l'ouverture.",
                      ValidationIssue::Severity::warning});
  }
  // Tested whatever the ring: a hole wider than the tab would cut the clip in two.
  if (mountingTab && width < 2 * profile.minimumWall() + screwClearance()) {
    issues.push_back({"width", "Clip trop étroit pour le trou de la patte.", ValidationIssue::Severity::blocking});
  } else if (mountingTab && holeLeavesNoWallBetweenFlats(width, screwClearance(), profile)) {
    issues.push_back({"width", "Clip percé par le trou compensé.", ValidationIssue::Severity::blocking});
  }
  return issues;
}

LocalizedText SnapClip::shortDescription(const Parameters& parameters) {
  return LocalizedText("Clip pour tube de %@ mm", {formattedNumber(parameters.tubeDiameter.value)});
}

std::vector<FunctionalDimension> SnapClip::dimensions(const Parameters& parameters, const PrintProfile&) {
  const Millimeters r = parameters.boreRadius();
  const Millimeters top = parameters.width;
  return {FunctionalDimension(Vector3D{-r, 0, top}, Vector3D{r, 0, top}, FunctionalDimension::Axis::x,
                              {FunctionalDimension::View::top}, 1, false, std::nullopt, false, false, false,
                              FunctionalDimension::Symbol::diameter, std::nullopt)};
}

namespace {

// The clip's measures across the tube, in the plane z = 0: the ring's axis at the origin, the
// opening centred on +y.
struct SnapSection {
  double ri;    // bore
  double ro;    // outside
  double t;     // ring thickness, the lips' diameter
  double half;  // half the opening, in radians
  bool tab;
  double tabHalfWidth;  // the tab spans x = ±tabHalfWidth
  double tabTop;        // and y = tabBottom ... tabTop, 0.2 mm into the ring's back
  double tabBottom;
};

Point2D snapPoint(double x, double y) { return {Millimeters(x), Millimeters(y)}; }

// Vertex `j` of the standard polygon of `radius` around `centre`, counter-clockwise from +x.
Point2D snapVertex(Point2D centre, double radius, std::int64_t j, std::int64_t n) {
  const double theta = 2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n);
  return {centre.x + Millimeters(radius * std::cos(theta)), centre.y + Millimeters(radius * std::sin(theta))};
}

std::int64_t snapSegments(double radius) { return Tessellation::standard.segmentsForRadius(Millimeters(radius)); }

// Where the edge of the polygon of `radius` around the origin that spans the direction `angle`
// (radians) crosses the ray from the origin in that direction.
Point2D snapRayCrossing(double radius, double angle) {
  const std::int64_t n = snapSegments(radius);
  const double turns = angle / (2 * std::numbers::pi) * static_cast<double>(n);
  const auto j = static_cast<std::int64_t>(std::floor(turns));
  const Point2D a = snapVertex({}, radius, j, n);
  const Point2D b = snapVertex({}, radius, j + 1, n);
  const double ux = std::cos(angle);
  const double uy = std::sin(angle);
  const double ex = (b.x - a.x).value;
  const double ey = (b.y - a.y).value;
  const double f = -(ux * a.y.value - uy * a.x.value) / (ux * ey - uy * ex);
  return snapPoint(a.x.value + f * ex, a.y.value + f * ey);
}

// The vertices of the polygon of `radius` around the origin strictly between the directions
// `from` and `to` (radians, from < to), counter-clockwise.
std::vector<Point2D> snapArc(double radius, double from, double to) {
  const std::int64_t n = snapSegments(radius);
  const double perTurn = static_cast<double>(n) / (2 * std::numbers::pi);
  std::vector<Point2D> arc;
  for (auto j = static_cast<std::int64_t>(std::floor(from * perTurn)) + 1; static_cast<double>(j) < to * perTurn; ++j) {
    arc.push_back(snapVertex({}, radius, j, n));
  }
  return arc;
}

// The part of the lip on the ray in direction `angle` that stands in the opening, on the side
// `side` (+1: counter-clockwise of the ray, -1: clockwise), counter-clockwise round the lip.
std::vector<Point2D> snapCap(const SnapSection& m, double angle, double side) {
  const double mid = m.ri + m.t / 2;
  const Point2D centre = snapPoint(mid * std::cos(angle), mid * std::sin(angle));
  const std::int64_t n = snapSegments(m.t / 2);
  const double nx = -std::sin(angle) * side;
  const double ny = std::cos(angle) * side;
  const auto distance = [&](const Point2D& p) { return p.x.value * nx + p.y.value * ny; };
  std::vector<Point2D> lip;
  for (std::int64_t k = 0; k < n; ++k) lip.push_back(snapVertex(centre, m.t / 2, k, n));
  // Start where the lip enters the opening.
  std::size_t entry = 0;
  for (std::size_t k = 0; k < lip.size(); ++k) {
    if (distance(lip[k]) <= 0 && distance(lip[(k + 1) % lip.size()]) > 0) entry = k;
  }
  std::vector<Point2D> cap;
  for (std::size_t step = 0; step < lip.size(); ++step) {
    const Point2D& a = lip[(entry + step) % lip.size()];
    const Point2D& b = lip[(entry + step + 1) % lip.size()];
    const double da = distance(a);
    const double db = distance(b);
    if ((da > 0) != (db > 0)) {
      const double f = da / (da - db);
      cap.push_back(snapPoint(a.x.value + f * (b.x - a.x).value, a.y.value + f * (b.y - a.y).value));
    }
    if (db > 0) cap.push_back(b);
  }
  return cap;
}

// The outer polygon from the left cut round the back to the right cut, the tab put in where it
// meets the ring's back.
std::vector<Point2D> snapOuterSide(const SnapSection& m, double left, double right) {
  const std::vector<Point2D> arc = snapArc(m.ro, left, right);
  std::vector<Point2D> side = {snapRayCrossing(m.ro, left)};
  Point2D previous = side.front();
  for (const Point2D& p : arc) {
    const bool below = m.tab && p.y.value < m.tabTop;
    const bool wasBelow = m.tab && previous.y.value < m.tabTop;
    if (below != wasBelow) {
      const double f = (m.tabTop - previous.y.value) / (p.y - previous.y).value;
      const Point2D crossing = snapPoint(previous.x.value + f * (p.x - previous.x).value, m.tabTop);
      if (below) {
        side.insert(side.end(),
                    {crossing, snapPoint(-m.tabHalfWidth, m.tabTop), snapPoint(-m.tabHalfWidth, m.tabBottom),
                     snapPoint(m.tabHalfWidth, m.tabBottom), snapPoint(m.tabHalfWidth, m.tabTop)});
      } else {
        side.push_back(crossing);
      }
    }
    if (!below) side.push_back(p);
    previous = p;
  }
  side.push_back(snapRayCrossing(m.ro, right));
  return side;
}

// The clip's section, counter-clockwise: the ring's back and tab, the right lip, the bore, the left
// lip.
Profile2D snapSection(const SnapSection& m) {
  const double left = std::numbers::pi / 2 + m.half;
  const double right = 2.5 * std::numbers::pi - m.half;
  Profile2D::Contour section = snapOuterSide(m, left, right);
  const std::vector<Point2D> rightCap = snapCap(m, right, 1);
  section.insert(section.end(), rightCap.begin(), rightCap.end());
  section.push_back(snapRayCrossing(m.ri, right));
  const std::vector<Point2D> bore = snapArc(m.ri, left, right);
  section.insert(section.end(), bore.rbegin(), bore.rend());
  section.push_back(snapRayCrossing(m.ri, left));
  const std::vector<Point2D> leftCap = snapCap(m, left, -1);
  section.insert(section.end(), leftCap.begin(), leftCap.end());
  section.erase(std::unique(section.begin(), section.end()), section.end());
  if (section.size() > 1 && section.front() == section.back()) section.pop_back();
  return Profile2D(std::move(section));
}

}  // namespace

Solid SnapClip::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Millimeters ri = parameters.boreRadius();
  const Millimeters t = parameters.thickness;
  const Millimeters ro = ri + t;
  const Millimeters w = parameters.width;
  const double halfOpening = parameters.opening.value * std::numbers::pi / 180 * 0.5;
  const double s = std::sin(halfOpening);
  const double c = std::cos(halfOpening);

  const Millimeters clearance = parameters.screwClearance();
  // Along +y at mid-width, from behind the tab through the ring's back wall into the bore.
  const auto screwHole = [&] {
    return compensatedHole(clearance, 3 * t + Millimeters(2), profile)
        .rotated(-90, 0, 0)
        .translated(0, -ro - 2 * t, w / 2);
  };
  const SnapSection section{ri.value,
                            ro.value,
                            t.value,
                            halfOpening,
                            parameters.mountingTab,
                            (2 * t + clearance / 2).value,
                            (-ro + Millimeters(0.2)).value,
                            (-ro - 2 * t + Millimeters(0.2)).value};
  // The tab must reach past the ring's back where it overlaps it, and the lips' caps must stay apart.
  const double chord = std::sqrt(ro.value * ro.value - section.tabTop * section.tabTop);
  const double mid = (ri + t / 2).value;
  if (ri > Millimeters::zero && t > Millimeters::zero && w > Millimeters::zero && halfOpening > 0 &&
      halfOpening < std::numbers::pi / 2 && mid * s > t.value / 2 &&
      (!parameters.mountingTab || chord < section.tabHalfWidth)) {
    // Drawn in section and extruded: the tab's hole is the one Boolean left.
    const Solid clip = Solid::extrude(snapSection(section), w);
    return parameters.mountingTab ? clip.subtracting(screwHole()) : clip;
  }

  const Solid ring = Solid::tube(ro, ri, w, Tessellation::standard);
  // Reaching twice the outer radius, the wedge cuts the ring's whole thickness at any opening.
  const double reach = 2 * ro.value;
  const Profile2D wedgeOutline =
      polygonProfile({{0, 0}, {-reach * s, reach * c}, {0, reach}, {reach * s, reach * c}}).normalizedWinding();
  const Solid wedge = Solid::extrude(wedgeOutline, w + Millimeters(2)).translated(0, 0, -1);
  const Solid lip = Solid::cylinder(t / 2, w, Tessellation::standard);
  const Solid clip =
      ring.subtracting(wedge).union_(lip.translated(-mid * s, mid * c, 0)).union_(lip.translated(mid * s, mid * c, 0));
  if (!parameters.mountingTab) {
    return clip;
  }

  // Overlapping the ring's back by 0.2 mm so that the two are one body.
  const Solid tab = Solid::box(4 * t + clearance, 2 * t, w).translated(0, -ro - t + Millimeters(0.2), 0);
  const Solid bore = Solid::cylinder(ri, w + Millimeters(2), Tessellation::standard).translated(0, 0, -1);
  return clip.union_(tab).subtracting(std::vector<Solid>{bore, screwHole()});
}

}  // namespace zelto
