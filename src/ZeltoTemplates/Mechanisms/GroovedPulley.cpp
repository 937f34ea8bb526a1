#include "ZeltoTemplates/Mechanisms/GroovedPulley.hpp"

#include <algorithm>
#include <cmath>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Mechanisms/SectionStack.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Groove = GroovedPulley::Groove;

const double veeSlope = std::tan(Degrees(GroovedPulley::veeHalfAngle).radians());

}  // namespace

std::string_view rawValue(Groove groove) {
  switch (groove) {
    case Groove::round:
      return "round";
    case Groove::vee:
      return "vee";
  }
  return "round";
}

GroovedPulley::Metrics GroovedPulley::metrics(const Parameters& p, const PrintProfile& profile) {
  const Millimeters c = profile.fitClearance;
  Metrics m{};
  m.outerRadius = p.outerDiameter / 2;
  m.rimWidth = p.beltSize + 2 * c;
  m.roundRadius = p.beltSize / 2 + c;
  if (p.groove == Groove::round) {
    m.bottomRadius = m.outerRadius - m.roundRadius;
    m.bottomWidth = Millimeters::zero;
  } else {
    m.bottomRadius = m.outerRadius - p.beltSize;
    m.bottomWidth = m.rimWidth - 2 * p.beltSize * veeSlope;
  }
  return m;
}

ParameterSchema GroovedPulley::schema() {
  const char* pulleySection = "Poulie";
  const char* grooveSection = "Gorge";
  std::vector<ParameterField> fields = {
      ParameterField("outerDiameter", "Diamètre extérieur",
                     "Diamètre des joues ; avec une gorge ronde, c'est le diamètre primitif de la courroie.",
                     Kind::length({10, 200}, 0.5, 40), pulleySection),
      ParameterField("thickness", "Épaisseur", "Largeur de la poulie le long de l'axe.", Kind::length({3, 60}, 0.5, 10),
                     pulleySection),
      ParameterField("groove", "Gorge",
                     "Ronde pour une courroie ronde, un joint torique ou une corde ; en V pour une courroie "
                     "trapézoïdale.",
                     Kind::choice({{"round", "Ronde"}, {"vee", "En V"}}, "round"), grooveSection),
      ParameterField("beltSize", "Taille de la courroie",
                     "Diamètre de la courroie ronde ou de la corde ; largeur d'une courroie trapézoïdale.",
                     Kind::length({1, 20}, 0.1, 4), grooveSection),
  };
  for (ParameterField& field : ShaftBore::fields({1, 50}, 0.1, 5, ShaftProfile::round, 0.5)) {
    fields.push_back(std::move(field));
  }
  return ParameterSchema(std::move(fields));
}

std::vector<GroovedPulley::Parameters> GroovedPulley::examples() {
  return {
      {40, 10, Groove::round, 4, ShaftProfile::round, 5, 0.5},
      {80, 14, Groove::vee, 10, ShaftProfile::keyway, 10, 0.5},
      {20, 6, Groove::round, 2, ShaftProfile::round, 3, 0.5},
      {50, 8, Groove::round, 5, ShaftProfile::dFlat, 8, 1},
  };
}

std::vector<ValidationIssue> GroovedPulley::Parameters::validationIssues(const PrintProfile& profile) const {
  const Metrics m = metrics(*this, profile);
  std::vector<ValidationIssue> issues;
  // The cheeks either side of the groove keep two nozzle lines each.
  if (thickness - m.rimWidth < 2 * profile.minimumWall()) {
    issues.emplace_back("thickness", "Gorge trop large pour l'épaisseur de la poulie.",
                        ValidationIssue::Severity::blocking);
  }
  shaftBore().appendIssues(m.bottomRadius, profile, issues);
  return issues;
}

LocalizedText GroovedPulley::shortDescription(const Parameters& p) {
  return LocalizedText(
      p.groove == Groove::round ? "Poulie Ø %@ mm, gorge ronde de %@ mm" : "Poulie Ø %@ mm, gorge en V de %@ mm",
      {formattedNumber(p.outerDiameter.value), formattedNumber(p.beltSize.value)});
}

std::vector<FunctionalDimension> GroovedPulley::dimensions(const Parameters& p, const PrintProfile& profile) {
  using Axis = FunctionalDimension::Axis;
  using View = FunctionalDimension::View;
  const Metrics m = metrics(p, profile);
  const Millimeters r = m.outerRadius;
  const Millimeters t = p.thickness;
  return {
      featureDimension(Vector3D{-r, 0, t}, Vector3D{r, 0, t}, Axis::x, View::top, "outerDiameter",
                       FunctionalDimension::Symbol::diameter),
      featureDimension(Vector3D{r, 0, 0}, Vector3D{r, 0, t}, Axis::z, View::front, "thickness"),
      featureDimension(Vector3D{0, r, t / 2 - m.rimWidth / 2}, Vector3D{0, r, t / 2 + m.rimWidth / 2}, Axis::z,
                       View::sectionB, "beltSize"),
      p.shaftBore().dimension(t / 2),
  };
}

std::optional<Millimeters> GroovedPulley::sectionPlane(const Parameters&, const PrintProfile&) {
  return Millimeters(0);
}

Solid GroovedPulley::makeSolid(const Parameters& p, const PrintProfile& profile) {
  requirePositive(p.outerDiameter, "outerDiameter");
  requirePositive(p.thickness, "thickness");
  requirePositive(p.beltSize, "beltSize");
  const Metrics m = metrics(p, profile);
  const Millimeters t = p.thickness;
  const Millimeters ro = m.outerRadius;
  // A groove down to the axis would leave no hub, a V with no bottom would cross itself, and a
  // groove as wide as the pulley would leave no rim.
  if (!(m.bottomRadius > Millimeters::zero) || (p.groove == Groove::vee && !(m.bottomWidth > Millimeters::zero))) {
    throw GeometryError::invalidParameter("beltSize", "gorge trop profonde pour le diamètre de la poulie.");
  }
  if (!(m.rimWidth < t)) {
    throw GeometryError::invalidParameter("beltSize", "gorge plus large que l'épaisseur de la poulie.");
  }
  const ShaftBore bore = p.shaftBore();
  if (!(bore.reach(profile) < m.bottomRadius)) {
    throw GeometryError::invalidParameter("bore", "alésage plus large que le fond de la gorge.");
  }

  // The radius of the rim up the thickness: the groove's section turned about the axis.
  RimProfile rim = {{0, ro.value}};
  if (p.groove == Groove::round) {
    appendHalfRoundGroove(rim, ro, m.roundRadius, t / 2);
  } else {
    rim.emplace_back((t / 2 - m.rimWidth / 2).value, ro.value);
    rim.emplace_back((t / 2 - m.bottomWidth / 2).value, m.bottomRadius.value);
    rim.emplace_back((t / 2 + m.bottomWidth / 2).value, m.bottomRadius.value);
    rim.emplace_back((t / 2 + m.rimWidth / 2).value, ro.value);
  }
  rim.emplace_back(t.value, ro.value);

  // Drawn as a stack of sections, the rim circle at each height around the bore, so that no
  // Boolean meets the groove's many facets.
  const Millimeters chamfer =
      std::min({profile.edgeRadius, (t - m.rimWidth) / 4, (m.bottomRadius - bore.reach(profile)) / 4});
  const Solid pulley = stackedRim(rim, ro, {bore.drawnHole(chamfer, profile)}, chamfer);
  return bore.cuttingKeyGrooveLeftOut(pulley, t + 1, chamfer, profile);
}

}  // namespace zelto
