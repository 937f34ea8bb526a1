#include "ZeltoTemplates/Shapes/CapsuleShape.hpp"

#include "ZeltoTemplates/Model/FormattedNumber.hpp"
#include "ZeltoTemplates/Shapes/FlatCut.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema CapsuleShape::schema() {
  return ParameterSchema({
      ParameterField("diameter", "Diamètre", "Diamètre de la capsule.", Kind::length({2, 150}, 0.5, 20), "Dimensions"),
      ParameterField("length", "Longueur", "Longueur hors tout, bouts compris.", Kind::length({2, 250}, 0.5, 50),
                     "Dimensions"),
      ParameterField("flatCut", "Méplat", "Hauteur arasée sous la pièce pour qu'elle tienne sur le plateau.",
                     Kind::length({0, 30}, 0.1, 1.5), "Dimensions"),
  });
}

std::vector<CapsuleShape::Parameters> CapsuleShape::examples() {
  return {{20, 50, 1.5}, {10, 30, 1}, {40, 40, 3}, {16, 100, 1.5}};
}

std::vector<ValidationIssue> CapsuleShape::Parameters::validationIssues(const PrintProfile&) const {
  if (length < diameter) {
    return {{"length", "Capsule plus courte que son diamètre.", ValidationIssue::Severity::blocking}};
  }
  if (2 * flatCut >= diameter) {
    return {{"flatCut", "Méplat plus haut que le rayon.", ValidationIssue::Severity::blocking}};
  }
  if (flatCut == Millimeters::zero) {
    return {
        {"flatCut", "Sans méplat, la pièce ne touche le plateau qu'en un point.", ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText CapsuleShape::shortDescription(const Parameters& parameters) {
  return LocalizedText("Capsule Ø %@ × %@ mm",
                       {formattedNumber(parameters.diameter.value), formattedNumber(parameters.length.value)});
}

Solid CapsuleShape::makeSolid(const Parameters& parameters, const PrintProfile&) {
  const Solid capsule = Solid::capsule(parameters.diameter * 0.5, parameters.length, Tessellation::standard);
  return applyingFlatCut(capsule, parameters.flatCut);
}

}  // namespace zelto
