#include "ZeltoTemplates/Home/Funnel.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Symbol = FunctionalDimension::Symbol;
using Severity = ValidationIssue::Severity;

// The flat rim: how far it reaches beyond the mouth and how thick it is.
constexpr double rimReach = 5;
constexpr double rimThickness = 2;
// The narrowest bore the spout may keep.
constexpr double narrowestBore = 3;
// Beyond this lean from the axis the cone overhangs too far to print.
constexpr double steepestHalfAngle = 60;
// Vent ribs: tangential width, reach beyond the spout and the angles they stand at.
constexpr double ribWidth = 1.2;
constexpr double ribReach = 1;
constexpr double ribAngles[] = {90, 210, 330};
// The hanging tab: a plate with a round end and a hole in it.
constexpr double tabThickness = 3;
constexpr double tabWidth = 14;
constexpr double tabHoleDiameter = 6;

}  // namespace

ParameterSchema Funnel::schema() {
  const char* coneSection = "Cône";
  const char* spoutSection = "Douille";
  const char* optionSection = "Options";
  return ParameterSchema({
      ParameterField("diameter", "Diamètre de l'ouverture", "Diamètre extérieur du grand bord.",
                     Kind::length({30, 250}, 1, 100), coneSection),
      ParameterField("coneHeight", "Hauteur du cône", "Hauteur du cône, douille non comprise.",
                     Kind::length({10, 200}, 1, 60), coneSection),
      ParameterField("spoutDiameter", "Diamètre de la douille",
                     "Diamètre extérieur de la douille, qui entre dans le goulot.", Kind::length({5, 80}, 0.5, 14),
                     spoutSection),
      ParameterField("spoutLength", "Longueur de la douille", "Longueur de la partie droite.",
                     Kind::length({5, 100}, 1, 30), spoutSection),
      ParameterField("wallThickness", "Épaisseur de paroi",
                     "Épaisseur horizontale de la paroi, telle qu'elle s'imprime.", Kind::length({0.8, 4}, 0.1, 1.6),
                     coneSection),
      ParameterField("rim", "Rebord",
                     "Collerette plate autour de l'ouverture : plus rigide, mieux tenue sur le plateau.",
                     Kind::toggle(true), optionSection),
      ParameterField("ventRibs", "Nervures d'aération",
                     "Trois nervures le long de la douille pour laisser l'air sortir du goulot.", Kind::toggle(true),
                     optionSection),
      ParameterField("hangingTab", "Patte d'accroche", "Patte percée au bord pour suspendre l'entonnoir.",
                     Kind::toggle(false), optionSection),
  });
}

std::vector<Funnel::Parameters> Funnel::examples() {
  return {
      {100, 60, 14, 30, 1.6, true, true, false},
      {160, 90, 20, 40, 2, true, true, true},
      {50, 20, 32, 25, 2, false, false, false},
  };
}

double Funnel::Parameters::halfAngle() const {
  return std::atan((diameter.value - spoutDiameter.value) / 2 / coneHeight.value) * 180 / std::numbers::pi;
}

std::vector<ValidationIssue> Funnel::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  if (spoutDiameter >= diameter) {
    issues.push_back({"spoutDiameter", "La douille doit être plus étroite que l'ouverture.", Severity::blocking});
  }
  if (spoutDiameter.value - 2 * wallThickness.value < narrowestBore) {
    issues.push_back({"wallThickness", "Paroi trop épaisse pour la douille.", Severity::blocking});
  }
  if (wallThickness < profile.minimumWall()) {
    issues.push_back({"wallThickness", "Paroi plus fine que deux lignes de buse.", Severity::warning});
  }
  if (halfAngle() > steepestHalfAngle) {
    issues.push_back({"coneHeight", "Cône trop évasé : plus de 60° de surplomb à l'impression.", Severity::warning});
  }
  // The hole is centred in the tab's round end.
  if (hangingTab && holeLeavesNoWall(Millimeters(tabWidth), Millimeters(tabHoleDiameter), profile)) {
    issues.push_back({"hangingTab", "Patte percée par le trou compensé.", Severity::blocking});
  }
  return issues;
}

LocalizedText Funnel::shortDescription(const Parameters& parameters) {
  return LocalizedText("Entonnoir Ø %@ mm, douille Ø %@ mm",
                       {formattedNumber(parameters.diameter.value), formattedNumber(parameters.spoutDiameter.value)});
}

std::optional<Millimeters> Funnel::sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters(0); }

