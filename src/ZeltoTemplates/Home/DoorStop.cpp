#include "ZeltoTemplates/Home/DoorStop.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoGeometry/Profile2D.hpp"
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
using Severity = ValidationIssue::Severity;

constexpr double thickestNose = 2;
// Material left in front of and behind the hole on the flat top.
constexpr double holeMargin = 6;
// Steeper ramps tend to be pushed out from under the door rather than wedge it.
constexpr double steepestSlope = 20;

}  // namespace

ParameterSchema DoorStop::schema() {
  const char* stopSection = "Butée";
  const char* hookSection = "Accroche";
  return ParameterSchema({
      ParameterField("length", "Longueur", "Longueur de la rampe, selon Y.", Kind::length({60, 200}, 1, 120),
                     stopSection),
      ParameterField("width", "Largeur", "Largeur de la butée, selon X.", Kind::length({20, 80}, 1, 40), stopSection),
      ParameterField("height", "Hauteur", "Hauteur du haut de la rampe.", Kind::length({10, 50}, 0.5, 25), stopSection),
      ParameterField("hole", "Trou d'accroche", "Trou vertical dans le plat du haut, pour la suspendre.",
                     Kind::toggle(true), hookSection),
      ParameterField("holeDiameter", "Diamètre du trou", "Diamètre du trou d'accroche.", Kind::length({4, 12}, 0.5, 6),
                     hookSection, ParameterField::Visibility::enabled("hole")),
  });
}

std::vector<DoorStop::Parameters> DoorStop::examples() {
  return {
      {120, 40, 25, true, 6},
      {150, 50, 35, false, 6},
      {80, 30, 15, true, 5},
  };
}

double DoorStop::Parameters::nose() const { return std::min(thickestNose, height.value / 4); }

double DoorStop::Parameters::flatTop() const {
  const double sixth = length.value / 6;
  return hole ? std::max(sixth, holeDiameter.value + holeMargin) : sixth;
}

double DoorStop::Parameters::slope() const {
  return std::atan((height.value - nose()) / (length.value - flatTop())) * 180 / std::numbers::pi;
}

std::vector<ValidationIssue> DoorStop::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  if (slope() > steepestSlope) {
    issues.push_back({"height", "Pente de plus de 20° : la butée risque de glisser.", Severity::warning});
  }
  // The hole stands in the middle of the flat top, which ends at the back face and at the ramp.
  if (hole && holeReachesSide(Millimeters(std::min(flatTop(), width.value) / 2), holeDiameter, profile)) {
    issues.push_back({"holeDiameter", "Butée percée par le trou compensé.", Severity::blocking});
  }
  return issues;
}

LocalizedText DoorStop::shortDescription(const Parameters& parameters) {
  return LocalizedText("Butée de porte de %@ × %@ × %@ mm",
                       {formattedNumber(parameters.length.value), formattedNumber(parameters.width.value),
                        formattedNumber(parameters.height.value)});
}

std::optional<Millimeters> DoorStop::sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters(0); }

std::vector<FunctionalDimension> DoorStop::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double L = parameters.length.value;
  const double H = parameters.height.value;
  std::vector<FunctionalDimension> dimensions{
      featureDimension({0, L / 2, 0}, {0, L / 2, H}, Axis::z, View::front, "height"),
      featureDimension({0, -L / 2, 0}, {0, L / 2, 0}, Axis::y, View::top, "length"),
  };
  if (parameters.hole) {
    const double r = parameters.holeDiameter.value / 2;
    const double y = L / 2 - parameters.flatTop() / 2;
    dimensions.push_back(featureDimension({-r, y, H}, {r, y, H}, Axis::x, View::top, "holeDiameter",
                                          FunctionalDimension::Symbol::diameter));
  }
  return dimensions;
}

Solid DoorStop::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const double L = parameters.length.value;
  const double H = parameters.height.value;
  const double nose = parameters.nose();
  const double f = parameters.flatTop();
  // Drawn with the ramp along x and the height along y, then laid so that x becomes y and y z.
  const Profile2D side = polygonProfile({{-L / 2, 0}, {L / 2, 0}, {L / 2, H}, {L / 2 - f, H}, {-L / 2, nose}});
  const double width = parameters.width.value;
  Solid stop = turnedExtrusion(side.normalizedWinding(), Millimeters(width), Degrees(90.0), Degrees(0.0), Degrees(90.0))
                   .translated(-width / 2, 0, 0);
  if (parameters.hole) {
    stop = stop.subtracting(
        compensatedHole(parameters.holeDiameter, Millimeters(H + 2), profile).translated(0, L / 2 - f / 2, 0));
  }
  // The section starts to shrink at the nose.
  return chamferingBottom(stop, std::min(profile.edgeRadius, Millimeters(nose / 3)));
}

}  // namespace zelto
