#include "ZeltoTemplates/Home/SpoolHolder.hpp"

#include <algorithm>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/ScrewHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Symbol = FunctionalDimension::Symbol;
using Severity = ValidationIssue::Severity;

// The axle is this much narrower than the spool's hole, the ring at its tip only this much: the
// hanging spool, 3 mm off the axle's centre, cannot ride over the ring.
constexpr double axlePlay = 6;
constexpr double ringPlay = 1.5;
// The axle is longer than the spool is wide, and its ring this high.
constexpr double axleSpare = 8;
constexpr double ringHeight = 2;
// The plate reaches beyond the spool's hole, and the screws stand in from its edges.
constexpr double plateMargin = 30;
constexpr double plateCornerRadius = 6;
constexpr double holeInset = 8;
// The countersinks rise this far above the plate, so that they leave its face cleanly.
constexpr double countersinkRise = 0.5;
// The axle reaches this far into the plate, so that the two make one body.
constexpr double axleFoot = 1;

}  // namespace

ParameterSchema SpoolHolder::schema() {
  const char* spoolSection = "Bobine";
  const char* axleSection = "Axe";
  const char* fixingSection = "Fixation";
  return ParameterSchema({
      ParameterField("diameter", "Trou de la bobine", "Diamètre du trou central de la bobine.",
                     Kind::length({25, 80}, 0.5, 53), spoolSection),
      ParameterField("spoolWidth", "Largeur de la bobine", "Largeur de la bobine ; l'axe a 8 mm de plus.",
                     Kind::length({30, 120}, 1, 70), spoolSection),
      ParameterField("axleWall", "Paroi de l'axe", "Épaisseur de la paroi de l'axe creux.",
                     Kind::length({1.6, 6}, 0.1, 2.4), axleSection),
      ParameterField("plateThickness", "Épaisseur de la platine", "Épaisseur de la plaque vissée au mur.",
                     Kind::length({4, 12}, 0.5, 6), fixingSection),
      ParameterField("screwSize", "Vis", "Diamètre des quatre vis de fixation.", Kind::choice(screwSizeOptions(), "M4"),
                     fixingSection),
      ParameterField("countersunk", "Fraisage", "Fraisure à 90° pour vis à tête fraisée.", Kind::toggle(true),
                     fixingSection),
  });
}

std::vector<SpoolHolder::Parameters> SpoolHolder::examples() {
  return {
      {53, 70, 2.4, 6, MetricSize::m4, true},
      {38, 55, 2.4, 6, MetricSize::m3, true},
      {56, 100, 2.4, 8, MetricSize::m5, false},
  };
}

double SpoolHolder::Parameters::axleRadius() const { return (diameter.value - axlePlay) / 2; }

double SpoolHolder::Parameters::ringRadius() const { return (diameter.value - ringPlay) / 2; }

double SpoolHolder::Parameters::boreRadius() const { return axleRadius() - axleWall.value; }

double SpoolHolder::Parameters::axleLength() const { return spoolWidth.value + axleSpare; }

double SpoolHolder::Parameters::top() const { return plateThickness.value + axleLength(); }

double SpoolHolder::Parameters::plateSide() const { return diameter.value + plateMargin; }

std::vector<Point2D> SpoolHolder::Parameters::holeCentres() const {
  const double c = plateSide() / 2 - holeInset;
  return {{-c, -c}, {c, -c}, {c, c}, {-c, c}};
}

double SpoolHolder::Parameters::holeDiameter() const {
  return ReferenceTables::clearanceHole(screwSize, ClearanceSeries::medium).value;
}

double SpoolHolder::Parameters::sink() const {
  return countersunk ? countersinkDepth(screwSize, Millimeters(holeDiameter())).value : 0;
}

