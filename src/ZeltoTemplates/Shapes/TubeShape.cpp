#include "ZeltoTemplates/Shapes/TubeShape.hpp"

#include <algorithm>

#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;
using View = FunctionalDimension::View;

ParameterSchema TubeShape::schema() {
  return ParameterSchema({
      ParameterField("outerDiameter", "Diamètre extérieur", "Diamètre hors tout du tube.",
                     Kind::length({3, 300}, 0.5, 30), "Dimensions"),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur de la paroi, et du fond s'il y en a un.",
                     Kind::length({0.4, 50}, 0.1, 2), "Dimensions"),
      ParameterField("height", "Hauteur", "Hauteur ou longueur du tube.", Kind::length({1, 300}, 0.5, 40),
                     "Dimensions"),
      ParameterField("closedBottom", "Fond", "Ferme le bas du tube pour en faire un pot.", Kind::toggle(false), "Fond"),
  });
}

std::vector<TubeShape::Parameters> TubeShape::examples() {
  return {{30, 2, 40, false}, {70, 2, 80, true}, {8, 1.2, 50, false}, {100, 3, 20, false}};
}

std::vector<ValidationIssue> TubeShape::Parameters::validationIssues(const PrintProfile& profile) const {
  // Only the first rule that holds is reported.
  if (outerDiameter - 2 * wallThickness < 1) {
    return {{"wallThickness", "Paroi trop épaisse pour le diamètre.", ValidationIssue::Severity::blocking}};
  }
  if (holeLeavesNoWall(outerDiameter, outerDiameter - 2 * wallThickness, profile)) {
    return {{"wallThickness", "Paroi percée par le trou compensé.", ValidationIssue::Severity::blocking}};
  }
  if (closedBottom && wallThickness >= height) {
    return {{"height", "Fond plus épais que la hauteur du tube.", ValidationIssue::Severity::blocking}};
  }
  if (wallThickness < profile.minimumWall()) {
    return {{"wallThickness", "Paroi plus fine que deux lignes de buse.", ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText TubeShape::shortDescription(const Parameters& parameters) {
  return LocalizedText(parameters.closedBottom ? "Pot Ø %@ × %@ mm" : "Tube Ø %@ × %@ mm",
                       {formattedNumber(parameters.outerDiameter.value), formattedNumber(parameters.height.value)});
}

std::vector<FunctionalDimension> TubeShape::dimensions(const Parameters& parameters, const PrintProfile&) {
  const Millimeters outerRadius = parameters.outerDiameter / 2;
  std::vector<FunctionalDimension> dimensions = {
      FunctionalDimension(Vector3D{outerRadius - parameters.wallThickness, 0, parameters.height},
                          Vector3D{outerRadius, 0, parameters.height}, FunctionalDimension::Axis::x,
                          {View::top, View::sectionA}, 1, false, "wallThickness", false, false, false, std::nullopt,
                          std::nullopt),
  };
  if (parameters.closedBottom) {
    dimensions.emplace_back(Vector3D{0, 0, 0}, Vector3D{0, 0, parameters.wallThickness}, FunctionalDimension::Axis::z,
                            std::vector<View>{View::sectionB}, 1, false, "wallThickness", false, false, false,
                            std::nullopt, std::nullopt);
  }
  return dimensions;
}

Solid TubeShape::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Millimeters bottom = parameters.closedBottom ? parameters.wallThickness : Millimeters::zero;
  const Solid body = Solid::cylinder(parameters.outerDiameter / 2, parameters.height, Tessellation::standard);
  // The bore runs 1 mm past every face it opens: from z = -1 for an open tube, from the top of
  // the bottom for a pot.
  const Millimeters boreStart = parameters.closedBottom ? bottom : Millimeters(-1);
  const Solid bore = roundHole(parameters.outerDiameter - 2 * parameters.wallThickness, parameters.height - bottom + 2,
                               boreStart, profile);
  // A quarter of the wall as printed: the compensated bore, polyhole corners included, leaves less
  // than the nominal wall, and inset outlines that meet cannot be chamfered.
  const Millimeters wall =
      parameters.outerDiameter / 2 - holeReach(parameters.outerDiameter - 2 * parameters.wallThickness, profile);
  return chamferingBottom(body.subtracting(bore), std::min({profile.edgeRadius, wall * 0.25, parameters.height / 3}));
}

}  // namespace zelto
