#include "ZeltoTemplates/Fixings/SnapClip.hpp"

#include <cmath>
#include <numbers>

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

Solid SnapClip::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Millimeters ri = parameters.boreRadius();
  const Millimeters t = parameters.thickness;
  const Millimeters ro = ri + t;
  const Millimeters w = parameters.width;
  const double halfOpening = parameters.opening.value * std::numbers::pi / 180 * 0.5;
  const double s = std::sin(halfOpening);
  const double c = std::cos(halfOpening);

  const Solid ring = Solid::tube(ro, ri, w, Tessellation::standard);
  // Reaching twice the outer radius, the wedge cuts the ring's whole thickness at any opening.
  const double reach = 2 * ro.value;
  const Profile2D wedgeOutline =
      polygonProfile({{0, 0}, {-reach * s, reach * c}, {0, reach}, {reach * s, reach * c}}).normalizedWinding();
  const Solid wedge = Solid::extrude(wedgeOutline, w + Millimeters(2)).translated(0, 0, -1);
  const double mid = (ri + t / 2).value;
  const Solid lip = Solid::cylinder(t / 2, w, Tessellation::standard);
  const Solid clip =
      ring.subtracting(wedge).union_(lip.translated(-mid * s, mid * c, 0)).union_(lip.translated(mid * s, mid * c, 0));
  if (!parameters.mountingTab) {
    return clip;
  }

  const Millimeters clearance = parameters.screwClearance();
  // Overlapping the ring's back by 0.2 mm so that the two are one body.
  const Solid tab = Solid::box(4 * t + clearance, 2 * t, w).translated(0, -ro - t + Millimeters(0.2), 0);
  // Along +y at mid-width, from behind the tab through the ring's back wall into the bore.
  const Solid screwHole =
      compensatedHole(clearance, 3 * t + Millimeters(2), profile).rotated(-90, 0, 0).translated(0, -ro - 2 * t, w / 2);
  const Solid bore = Solid::cylinder(ri, w + Millimeters(2), Tessellation::standard).translated(0, 0, -1);
  return clip.union_(tab).subtracting(std::vector<Solid>{bore, screwHole});
}

}  // namespace zelto
