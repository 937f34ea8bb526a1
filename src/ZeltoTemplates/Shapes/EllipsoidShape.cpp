#include "ZeltoTemplates/Shapes/EllipsoidShape.hpp"

#include "ZeltoTemplates/Model/FormattedNumber.hpp"
#include "ZeltoTemplates/Shapes/FlatCut.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema EllipsoidShape::schema() {
  return ParameterSchema({
      ParameterField("width", "Largeur", "Diamètre selon X.", Kind::length({2, 200}, 0.5, 40), "Dimensions"),
      ParameterField("depth", "Profondeur", "Diamètre selon Y.", Kind::length({2, 200}, 0.5, 30), "Dimensions"),
      ParameterField("height", "Hauteur", "Diamètre selon Z, avant le méplat.", Kind::length({2, 200}, 0.5, 20),
                     "Dimensions"),
      ParameterField("flatCut", "Méplat", "Hauteur arasée sous la pièce pour qu'elle tienne sur le plateau.",
                     Kind::length({0, 50}, 0.1, 2), "Dimensions"),
  });
}

std::vector<EllipsoidShape::Parameters> EllipsoidShape::examples() {
  return {{40, 30, 20, 2}, {60, 60, 30, 4}, {20, 12, 12, 1.5}, {50, 25, 40, 5}};
}

std::vector<ValidationIssue> EllipsoidShape::Parameters::validationIssues(const PrintProfile&) const {
  // Width and depth do not limit the cut: only the height does.
  if (2 * flatCut >= height) {
    return {{"flatCut", "Méplat plus haut que la moitié de la hauteur.", ValidationIssue::Severity::blocking}};
  }
  if (flatCut == Millimeters::zero) {
    return {
        {"flatCut", "Sans méplat, la pièce ne touche le plateau qu'en un point.", ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText EllipsoidShape::shortDescription(const Parameters& parameters) {
  return LocalizedText("Ellipsoïde %@ × %@ × %@ mm",
                       {formattedNumber(parameters.width.value), formattedNumber(parameters.depth.value),
                        formattedNumber(parameters.height.value)});
}

Solid EllipsoidShape::makeSolid(const Parameters& parameters, const PrintProfile&) {
  const Solid ellipsoid =
      Solid::ellipsoid(parameters.width * 0.5, parameters.depth * 0.5, parameters.height * 0.5, Tessellation::standard);
  return applyingFlatCut(ellipsoid, parameters.flatCut);
}

}  // namespace zelto