std::vector<FunctionalDimension> Funnel::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double R = parameters.diameter.value / 2;
  const double rs = parameters.spoutDiameter.value / 2;
  const double w = parameters.wallThickness.value;
  const double h = parameters.coneHeight.value;
  const double top = h + parameters.spoutLength.value;
  const double middle = h + parameters.spoutLength.value / 2;
  return {
      featureDimension({-R, 0, 0}, {R, 0, 0}, Axis::x, View::front, "diameter", Symbol::diameter),
      featureDimension({-rs, 0, top}, {rs, 0, top}, Axis::x, View::top, "spoutDiameter", Symbol::diameter),
      featureDimension({rs - w, 0, middle}, {rs, 0, middle}, Axis::x, View::sectionA, "wallThickness"),
      featureDimension({R, 0, 0}, {rs, 0, h}, Axis::z, View::front, "coneHeight"),
  };
}

Solid Funnel::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const double R = parameters.diameter.value / 2;
  const double rs = parameters.spoutDiameter.value / 2;
  const double w = parameters.wallThickness.value;
  const double h = parameters.coneHeight.value;
  const double l = parameters.spoutLength.value;
  // The wall's section in (r, z), mouth down; both faces of the cone run parallel, w apart
  // horizontally, so every layer lays the same width.
  const double top = h + l;
  // Only the rim's outer edge is bevelled, in the section itself: the cone's inner face leans from
  // the bed up, so the bed face has no band of constant section to chamfer.
  const double bevel =
      parameters.rim ? std::min({profile.edgeRadius.value, (w + rimReach) / 4, rimThickness / 3}) : 0.0;
  std::vector<Point2D> section{{R - w, 0}};
  if (parameters.rim && bevel > 0) {
    section.push_back({R + rimReach - bevel, 0});
    section.push_back({R + rimReach, bevel});
  } else if (parameters.rim) {
    section.push_back({R + rimReach, 0});
  } else {
    section.push_back({R, 0});
  }
  if (parameters.rim) {
    section.push_back({R + rimReach, rimThickness});
    section.push_back({R - (R - rs) * rimThickness / h, rimThickness});
  }
  for (const Point2D point : {Point2D{rs, h}, Point2D{rs, top}, Point2D{rs - w, top}, Point2D{rs - w, h}}) {
    section.push_back(point);
  }
  Solid funnel = Solid::revolve(polygonProfile(section).normalizedWinding(), Degrees(360.0), Tessellation::standard);

  std::vector<Solid> additions;
  if (parameters.ventRibs) {
    // Radially from the middle of the spout's wall to 1 mm beyond it, from just inside the cone to
    // 1 mm short of the spout's end, so that a bottle's neck rests on them and leaves air gaps.
    const double inner = rs - w / 2;
    const double outer = rs + ribReach;
    // Below the spout the bore widens: lower down, the rib's inner half would stand as a fin in
    // the cone's bore. It goes down at most 3 mm, and only while its inner face stays a quarter of
    // the wall inside it (an edge on the bore's face would be a needless exact case).
    const double lean = (R - rs) / h;
    double drop = std::min(3.0, h / 2);
    if (lean > 0) {
      drop = std::min(drop, (w / 4) / lean);
    }
    const double bottom = h - drop;
    const double ribHeight = h + l - 1 - bottom;
    const Solid rib = Solid::box(Millimeters(outer - inner), Millimeters(ribWidth), Millimeters(ribHeight))
                          .translated((inner + outer) / 2, 0, bottom);
    for (const double angle : ribAngles) {
      additions.push_back(rib.rotated(0, 0, angle));
    }
  }
  const double R0 = parameters.rim ? R + rimReach : R;
  if (parameters.hangingTab) {
    const double from = R0 - w / 2;
    const double end = R0 + tabWidth;
    const Solid plate = Solid::box(Millimeters(end - from), Millimeters(tabWidth), Millimeters(tabThickness))
                            .translated((from + end) / 2, 0, 0);
    const Solid roundEnd = Solid::cylinder(Millimeters(tabWidth / 2), Millimeters(tabThickness), Tessellation::standard)
                               .translated(end, 0, 0);
    // The tab is a prism: its own bed edges take the rim's bevel.
    additions.push_back(
        chamferingBottom(plate.union_(roundEnd).subtracting(
                             compensatedHole(Millimeters(tabHoleDiameter), Millimeters(tabThickness + 2), profile)
                                 .translated(end, 0, 0)),
                         Millimeters(bevel)));
  }
  if (!additions.empty()) {
    additions.insert(additions.begin(), funnel);
    funnel = Solid::union_(additions);
  }
  return funnel;
}

}  // namespace zelto
