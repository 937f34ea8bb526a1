#include "ZeltoTemplates/Shapes/ConeShape.hpp"

#include "ZeltoTemplates/Model/FormattedNumber.hpp"
#include "ZeltoTemplates/Shapes/TaperedSolid.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema ConeShape::schema() {
  return ParameterSchema({
      ParameterField("diameter", "Diamètre de base", "Diamètre du cône sur le plateau.",
                     Kind::length({2, 300}, 0.5, 30), "Dimensions"),
      ParameterField("height", "Hauteur", "De la base à la pointe.", Kind::length({1, 300}, 0.5, 30), "Dimensions"),
  });
}

std::vector<ConeShape::Parameters> ConeShape::examples() { return {{30, 30}, {25, 25}, {60, 20}, {10, 40}}; }

LocalizedText ConeShape::shortDescription(const Parameters& parameters) {
  return LocalizedText("Cône Ø %@ × %@ mm",
                       {formattedNumber(parameters.diameter.value), formattedNumber(parameters.height.value)});
}

Solid ConeShape::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  return taperedSolid(parameters.diameter / 2, 0, parameters.height, profile);
}

}  // namespace zelto
