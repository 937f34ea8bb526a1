#include "ZeltoTemplates/Storage/HingedBox.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/BoundingBox.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/FacetedSolid.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Severity = ValidationIssue::Severity;

constexpr ClosedRange<std::int64_t> formKnuckles{3, HingedBox::mostKnuckles};
constexpr double faceGuard = 1e-3;

// A block given by its lower and upper faces along each axis.
Solid block(double x0, double x1, double y0, double y1, double z0, double z1) {
  return Solid::box(x1 - x0, y1 - y0, z1 - z0).translated((x0 + x1) / 2, (y0 + y1) / 2, z0);
}

// The measures of the hinge, shared by its knuckles, their supports and the pin hole.
struct Hinge {
  double radius;     // R
  double length;     // L, of one knuckle
  double clearance;  // c, between knuckles and around the pin
  double axisY;      // the axis runs along x at (axisY, axisZ)
  double axisZ;

  Hinge(const HingedBox::Parameters& p, const PrintProfile& profile)
      : radius(p.knuckleRadius(profile).value),
        length(p.knuckleLength(profile)),
        clearance(profile.fitClearance.value),
        axisY(p.depth.value / 2 + radius),
        axisZ((p.height + p.lidThickness).value - radius) {}

  // A cylinder on the axis from x0 to x1.
  Solid onAxis(double cylinderRadius, double x0, double x1) const {
    return Solid::cylinder(cylinderRadius, x1 - x0, Tessellation::standard)
        .rotated(Degrees(0), Degrees(90), Degrees(0))
        .translated(x0, axisY, axisZ);
  }
};

// Sections across the hinge axis are drawn in (y, z) and extruded along x: a knuckle and its
// support are one prism, where a hull, a cut and a union of solids would cost a hundred
// milliseconds each.
using HingeSection = Profile2D::Contour;

double cross2(const Point2D& o, const Point2D& a, const Point2D& b) {
  return (a.x - o.x).value * (b.y - o.y).value - (a.y - o.y).value * (b.x - o.x).value;
}

