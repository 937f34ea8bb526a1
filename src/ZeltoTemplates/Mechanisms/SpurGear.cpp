#include "ZeltoTemplates/Mechanisms/SpurGear.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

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

constexpr ClosedRange<std::int64_t> teethRange{SpurGear::fewestTeeth, SpurGear::mostTeeth};
using std::numbers::pi;

double involute(double angle) { return std::tan(angle) - angle; }

// The half angle of the thinned tooth at radius r, the tooth centred on angle 0: the flank is an
// involute of the base circle, and radial below it.
double halfAngle(const SpurGear::Metrics& m, Millimeters r) {
  if (r <= m.baseRadius) {
    return m.baseHalfAngle;
  }
  return m.baseHalfAngle - involute(std::acos(m.baseRadius.value / r.value));
}

}  // namespace

SpurGear::Metrics SpurGear::metrics(const Parameters& p, const PrintProfile& profile) {
  const double z = static_cast<double>(p.teeth);
  const Millimeters m = p.module_;
  const double alpha = p.pressureAngle.radians();
  Metrics metrics{};
  metrics.pitchRadius = m * z / 2;
  metrics.baseRadius = metrics.pitchRadius * std::cos(alpha);
  metrics.tipRadius = metrics.pitchRadius + m;
  metrics.rootRadius = metrics.pitchRadius - 1.25 * m;
  // Each flank moves a quarter of the clearance along its normal: a meshing pair keeps half the
  // clearance between the flanks on either side.
  metrics.pitchThickness = pi * m / 2 - profile.fitClearance / (2 * std::cos(alpha));
  metrics.baseHalfAngle = (metrics.pitchThickness / (2 * metrics.pitchRadius.value)).value + involute(alpha);
  metrics.tipHalfAngle = halfAngle(metrics, metrics.tipRadius);
  metrics.tipLand = 2 * metrics.tipRadius * metrics.tipHalfAngle;
  return metrics;
}

Profile2D SpurGear::outline(const Parameters& p, const PrintProfile& profile) {
  const Metrics m = metrics(p, profile);
  const double rb = m.baseRadius.value;
  const double rf = m.rootRadius.value;
  const double ra = m.tipRadius.value;
  const bool radialFlank = rf < rb;
  const double startRoll = std::sqrt(std::pow(std::max(rb, rf) / rb, 2) - 1);
  const double tipRoll = std::sqrt(std::pow(ra / rb, 2) - 1);
  // Points along the involute by equal steps of the roll parameter u: radius rb √(1 + u²), half
  // angle ψb − (u − atan u).
  std::vector<double> flankRadii;
  std::vector<double> flankAngles;
  for (std::int64_t i = 0; i < flankPoints; ++i) {
    const double u = startRoll + (tipRoll - startRoll) * static_cast<double>(i) / (flankPoints - 1);
    flankRadii.push_back(rb * std::sqrt(1 + u * u));
    flankAngles.push_back(m.baseHalfAngle - (u - std::atan(u)));
  }

  const double z = static_cast<double>(p.teeth);
  std::vector<Point2D> points;
  points.reserve(static_cast<std::size_t>(p.teeth) * (2 * flankPoints + 4));
  const auto add = [&](double r, double angle) { points.push_back({r * std::cos(angle), r * std::sin(angle)}); };
  for (std::int64_t k = 0; k < p.teeth; ++k) {
    const double centre = 2 * pi * static_cast<double>(k) / z;
    if (radialFlank) {
      add(rf, centre - m.baseHalfAngle);
    }
    for (std::int64_t i = 0; i < flankPoints; ++i) {
      add(flankRadii[static_cast<std::size_t>(i)], centre - flankAngles[static_cast<std::size_t>(i)]);
    }
    add(ra, centre);
    for (std::int64_t i = flankPoints - 1; i >= 0; --i) {
      add(flankRadii[static_cast<std::size_t>(i)], centre + flankAngles[static_cast<std::size_t>(i)]);
    }
    if (radialFlank) {
      add(rf, centre + m.baseHalfAngle);
    }
    add(rf, centre + pi / z);
  }
  return Profile2D(std::move(points));
}

