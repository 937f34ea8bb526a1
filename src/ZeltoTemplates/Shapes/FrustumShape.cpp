#include "ZeltoTemplates/Shapes/FrustumShape.hpp"

#include "ZeltoTemplates/Model/FormattedNumber.hpp"
#include "ZeltoTemplates/Shapes/TaperedSolid.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema FrustumShape::schema() {
  return ParameterSchema({
      ParameterField("bottomDiameter", "Diamètre du bas", "Diamètre sur le plateau.", Kind::length({1, 300}, 0.5, 40),
                     "Dimensions"),
      ParameterField("topDiameter", "Diamètre du haut", "Diamètre de la face supérieure.",
                     Kind::length({1, 300}, 0.5, 20), "Dimensions"),
      ParameterField("height", "Hauteur", "Distance entre les deux faces.", Kind::length({1, 300}, 0.5, 30),
                     "Dimensions"),
  });
}

std::vector<FrustumShape::Parameters> FrustumShape::examples() {
  return {{40, 20, 30}, {60, 50, 80}, {12, 6, 20}, {80, 30, 15}};
}

std::vector<ValidationIssue> FrustumShape::Parameters::validationIssues(const PrintProfile&) const {
  std::vector<ValidationIssue> issues;
  // A wall that flares outwards by more than 45° overhangs; a narrowing one never does.
  if (height < (topDiameter - bottomDiameter) / 2) {
    issues.emplace_back("topDiameter", "Évasement de plus de 45° : la paroi surplombe.",
                        ValidationIssue::Severity::warning);
  }
  return issues;
}

LocalizedText FrustumShape::shortDescription(const Parameters& parameters) {
  return LocalizedText("Tronc de cône Ø %@ / %@ × %@ mm",
                       {formattedNumber(parameters.bottomDiameter.value), formattedNumber(parameters.topDiameter.value),
                        formattedNumber(parameters.height.value)});
}

std::vector<FunctionalDimension> FrustumShape::dimensions(const Parameters& parameters, const PrintProfile&) {
  const auto diameterAt = [](Millimeters diameter, Millimeters z, const char* key) {
    return FunctionalDimension(Vector3D{-diameter / 2, 0, z}, Vector3D{diameter / 2, 0, z},
                               FunctionalDimension::Axis::x, {FunctionalDimension::View::front}, 1, false, key, false,
                               false, false, FunctionalDimension::Symbol::diameter, std::nullopt);
  };
  if (parameters.topDiameter < parameters.bottomDiameter) {
    return {diameterAt(parameters.topDiameter, parameters.height, "topDiameter")};
  }
  if (parameters.bottomDiameter < parameters.topDiameter) {
    return {diameterAt(parameters.bottomDiameter, 0, "bottomDiameter")};
  }
  return {};
}

Solid FrustumShape::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  return taperedSolid(parameters.bottomDiameter / 2, parameters.topDiameter / 2, parameters.height, profile);
}

}  // namespace zelto