// The convex hull of `points`, counter-clockwise, without collinear points (monotone chain).
HingeSection hingeHull(HingeSection points) {
  std::sort(points.begin(), points.end(),
            [](const Point2D& a, const Point2D& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  HingeSection hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross2(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && cross2(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k - 1);
  return hull;
}

// The part of a convex counter-clockwise section on one side of the line z = `level`: below it when
// `below`. Points on the line are kept; crossings land exactly on it.
HingeSection hingeClipped(const HingeSection& section, double level, bool below) {
  const auto inside = [&](const Point2D& p) { return below ? p.y.value <= level : p.y.value >= level; };
  HingeSection kept;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const Point2D& a = section[i];
    const Point2D& b = section[(i + 1) % section.size()];
    if (inside(a)) kept.push_back(a);
    if (inside(a) != inside(b) && a.y.value != level && b.y.value != level) {
      const double f = (level - a.y.value) / (b.y - a.y).value;
      kept.push_back({a.x + (b.x - a.x) * f, Millimeters(level)});
    }
  }
  return kept;
}

// The index of the edge of `section` that runs along the line z = `level`, if any.
std::optional<std::size_t> hingeEdgeOnLevel(const HingeSection& section, double level) {
  for (std::size_t i = 0; i < section.size(); ++i) {
    if (section[i].y.value == level && section[(i + 1) % section.size()].y.value == level) return i;
  }
  return std::nullopt;
}

// The union of two convex counter-clockwise sections lying on either side of the line z = `level`
// and meeting along it, the second's edge on the line within the first's.
HingeSection hingeJoined(const HingeSection& first, const HingeSection& second, double level) {
  const std::optional<std::size_t> e = hingeEdgeOnLevel(first, level);
  const std::optional<std::size_t> f = hingeEdgeOnLevel(second, level);
  if (second.size() < 3 || !f) return first;
  if (!e) return second;
  HingeSection joined;
  const auto append = [&](const Point2D& p) {
    constexpr double weld = 1e-9;  // crossings of the same circle edge computed twice
    if (joined.empty() || std::abs((p.x - joined.back().x).value) > weld || p.y != joined.back().y) {
      joined.push_back(p);
    }
  };
  for (std::size_t k = 1; k <= first.size(); ++k) append(first[(*e + k) % first.size()]);
  for (std::size_t k = 1; k <= second.size(); ++k) append(second[(*f + k) % second.size()]);
  if (std::abs((joined.front().x - joined.back().x).value) <= 1e-9 && joined.front().y == joined.back().y) {
    joined.pop_back();
  }
  return joined;
}

struct HingeParts {
  std::vector<Solid> boxKnuckles, lidKnuckles;  // each knuckle of a side in one solid, if any
  std::vector<Solid> boxEnvelopes, lidEnvelopes;
};

const FacetedSolid::Frame acrossHinge{{0, 1, 0}, {0, 0, 1}};  // (y, z), depth x

// Knuckle `i` runs from x0 to x1.
std::pair<double, double> knuckleSpan(const HingedBox::Parameters& p, const Hinge& hinge, std::int64_t i) {
  const double x0 = -0.4 * p.width.value + static_cast<double>(i) * (hinge.length + hinge.clearance);
  return {x0, x0 + hinge.length};
}

HingeSection knuckleCircle(const Hinge& hinge) {
  return Profile2D::circle(Millimeters(hinge.radius), Tessellation::standard)
      .translated(Millimeters(hinge.axisY), Millimeters(hinge.axisZ))
      .contours.front();
}

// Widened by the fit clearance rather than compensated: the pin slides, it is not screwed. The
// pin hole runs through the knuckles alone, so it is drawn in their section.
Profile2D pinHoleSection(const HingedBox::Parameters& p, const Hinge& hinge) {
  return FacetedSolid::reversed(
      Profile2D::circle(p.pinDiameter / 2 + Millimeters(hinge.clearance), Tessellation::standard)
          .translated(Millimeters(hinge.axisY), Millimeters(hinge.axisZ)));
}

// A knuckle and its support in section: the hull of the knuckle and the strip from `stripY` to
// `backY` between heights z0 and z1, kept on the near side of the line z = h (below it when
// `below`), and the knuckle beyond that line. Knuckle points behind `backY` stay out of the hull.
HingeSection supportSection(const Hinge& hinge, double h, double stripY, double backY, double z0, double z1,
                            bool below) {
  const HingeSection knuckle = knuckleCircle(hinge);
  HingeSection points;
  for (const Point2D& point : knuckle) {
    if (point.x.value > backY) points.push_back(point);
  }
  for (const double y : {stripY, backY}) {
    for (const double z : {z0, z1}) points.push_back({Millimeters(y), Millimeters(z)});
  }
  return hingeJoined(hingeClipped(hingeHull(points), h, below), hingeClipped(knuckle, h, !below), h);
}

// Even knuckles hang on the back wall's top, odd ones on the lid's back edge; each support is cut
// so that it neither rises above the walls nor hangs below the lid. `withBoxKnuckles` false leaves
// the box's knuckles to the drawn box, `withLidKnuckles` false the lid's to the drawn lid.
HingeParts hingeParts(const HingedBox::Parameters& p, const Hinge& hinge, bool withBoxKnuckles, bool withLidKnuckles) {
  const double d = p.depth.value;
  const double h = p.height.value;
  const double t = p.wallThickness.value;
  const double H = h + p.lidThickness.value;
  const double R = hinge.radius;
  const double c = hinge.clearance;
  const Profile2D pinHole = pinHoleSection(p, hinge);
  const Profile2D boxSection =
      FacetedSolid::joined({Profile2D(supportSection(hinge, h, d / 2 - t, d / 2, H - 4 * R, h, true)), pinHole});
  const Profile2D lidSection =
      FacetedSolid::joined({Profile2D(supportSection(hinge, h, d / 2 - 2 * R, d / 2, h, H, false)), pinHole});
  FacetedSolid boxKnuckles;
  FacetedSolid lidKnuckles;
  HingeParts parts;
  for (std::int64_t i = 0; i < p.knuckles; ++i) {
    const auto [x0, x1] = knuckleSpan(p, hinge, i);
    // A micrometre short of the neighbouring knuckles' end faces: coinciding faces would send
    // every cut to the mesh engine's slow exact pass.
    Solid envelope = hinge.onAxis(R + c, x0 - c + faceGuard, x1 + c - faceGuard);
    FacetedSolid& knuckles = i % 2 == 0 ? boxKnuckles : lidKnuckles;
    const Profile2D& region = i % 2 == 0 ? boxSection : lidSection;
    knuckles.addFace(acrossHinge, region, x0, false);
    knuckles.addStandingPrism(acrossHinge, region, x0, x1);
    (i % 2 == 0 ? parts.boxEnvelopes : parts.lidEnvelopes).push_back(std::move(envelope));
  }
  if (p.knuckles > 0 && withBoxKnuckles) parts.boxKnuckles.push_back(boxKnuckles.solid());
  if (p.knuckles > 1 && withLidKnuckles) parts.lidKnuckles.push_back(lidKnuckles.solid());
  return parts;
}

// The straight part of an outline's back, where the knuckles stand: its edge at the largest y, run
// towards -x, from A to B.
struct OutlineBack {
  std::size_t edge;
  double y, xA, xB;
};

std::optional<OutlineBack> outlineBack(const HingeSection& outline) {
  double y = -std::numeric_limits<double>::infinity();
  for (const Point2D& point : outline) y = std::max(y, point.y.value);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Point2D& a = outline[i];
    const Point2D& b = outline[(i + 1) % outline.size()];
    if (a.y.value == y && b.y.value == y && a.x > b.x) return OutlineBack{i, y, a.x.value, b.x.value};
  }
  return std::nullopt;
}

using Spans = std::vector<std::pair<double, double>>;

// The spans of the box's knuckles (`first` 0) or the lid's (`first` 1), when they all stand on the
// straight part of the back.
std::optional<Spans> standingSpans(const HingedBox::Parameters& p, const Hinge& hinge, const OutlineBack& back,
                                   std::int64_t first) {
  Spans spans;
  for (std::int64_t i = first; i < p.knuckles; i += 2) spans.push_back(knuckleSpan(p, hinge, i));
  if (!spans.empty() && !(back.xB < spans.front().first && spans.back().second < back.xA)) return std::nullopt;
  return spans;
}

// A support's section beyond the back, when its edge along the line z = h, where it meets the rim
// or the lid's underside, is a step of its own.
std::optional<HingeSection> standingSection(const Hinge& hinge, double h, double backY, double z0, double z1,
                                            bool below) {
  HingeSection support = supportSection(hinge, h, backY, backY, z0, z1, below);
  const bool stepped = std::any_of(support.begin(), support.end(), [&](const Point2D& point) {
    return point.y.value == h && point.x.value > backY + 1e-6;
  });
  if (!stepped) return std::nullopt;
  return support;
}

Point2D hingePoint(double u, double v) { return {Millimeters(u), Millimeters(v)}; }

// The outline from B round to A, passing the corners of the supports standing on its back.
HingeSection outlinePassing(const HingeSection& outline, const OutlineBack& back, const Spans& spans) {
  HingeSection passing;
  for (std::size_t i = 0; i < outline.size(); ++i) passing.push_back(outline[(back.edge + 1 + i) % outline.size()]);
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
    passing.insert(passing.end(), {hingePoint(span->second, back.y), hingePoint(span->first, back.y)});
  }
  return passing;
}