ParameterSchema SpurGear::schema() {
  const char* teethSection = "Denture";
  const char* hubSection = "Moyeu";
  std::vector<ParameterField> fields = {
      ParameterField("teeth", "Dents", "Nombre de dents de la roue.", Kind::integer(teethRange, 20), teethSection),
      ParameterField("module", "Module",
                     "Diamètre primitif divisé par le nombre de dents ; deux roues qui engrènent ont le même module.",
                     Kind::length({0.5, 6}, 0.05, 1.5), teethSection),
      ParameterField("pressureAngle", "Angle de pression",
                     "20° en général ; deux roues qui engrènent ont le même angle.", Kind::angle({14.5, 30}, 20),
                     teethSection),
      ParameterField("thickness", "Épaisseur", "Largeur de denture, le long de l'axe.", Kind::length({2, 60}, 0.5, 8),
                     teethSection),
  };
  for (ParameterField& field : ShaftBore::fields({1, 50}, 0.1, 5, ShaftProfile::round, 0.5)) {
    fields.push_back(std::move(field));
  }
  fields.emplace_back("hub", "Moyeu", "Manchon sur la face supérieure, pour mieux tenir l'axe.", Kind::toggle(false),
                      hubSection);
  fields.emplace_back("hubDiameter", "Diamètre du moyeu", "Diamètre extérieur du moyeu.",
                      Kind::length({4, 100}, 0.5, 14), hubSection, ParameterField::Visibility::enabled("hub"));
  fields.emplace_back("hubHeight", "Hauteur du moyeu", "Saillie du moyeu au-dessus de la denture.",
                      Kind::length({1, 50}, 0.5, 6), hubSection, ParameterField::Visibility::enabled("hub"));
  return ParameterSchema(std::move(fields));
}

std::vector<SpurGear::Parameters> SpurGear::examples() {
  using enum ShaftProfile;
  return {
      {20, 1.5, 20, 8, round, 5, 0.5, false, 14, 6},
      {40, 1.5, 20, 8, dFlat, 5, 0.5, true, 14, 6},
      {12, 2, 25, 10, keyway, 8, 0.5, false, 14, 6},
      {60, 1, 20, 6, round, 8, 0.5, true, 20, 8},
  };
}

std::vector<ValidationIssue> SpurGear::Parameters::validationIssues(const PrintProfile& profile) const {
  const Metrics m = metrics(*this, profile);
  std::vector<ValidationIssue> issues;
  if (m.tipLand <= Millimeters::zero) {
    issues.emplace_back("teeth", "Dents pointues : ajoutez des dents ou réduisez l'angle de pression.",
                        Severity::blocking);
  } else if (m.tipLand < profile.nozzleDiameter) {
    issues.emplace_back("module", "Sommet des dents plus fin que la buse : augmentez le module.", Severity::warning);
  }
  // Fewer teeth than this and the generating rack undercuts the flanks of a standard gear.
  // Compared as a product, so that the whole limit of 8 teeth at 30° is not moved by the sine's rounding.
  const double sine = std::sin(pressureAngle.radians());
  if (static_cast<double>(teeth) * sine * sine < 2 * (1 - 1e-12)) {
    issues.emplace_back("teeth", "Peu de dents pour cet angle de pression : risque d'interférence à l'engrènement.",
                        Severity::warning);
  }
  const ShaftBore bore = shaftBore();
  bore.appendIssues(m.rootRadius, profile, issues);
  if (hub && hubDiameter / 2 - bore.reach(profile) < profile.minimumWall()) {
    issues.emplace_back("hubDiameter", "Paroi autour de l'alésage plus fine que deux lignes de buse.",
                        Severity::blocking);
  }
  if (hub && hubDiameter / 2 > m.rootRadius) {
    issues.emplace_back("hubDiameter", "Moyeu plus large que le pied des dents.", Severity::blocking);
  }
  return issues;
}

LocalizedText SpurGear::shortDescription(const Parameters& parameters) {
  return LocalizedText("Engrenage %lld dents, module %@",
                       {std::to_string(parameters.teeth), formattedNumber(parameters.module_.value)});
}

