#include "ZeltoTemplates/Shapes/CylinderShape.hpp"

#include <algorithm>

#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema CylinderShape::schema() {
  return ParameterSchema({
      ParameterField("diameter", "Diamètre", "Diamètre du cylindre.", Kind::length({1, 300}, 0.5, 30), "Dimensions"),
      ParameterField("height", "Hauteur", "Hauteur ou longueur du cylindre.", Kind::length({0.5, 300}, 0.5, 20),
                     "Dimensions"),
  });
}

std::vector<CylinderShape::Parameters> CylinderShape::examples() { return {{30, 20}, {60, 3}, {12, 80}, {25, 10}}; }

LocalizedText CylinderShape::shortDescription(const Parameters& parameters) {
  return LocalizedText("Cylindre Ø %@ × %@ mm",
                       {formattedNumber(parameters.diameter.value), formattedNumber(parameters.height.value)});
}

Solid CylinderShape::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Solid body = Solid::cylinder(parameters.diameter / 2, parameters.height, Tessellation::standard);
  return chamferingBottom(body, std::min({profile.edgeRadius, parameters.diameter * 0.25, parameters.height / 3}));
}

}  // namespace zelto