// The outline's walls from z0 to z1, but its back.
void addSideWalls(FacetedSolid& surface, const HingeSection& outline, const OutlineBack& back, double z0, double z1) {
  for (std::size_t i = 0; i < outline.size(); ++i) {
    if (i != back.edge)
      surface.addWall(FacetedSolid::horizontal, outline[i], outline[(i + 1) % outline.size()], z0, z1);
  }
}

// Each support: both ends, and its walls but the edge it stands on the back by.
void addSupports(FacetedSolid& surface, const HingeSection& support, const Profile2D& pinHole, const Spans& spans,
                 double backY) {
  const Profile2D ends = FacetedSolid::joined({Profile2D(support), pinHole});
  for (const auto& [x0, x1] : spans) {
    surface.addFace(acrossHinge, ends, x0, false);
    surface.addFace(acrossHinge, ends, x1, true);
    for (std::size_t i = 0; i < support.size(); ++i) {
      const Point2D& a = support[i];
      const Point2D& b = support[(i + 1) % support.size()];
      if (!(a.x.value == backY && b.x.value == backY)) surface.addWall(acrossHinge, a, b, x0, x1);
    }
    surface.addWalls(acrossHinge, pinHole, x0, x1);
  }
}

const FacetedSolid::Frame acrossBack{{1, 0, 0}, {0, 0, 1}};  // (x, z), depth -y

