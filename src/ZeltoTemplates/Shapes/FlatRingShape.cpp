#include "ZeltoTemplates/Shapes/FlatRingShape.hpp"

#include <algorithm>

#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema FlatRingShape::schema() {
  return ParameterSchema({
      ParameterField("outerDiameter", "Diamètre extérieur", "Diamètre hors tout de l'anneau.",
                     Kind::length({3, 300}, 0.5, 30), "Dimensions"),
      ParameterField("innerDiameter", "Diamètre intérieur", "Diamètre du trou central.",
                     Kind::length({1, 290}, 0.1, 15), "Dimensions"),
      ParameterField("thickness", "Épaisseur", "Épaisseur de l'anneau.", Kind::length({0.4, 50}, 0.1, 3), "Dimensions"),
  });
}

std::vector<FlatRingShape::Parameters> FlatRingShape::examples() {
  return {{30, 15, 3}, {20, 10.5, 2}, {50, 40, 1.6}, {12, 4, 5}};
}

std::vector<ValidationIssue> FlatRingShape::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  // Blocking, unlike the tube's thin wall: a ring narrower than two lines does not print.
  if ((outerDiameter - innerDiameter) / 2 < profile.minimumWall()) {
    issues.emplace_back("innerDiameter", "Anneau plus étroit que deux lignes de buse.",
                        ValidationIssue::Severity::blocking);
  } else if (holeLeavesNoWall(outerDiameter, innerDiameter, profile)) {
    issues.emplace_back("innerDiameter", "Anneau percé par le trou compensé.", ValidationIssue::Severity::blocking);
  }
  return issues;
}

LocalizedText FlatRingShape::shortDescription(const Parameters& parameters) {
  return LocalizedText("Anneau Ø %@ / %@ × %@ mm",
                       {formattedNumber(parameters.outerDiameter.value),
                        formattedNumber(parameters.innerDiameter.value), formattedNumber(parameters.thickness.value)});
}

std::vector<FunctionalDimension> FlatRingShape::dimensions(const Parameters& parameters, const PrintProfile&) {
  const Millimeters radius = parameters.innerDiameter / 2;
  return {FunctionalDimension(Vector3D{-radius, 0, parameters.thickness}, Vector3D{radius, 0, parameters.thickness},
                              FunctionalDimension::Axis::x, {FunctionalDimension::View::top}, 1, false, "innerDiameter",
                              false, false, false, FunctionalDimension::Symbol::diameter, std::nullopt)};
}

Solid FlatRingShape::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const auto& [outerDiameter, innerDiameter, thickness] = parameters;
  const Solid body = Solid::cylinder(outerDiameter / 2, thickness, Tessellation::standard);
  const Solid pierced = body.subtracting(roundHole(innerDiameter, thickness + 2, -1, profile));
  // A quarter of the ring's real width, with the hole as printed: a quarter of the difference of
  // the diameters would be half the width, and the inset outlines would meet.
  const Millimeters width = (outerDiameter - (innerDiameter + profile.holeCompensation)) / 2;
  return chamferingBottom(pierced, std::min({profile.edgeRadius, width * 0.25, thickness / 3}));
}

}  // namespace zelto
