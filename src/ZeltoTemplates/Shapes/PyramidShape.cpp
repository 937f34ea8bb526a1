#include "ZeltoTemplates/Shapes/PyramidShape.hpp"

#include <algorithm>

#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;
using View = FunctionalDimension::View;

ParameterSchema PyramidShape::schema() {
  return ParameterSchema({
      ParameterField("baseWidth", "Largeur de la base", "Base selon X.", Kind::length({2, 250}, 0.5, 40), "Base"),
      ParameterField("baseDepth", "Profondeur de la base", "Base selon Y.", Kind::length({2, 250}, 0.5, 40), "Base"),
      ParameterField("topWidth", "Largeur du sommet", "Face du haut selon X ; 0 pour une pointe.",
                     Kind::length({0, 250}, 0.5, 0), "Sommet"),
      ParameterField("topDepth", "Profondeur du sommet", "Face du haut selon Y ; 0 pour une pointe.",
                     Kind::length({0, 250}, 0.5, 0), "Sommet"),
      ParameterField("height", "Hauteur", "De la base au sommet.", Kind::length({1, 250}, 0.5, 30), "Sommet"),
  });
}

std::vector<PyramidShape::Parameters> PyramidShape::examples() {
  return {{40, 40, 0, 0, 30}, {60, 40, 30, 20, 25}, {20, 20, 0, 0, 40}, {80, 80, 50, 50, 15}};
}

std::vector<ValidationIssue> PyramidShape::Parameters::validationIssues(const PrintProfile&) const {
  // A side leans out by half of what the top exceeds the base; beyond the height that is over 45°.
  if (isTruncated() && height < std::max((topDepth - baseDepth) * 0.5, (topWidth - baseWidth) * 0.5)) {
    return {{"topWidth", "Évasement de plus de 45° : la paroi surplombe.", ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText PyramidShape::shortDescription(const Parameters& parameters) {
  const std::string base =
      formattedNumber(parameters.baseWidth.value) + " × " + formattedNumber(parameters.baseDepth.value);
  return LocalizedText(parameters.isTruncated() ? "Tronc de pyramide %@ × %@ mm" : "Pyramide %@ × %@ mm",
                       {base, formattedNumber(parameters.height.value)});
}

std::vector<FunctionalDimension> PyramidShape::dimensions(const Parameters& parameters, const PrintProfile&) {
  if (!parameters.isTruncated()) {
    return {};
  }
  const Millimeters half = parameters.topWidth / 2;
  return {FunctionalDimension(Vector3D{-half, 0, parameters.height}, Vector3D{half, 0, parameters.height},
                              FunctionalDimension::Axis::x, {View::top}, 1, false, "topWidth", false, false, false,
                              std::nullopt, std::nullopt)};
}

namespace {

Solid pyramidBody(const PyramidShape::Parameters& parameters, Millimeters height) {
  if (parameters.isTruncated()) {
    return Solid::truncatedPyramid(parameters.baseWidth, parameters.baseDepth, parameters.topWidth, parameters.topDepth,
                                   height);
  }
  return Solid::pyramid(parameters.baseWidth, parameters.baseDepth, height);
}

}  // namespace

Solid PyramidShape::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Millimeters slabHeight = 2 * profile.layerHeight;
  // Only the widths decide: a top wider than the base along X alone goes without the slab.
  const bool standsOnSlab =
      parameters.height > 4 * slabHeight && (!parameters.isTruncated() || parameters.baseWidth >= parameters.topWidth);
  if (!standsOnSlab) {
    return pyramidBody(parameters, parameters.height);
  }
  const Solid slab = Solid::box(parameters.baseWidth, parameters.baseDepth, slabHeight);
  const Solid upper = pyramidBody(parameters, parameters.height - slabHeight).translated(0, 0, slabHeight);
  // When the pyramid leans inward on every side the slab and the pyramid make a convex whole, which
  // is their hull: the same solid without a Boolean over the face they share.
  const bool convex = !parameters.isTruncated() ||
                      (parameters.topWidth <= parameters.baseWidth && parameters.topDepth <= parameters.baseDepth);
  if (convex) {
    return Solid::hull({slab, upper});
  }
  return slab.union_(upper);
}

}  // namespace zelto