// The box's shell drawn face by face, its knuckles standing on the straight part of its back face:
// floor, walls, the rim and the knuckles' prisms in one surface, no Boolean. Nothing when the
// knuckles reach the back's rounded corners or a knuckle's support meets the rim without a step.
std::optional<Solid> drawnBox(const HingedBox::Parameters& p, const Hinge& hinge, const HingeSection& outline,
                              const HingeSection& cavity) {
  const double h = p.height.value;
  const double t = p.wallThickness.value;
  const double foot = h + p.lidThickness.value - 4 * hinge.radius;  // where the supports leave the back
  const std::optional<OutlineBack> back = outlineBack(outline);
  if (!back || !(0 < t && t < h && foot > 0 && foot < h)) return std::nullopt;
  const std::optional<Spans> spans = standingSpans(p, hinge, *back, 0);
  const std::optional<HingeSection> support = standingSection(hinge, h, back->y, foot, h, true);
  if (!spans || !support) return std::nullopt;

  const FacetedSolid::Frame& xy = FacetedSolid::horizontal;
  FacetedSolid box;
  box.addFace(xy, Profile2D(outline), 0, false);
  addSideWalls(box, outline, *back, 0, h);
  // The back face, notched where the supports stand on it.
  HingeSection backFace = {hingePoint(back->xB, 0), hingePoint(back->xA, 0), hingePoint(back->xA, h)};
  for (auto span = spans->rbegin(); span != spans->rend(); ++span) {
    backFace.insert(backFace.end(), {hingePoint(span->second, h), hingePoint(span->second, foot),
                                     hingePoint(span->first, foot), hingePoint(span->first, h)});
  }
  backFace.push_back(hingePoint(back->xB, h));
  box.addFace(acrossBack, Profile2D(backFace), -back->y, false);
  const Profile2D hollow = FacetedSolid::reversed(Profile2D(cavity));
  box.addFace(xy, FacetedSolid::joined({Profile2D(outlinePassing(outline, *back, *spans)), hollow}), h, true);
  box.addWalls(xy, hollow, t, h);
  box.addFace(xy, Profile2D(cavity), t, true);
  addSupports(box, *support, pinHoleSection(p, hinge), *spans, back->y);
  return box.solid();
}

// The lid's plate drawn face by face with its knuckles standing on its back edge, as the box's.
std::optional<Solid> drawnLid(const HingedBox::Parameters& p, const Hinge& hinge, const HingeSection& outline) {
  const double h = p.height.value;
  const double H = h + p.lidThickness.value;
  const std::optional<OutlineBack> back = outlineBack(outline);
  if (!back || !(h < H)) return std::nullopt;
  const std::optional<Spans> spans = standingSpans(p, hinge, *back, 1);
  const std::optional<HingeSection> support = standingSection(hinge, h, back->y, h, H, false);
  if (!spans || !support) return std::nullopt;

  const FacetedSolid::Frame& xy = FacetedSolid::horizontal;
  FacetedSolid lid;
  const Profile2D faces(outlinePassing(outline, *back, *spans));
  lid.addFace(xy, faces, h, false);
  lid.addFace(xy, faces, H, true);
  addSideWalls(lid, outline, *back, h, H);
  // The back edge between the supports, which take its whole thickness.
  double from = back->xB;
  const auto addBack = [&](double to) {
    const HingeSection piece = {hingePoint(from, h), hingePoint(to, h), hingePoint(to, H), hingePoint(from, H)};
    lid.addFace(acrossBack, Profile2D(piece), -back->y, false);
  };
  for (const auto& [x0, x1] : *spans) {
    addBack(x0);
    from = x1;
  }
  addBack(back->xA);
  addSupports(lid, *support, pinHoleSection(p, hinge), *spans, back->y);
  return lid.solid();
}

// The lug on the box's front face, and the tab with its window hanging from the lid's front edge
// together with the bridge that carries it.
struct Latch {
  Solid lug, tab;
};