std::vector<FunctionalDimension> SpurGear::dimensions(const Parameters& p, const PrintProfile& profile) {
  using Axis = FunctionalDimension::Axis;
  using View = FunctionalDimension::View;
  using Symbol = FunctionalDimension::Symbol;
  const Metrics m = metrics(p, profile);
  const Millimeters t = p.thickness;
  const Millimeters ra = m.tipRadius;
  const Millimeters rp = m.pitchRadius;
  std::vector<FunctionalDimension> dimensions = {
      featureDimension(Vector3D{-ra, 0, t}, Vector3D{ra, 0, t}, Axis::x, View::top, "module", Symbol::diameter),
      FunctionalDimension(Vector3D{-rp, 0, t}, Vector3D{rp, 0, t}, Axis::x, {View::top}, 1, true, "teeth", false, false,
                          false, Symbol::diameter, std::nullopt),
      featureDimension(Vector3D{ra, 0, 0}, Vector3D{ra, 0, t}, Axis::z, View::front, "thickness"),
  };
  const Millimeters height = t + (p.hub ? p.hubHeight : Millimeters::zero);
  dimensions.push_back(p.shaftBore().dimension(height / 2));
  if (p.hub) {
    const Millimeters r = p.hubDiameter / 2;
    const Millimeters top = t + p.hubHeight;
    dimensions.push_back(featureDimension(Vector3D{-r, 0, top}, Vector3D{r, 0, top}, Axis::x, View::top, "hubDiameter",
                                          Symbol::diameter));
    dimensions.push_back(featureDimension(Vector3D{r, 0, t}, Vector3D{r, 0, top}, Axis::z, View::front, "hubHeight"));
  }
  return dimensions;
}

std::optional<Millimeters> SpurGear::sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters(0); }

Solid SpurGear::makeSolid(const Parameters& p, const PrintProfile& profile) {
  requireCount(p.teeth, teethRange, "teeth");
  requirePositive(p.module_, "module");
  requirePositive(p.thickness, "thickness");
  if (!(p.pressureAngle.value > 0 && p.pressureAngle.value < 90)) {
    throw GeometryError::invalidParameter("pressureAngle", "doit être compris entre 0° et 90° exclus.");
  }
  const Metrics m = metrics(p, profile);
  // A pointed tooth, or flanks that cross at the root, would give a self-intersecting outline.
  const double rootSpace = pi / static_cast<double>(p.teeth) - halfAngle(m, m.rootRadius);
  if (!(m.tipLand > Millimeters::zero) || !(rootSpace > 0)) {
    throw GeometryError::invalidParameter("teeth",
                                          "dents pointues : ajoutez des dents ou réduisez l'angle de pression.");
  }

  const ShaftBore bore = p.shaftBore();
  if (!(bore.reach(profile) < m.rootRadius)) {
    throw GeometryError::invalidParameter("bore", "alésage plus large que le pied des dents.");
  }
  const Millimeters chamfer = std::min(
      {profile.edgeRadius, 0.15 * p.module_, m.tipLand / 4, p.thickness / 4, (m.rootRadius - bore.reach(profile)) / 4});
  const Profile2D teeth = outline(p, profile);
  if (!p.hub) {
    // The bore drawn as the outline's hole, the bevel as a section of its own: no Boolean.
    const Profile2D section(std::vector<Profile2D::Contour>{teeth.contours.front(), bore.drawnHole(chamfer, profile)});
    return bore.cuttingKeyGrooveLeftOut(stackedPrism(section, p.thickness, chamfer), p.thickness + 1, chamfer, profile);
  }
  requirePositive(p.hubDiameter, "hubDiameter");
  requirePositive(p.hubHeight, "hubHeight");
  // Started inside the body, so that the union shares no face with it.
  const Solid hub = Solid::cylinder(p.hubDiameter / 2, p.thickness / 2 + p.hubHeight, Tessellation::standard)
                        .translated(0, 0, p.thickness / 2);
  const Solid gear = Solid::extrude(teeth, p.thickness).union_(hub);
  return bore.cutInto(gear, {}, p.thickness + p.hubHeight + 1, chamfer, profile);
}

}  // namespace zelto
