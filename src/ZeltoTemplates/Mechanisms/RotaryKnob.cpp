#include "ZeltoTemplates/Mechanisms/RotaryKnob.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <utility>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Mechanisms/SectionStack.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Severity = ValidationIssue::Severity;

constexpr ClosedRange<std::int64_t> fluteRange{0, RotaryKnob::mostFlutes};
using std::numbers::pi;

double shortestEdge(const Profile2D::Contour& contour) {
  double shortest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const Point2D a = contour[i];
    const Point2D b = contour[(i + 1) % contour.size()];
    shortest = std::min(shortest, std::hypot((b.x - a.x).value, (b.y - a.y).value));
  }
  return shortest;
}

// How far the bed's edges may be bevelled under the flutes, whose edges the bevel must keep. The
// bevel insets the outline vertex for vertex; where a flute leaves a ridge the outline turns by the
// sharp angle θ between the two circles, and that corner's vertex slides d / tan(θ/2) along each
// edge, which it must not pass the end of.
Millimeters fluteBevelBound(const RotaryKnob::Metrics& m, const Profile2D& outline) {
  const double corner = std::acos((m.fluteRadius / (2 * m.radius.value)).value);
  return std::min(m.fluteRadius.value / 2, shortestEdge(outline.contours.front()) * std::tan(corner / 2));
}

}  // namespace

RotaryKnob::Metrics RotaryKnob::metrics(const Parameters& p) {
  Metrics m{};
  m.radius = p.diameter / 2;
  m.pointerWidth = p.diameter / 20;
  if (p.flutes > 0) {
    // The flutes take half the circumference.
    m.fluteRadius = pi * m.radius / (2 * static_cast<double>(p.flutes));
    m.fluteHalfAngle = 2 * std::asin((m.fluteRadius / (2 * m.radius.value)).value);
  }
  m.innerRadius = m.radius - m.fluteRadius;
  return m;
}

Profile2D RotaryKnob::outline(const Parameters& p) {
  const Metrics m = metrics(p);
  if (p.flutes <= 0) {
    return Profile2D::circle(m.radius, Tessellation::standard);
  }
  const Millimeters r = m.radius;
  const Millimeters f = m.fluteRadius;
  const double beta = m.fluteHalfAngle;
  const double step = 2 * pi / static_cast<double>(p.flutes);
  // Flute k is centred on the body circle at φk, half a step off +y so that a ridge faces the pointer.
  const auto centreAngle = [&](std::int64_t k) { return pi / 2 + step / 2 + step * static_cast<double>(k); };
  const std::int64_t ridgeSegments = standardArcSegments(r, step - 2 * beta);
  const std::int64_t fluteSegments = std::max<std::int64_t>(2, standardArcSegments(f, pi - beta));

  std::vector<Point2D> points;
  points.reserve(static_cast<std::size_t>(p.flutes * (ridgeSegments + fluteSegments)));
  for (std::int64_t k = 0; k < p.flutes; ++k) {
    const double phi = centreAngle(k);
    // Clockwise about the flute's centre, from where it leaves the body circle at φk − β, through
    // its deepest point, to where it meets it again at φk + β.
    const double cx = r.value * std::cos(phi);
    const double cy = r.value * std::sin(phi);
    const double from = phi + 1.5 * pi - beta / 2;
    for (std::int64_t j = 0; j <= fluteSegments; ++j) {
      const double angle = from - (pi - beta) * static_cast<double>(j) / static_cast<double>(fluteSegments);
      points.push_back({cx + f.value * std::cos(angle), cy + f.value * std::sin(angle)});
    }
    // The ridge's inner points, up to the next flute.
    for (std::int64_t j = 1; j < ridgeSegments; ++j) {
      const double angle = phi + beta + (step - 2 * beta) * static_cast<double>(j) / static_cast<double>(ridgeSegments);
      points.push_back({r.value * std::cos(angle), r.value * std::sin(angle)});
    }
  }
  return Profile2D(std::move(points));
}

ParameterSchema RotaryKnob::schema() {
  const char* knobSection = "Bouton";
  std::vector<ParameterField> fields = {
      ParameterField("diameter", "Diamètre", "Diamètre extérieur du bouton.", Kind::length({8, 80}, 0.5, 30),
                     knobSection),
      ParameterField("height", "Hauteur", "Hauteur du bouton.", Kind::length({5, 60}, 0.5, 16), knobSection),
      ParameterField("flutes", "Cannelures", "Rainures verticales pour la prise ; 0 pour un bouton lisse.",
                     Kind::integer(fluteRange, 18), knobSection),
      ParameterField("pointer", "Repère", "Rainure sur le dessus, alignée sur le méplat.", Kind::toggle(true),
                     knobSection),
  };
  for (ParameterField& field : ShaftBore::fields({2, 20}, 0.05, 6, ShaftProfile::dFlat, 1.5)) {
    fields.push_back(std::move(field));
  }
  fields.emplace_back("boreDepth", "Profondeur de l'alésage", "Profondeur du trou borgne, depuis le dessous.",
                      Kind::length({3, 50}, 0.5, 12), "Alésage");
  return ParameterSchema(std::move(fields));
}