Latch latch(const HingedBox::Parameters& p, const PrintProfile& profile) {
  const double w = p.width.value;
  const double d = p.depth.value;
  const double h = p.height.value;
  const double H = h + p.lidThickness.value;
  const double c = profile.fitClearance.value;
  const double half = std::min(w / 4, 20.0) / 2;
  const double front = -d / 2;
  // 1 mm proud of the front face and 0.5 mm into the wall: a ramp below, a flat, a ramp above.
  const Profile2D lugOutline =
      polygonProfile({{front + 0.5, h - 5}, {front - 1, h - 3.5}, {front - 1, h - 3}, {front + 0.5, h - 1.5}});
  // Drawn with y as x and z as y, turned to run across x.
  const Solid lug =
      turnedExtrusion(lugOutline.normalizedWinding(), 2 * half, Degrees(90.0), Degrees(0.0), Degrees(90.0))
          .translated(-half, 0, 0);
  const Solid plate = block(-(half + 2), half + 2, front - c - 2, front - c, h - 6.5, H);
  // The lug sits in the window with the clearance on every side.
  const Solid window = block(-(half + c), half + c, front - c - 3, front - c + 1, h - 5 - c, h - 1.5 + c);
  const Solid bridge = block(-(half + 2), half + 2, front - c - 2, front + 1, h, H);
  return {lug, plate.subtracting(window).union_(bridge)};
}

// Counts drive a loop and negative measures would turn blocks inside out: refused up front.
void requireBuildable(const HingedBox::Parameters& p, const PrintProfile& profile) {
  requireCount(p.knuckles, {0, HingedBox::mostKnuckles}, "knuckles");
  requireNonNegative(p.wallThickness, "wallThickness");
  requireNonNegative(p.lidThickness, "lidThickness");
  requireNonNegative(profile.fitClearance, "fitClearance");
  // The box knuckles' supports start 4 R below the closed lid's top and must start below its underside.
  if (!(p.lidThickness < 4 * p.knuckleRadius(profile))) {
    throw GeometryError::invalidParameter("lidThickness", "dépasse deux diamètres des nœuds de la charnière.");
  }
}

// The box as Booleans make it: the shell, bevelled by `chamfer`, and its knuckles.
Solid shellWithKnuckles(const HingedBox::Parameters& p, const Profile2D& outline, const Profile2D& cavityOutline,
                        const HingeParts& parts, Millimeters chamfer) {
  const Solid cavity = Solid::extrude(cavityOutline, p.height - p.wallThickness + 1).translated(0, 0, p.wallThickness);
  // The bevel stays below the floor's top.
  const Solid shell = chamferingBottom(Solid::extrude(outline, p.height).subtracting(cavity), chamfer);
  std::vector<Solid> boxSolids = {shell};
  boxSolids.insert(boxSolids.end(), parts.boxKnuckles.begin(), parts.boxKnuckles.end());
  return Solid::union_(boxSolids);
}

// The lid as Booleans make it: the plate and its knuckles.
Solid plateWithKnuckles(const HingedBox::Parameters& p, const Profile2D& outline, const HingeParts& parts) {
  std::vector<Solid> lidSolids = {Solid::extrude(outline, p.lidThickness).translated(0, 0, p.height)};
  lidSolids.insert(lidSolids.end(), parts.lidKnuckles.begin(), parts.lidKnuckles.end());
  return Solid::union_(lidSolids);
}

}  // namespace

Millimeters HingedBox::Parameters::knuckleRadius(const PrintProfile& profile) const {
  return pinDiameter / 2 + profile.fitClearance + 2 * profile.recommendedWall();
}

double HingedBox::Parameters::knuckleLength(const PrintProfile& profile) const {
  const double k = static_cast<double>(knuckles);
  return (0.8 * width.value - profile.fitClearance.value * (k - 1)) / k;
}

ParameterSchema HingedBox::schema() {
  const char* boxSection = "Boîte";
  const char* lidSection = "Couvercle";
  const char* hingeSection = "Charnière";
  return ParameterSchema({
      ParameterField("width", "Largeur", "Largeur extérieure de la boîte.", Kind::length({30, 150}, 1, 80), boxSection),
      ParameterField("depth", "Profondeur", "Profondeur extérieure de la boîte.", Kind::length({20, 150}, 1, 60),
                     boxSection),
      ParameterField("height", "Hauteur", "Hauteur du corps, sans le couvercle.", Kind::length({15, 100}, 1, 30),
                     boxSection),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur des parois et du fond.",
                     Kind::length({1.2, 5}, 0.1, 2), boxSection),
      ParameterField("lidThickness", "Épaisseur du couvercle", "Épaisseur de la plaque du couvercle.",
                     Kind::length({1.2, 5}, 0.1, 2), lidSection),
      ParameterField("latch", "Fermoir", "Ergot sur la face avant et languette qui s'y clipse.", Kind::toggle(true),
                     lidSection),
      ParameterField("knuckles", "Nœuds", "Nombre de nœuds de la charnière.", Kind::integer(formKnuckles, 5),
                     hingeSection),
      ParameterField("pinDiameter", "Diamètre de l'axe", "Axe glissé après impression : filament de 1,75 mm ou tige.",
                     Kind::length({1.5, 5}, 0.05, 1.75), hingeSection),
  });
}