std::vector<ValidationIssue> SpoolHolder::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  if (axleWall < profile.minimumWall()) {
    issues.push_back({"axleWall", "Paroi de l'axe plus fine que deux lignes de buse.", Severity::blocking});
  } else if (axleWall < profile.recommendedWall()) {
    issues.push_back(
        {"axleWall", "Paroi de l'axe plus fine que trois lignes de buse : l'axe peut plier.", Severity::warning});
  }
  if (countersunk && sink() > plateThickness.value - 1) {
    issues.push_back({"plateThickness", "Platine trop fine pour la fraisure des vis.", Severity::blocking});
  }
  // Each hole stands in from two straight edges; the plate's corner arcs lie farther from it.
  if (screwWayReachesSide(Millimeters(holeInset), screwSize, Millimeters(holeDiameter()), countersunk, std::nullopt,
                          profile)) {
    issues.push_back({"screwSize", "Platine percée par le trou compensé.", Severity::blocking});
  }
  return issues;
}

LocalizedText SpoolHolder::shortDescription(const Parameters& parameters) {
  return LocalizedText("Porte-bobine Ø %@ mm pour bobine de %@ mm",
                       {formattedNumber(parameters.diameter.value), formattedNumber(parameters.spoolWidth.value)});
}

std::optional<Millimeters> SpoolHolder::sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters(0); }

std::vector<FunctionalDimension> SpoolHolder::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double t = parameters.plateThickness.value;
  const double ra = parameters.axleRadius();
  const double rr = parameters.ringRadius();
  const double top = parameters.top();
  const double middle = t + parameters.axleLength() / 2;
  // In the section through the axle, between the axle and the plate's edge.
  const double plateY = -(parameters.plateSide() / 2 + ra) / 2;
  const Point2D hole = parameters.holeCentres()[1];
  const double r = parameters.holeDiameter() / 2;
  return {
      featureDimension({-ra, 0, middle}, {ra, 0, middle}, Axis::x, View::front, "diameter", Symbol::diameter),
      featureDimension({-rr, 0, top - 1}, {rr, 0, top - 1}, Axis::x, {View::front}, std::nullopt, 1, Symbol::diameter),
      featureDimension({ra, 0, t}, {ra, 0, top}, Axis::z, View::front, "spoolWidth"),
      featureDimension({0, plateY, 0}, {0, plateY, t}, Axis::z, View::sectionB, "plateThickness"),
      featureDimension({hole.x.value - r, hole.y.value, t}, {hole.x.value + r, hole.y.value, t}, Axis::x, View::top,
                       "screwSize", Symbol::diameter, 4),
  };
}

Solid SpoolHolder::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const double ri = parameters.boreRadius();
  // A wall as thick as the axle would leave no bore to revolve about.
  if (!(ri > 0)) {
    throw GeometryError::invalidParameter("axleWall", "ne laisse pas d'alésage dans l'axe.");
  }
  const Millimeters t = parameters.plateThickness;
  const double P = parameters.plateSide();
  const Solid plate =
      Solid::extrude(Profile2D::roundedRectangle(Millimeters(P), Millimeters(P), Millimeters(plateCornerRadius),
                                                 Tessellation::standard),
                     t);
  const std::vector<Solid> way =
      screwHoleCutters(parameters.screwSize, Millimeters(parameters.holeDiameter()), parameters.countersunk, t,
                       std::nullopt, t + Millimeters(countersinkRise), profile);
  std::vector<Solid> cutters;
  for (const Point2D& centre : parameters.holeCentres()) {
    for (const Solid& cutter : way) {
      cutters.push_back(cutter.translated(centre.x, centre.y, Millimeters(0.0)));
    }
  }
  const double bevel = std::min({profile.edgeRadius.value, (t.value - parameters.sink()) / 2, 3.0});
  const Solid drilled = chamferingBottom(plate.subtracting(cutters), Millimeters(bevel));

  const double ra = parameters.axleRadius();
  const double rr = parameters.ringRadius();
  const double top = parameters.top();
  // The ring flares out at 45° from the axle, so that it prints without support.
  const Solid axle = Solid::revolve(polygonProfile({{ri, t.value - axleFoot},
                                                    {ra, t.value - axleFoot},
                                                    {ra, top - ringHeight - (rr - ra)},
                                                    {rr, top - ringHeight},
                                                    {rr, top},
                                                    {ri, top}}),
                                    Degrees(360.0), Tessellation::standard);
  return drilled.union_(axle);
}

}  // namespace zelto