std::vector<RotaryKnob::Parameters> RotaryKnob::examples() {
  using enum ShaftProfile;
  return {
      {30, 16, 18, true, dFlat, 6, 1.5, 12},
      {20, 14, 12, true, dFlat, 6, 1.5, 10},
      {50, 20, 0, true, round, 8, 1.5, 15},
      {40, 18, 24, false, round, 6.35, 1.5, 14},
  };
}

std::vector<ValidationIssue> RotaryKnob::Parameters::validationIssues(const PrintProfile& profile) const {
  const Metrics m = metrics(*this);
  std::vector<ValidationIssue> issues;
  if (flutes > 0 && m.fluteRadius < profile.nozzleDiameter) {
    issues.emplace_back("flutes", "Cannelures plus fines que la buse : elles seront peu marquées.", Severity::warning);
  }
  // Two nozzle lines of roof over the bore, under the pointer's groove when there is one.
  if (boreDepth > height - profile.minimumWall() - (pointer ? pointerDepth : 0)) {
    issues.emplace_back("boreDepth", "Alésage trop profond pour la hauteur du bouton.", Severity::blocking);
  }
  shaftBore().appendIssues(m.innerRadius, profile, issues);
  return issues;
}

LocalizedText RotaryKnob::shortDescription(const Parameters& p) {
  return LocalizedText("Bouton Ø %@ × %@ mm", {formattedNumber(p.diameter.value), formattedNumber(p.height.value)});
}

std::vector<FunctionalDimension> RotaryKnob::dimensions(const Parameters& p, const PrintProfile&) {
  using Axis = FunctionalDimension::Axis;
  using View = FunctionalDimension::View;
  const Millimeters r = p.diameter / 2;
  const Millimeters h = p.height;
  const Millimeters y = -p.bore / 2;
  return {
      featureDimension(Vector3D{-r, 0, h}, Vector3D{r, 0, h}, Axis::x, View::top, "diameter",
                       FunctionalDimension::Symbol::diameter),
      featureDimension(Vector3D{r, 0, 0}, Vector3D{r, 0, h}, Axis::z, View::front, "height"),
      p.shaftBore().dimension(h / 2),
      featureDimension(Vector3D{0, y, 0}, Vector3D{0, y, p.boreDepth}, Axis::z, View::sectionB, "boreDepth"),
  };
}

std::optional<Millimeters> RotaryKnob::sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters(0); }

Solid RotaryKnob::makeSolid(const Parameters& p, const PrintProfile& profile) {
  requireCount(p.flutes, fluteRange, "flutes");
  requirePositive(p.diameter, "diameter");
  requirePositive(p.height, "height");
  requirePositive(p.boreDepth, "boreDepth");
  // A bore through the top would leave nothing for the knob to press on.
  if (!(p.boreDepth < p.height)) {
    throw GeometryError::invalidParameter("boreDepth", "alésage plus profond que le bouton.");
  }
  const Metrics m = metrics(p);
  const ShaftBore bore = p.shaftBore();
  const Millimeters reach = bore.reach(profile);
  if (!(reach < m.innerRadius)) {
    throw GeometryError::invalidParameter("bore", "alésage plus large que le fond des cannelures.");
  }

  const Millimeters h = p.height;
  const Millimeters r = m.radius;
  std::vector<Solid> cutters;
  if (p.pointer) {
    const Millimeters from = 0.4 * r;
    const Millimeters to = r + 1;
    cutters.push_back(Solid::box(m.pointerWidth, to - from, 2).translated(0, (from + to) / 2, h - pointerDepth));
  }
  const Profile2D section = outline(p);
  const Millimeters chamfer = std::min(
      {profile.edgeRadius, h / 4, (m.innerRadius - reach) / 4, p.flutes > 0 ? fluteBevelBound(m, section) : h / 4});
  // The outline bevelled as a section of its own and the bore's edge by its flared cutter: the
  // same bevel as the kernel's chamfer of the whole bed face, without its Booleans over every flute.
  const std::vector<Solid> bores = bore.drawnCutters(p.boreDepth, chamfer, profile);
  cutters.insert(cutters.end(), bores.begin(), bores.end());
  return stackedPrism(section, h, chamfer).subtracting(cutters);
}

}  // namespace zelto