std::vector<HingedBox::Parameters> HingedBox::examples() {
  return {
      {80, 60, 30, 2, 2, 5, 1.75, true},
      {90, 70, 40, 2.4, 2.4, 7, 1.75, true},
      {50, 40, 22, 1.6, 1.6, 3, 1.75, false},
      {70, 50, 35, 2, 3, 5, 3, true},
  };
}

std::vector<ValidationIssue> HingedBox::Parameters::validationIssues(const PrintProfile& profile) const {
  const Millimeters R = knuckleRadius(profile);
  if (height < wallThickness + 4 * R) {
    return {{"height", "Boîte trop basse pour sa charnière.", Severity::blocking}};
  }
  if (lidThickness > 2 * R) {
    return {{"lidThickness", "Couvercle plus épais que les nœuds de la charnière.", Severity::blocking}};
  }
  if (knuckleLength(profile) < 4) {
    return {{"knuckles", "Nœuds de moins de 4 mm : trop nombreux pour la largeur.", Severity::blocking}};
  }
  if (wallThickness < profile.minimumWall()) {
    return {{"wallThickness", "Paroi plus fine que deux lignes de buse.", Severity::warning}};
  }
  return {};
}

LocalizedText HingedBox::shortDescription(const Parameters& parameters) {
  return LocalizedText("Boîte à charnière %@ × %@ × %@ mm",
                       {formattedNumber(parameters.width.value), formattedNumber(parameters.depth.value),
                        formattedNumber(parameters.height.value)});
}

std::vector<FunctionalDimension> HingedBox::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double w = parameters.width.value;
  const double h = parameters.height.value;
  const double t = parameters.wallThickness.value;
  return {FunctionalDimension({w / 2 - t, 0, h / 2}, {w / 2, 0, h / 2}, FunctionalDimension::Axis::x,
                              {FunctionalDimension::View::sectionA}, 1, false, "wallThickness", false, false, false,
                              std::nullopt, std::nullopt)};
}

Solid HingedBox::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  requireBuildable(parameters, profile);
  const Parameters& p = parameters;
  const Millimeters t = p.wallThickness;
  const Hinge hinge(p, profile);
  const double chamfer = std::min(t / 2, profile.edgeRadius).value;
  const Profile2D outline =
      Profile2D::roundedRectangle(p.width, p.depth, std::min(p.depth / 4, 2 * t), Tessellation::standard);
  const Profile2D cavityOutline = outline.offset(-t);
  // The bevel would have to be cut from the drawn box: the shell is then bevelled before its knuckles join it.
  const std::optional<Solid> boxDrawn =
      chamfer > 0 ? std::nullopt : drawnBox(p, hinge, outline.contours.front(), cavityOutline.contours.front());
  const std::optional<Solid> lidDrawn = drawnLid(p, hinge, outline.contours.front());
  const HingeParts parts = p.knuckles > 0 ? hingeParts(p, hinge, !boxDrawn, !lidDrawn) : HingeParts{};

  Solid box = boxDrawn ? *boxDrawn : shellWithKnuckles(p, outline, cavityOutline, parts, Millimeters(chamfer));
  if (!parts.lidEnvelopes.empty()) box = box.subtracting(parts.lidEnvelopes);

  Solid lid = lidDrawn ? *lidDrawn : plateWithKnuckles(p, outline, parts);
  if (!parts.boxEnvelopes.empty()) lid = lid.subtracting(parts.boxEnvelopes);

  if (p.latch) {
    const Latch snap = latch(p, profile);
    box = box.union_(snap.lug);
    lid = lid.union_(snap.tab);
  }
  return laidBeside(box, lid.rotated(Degrees(180), Degrees(0), Degrees(0)));
}

}  // namespace zelto
