#include "ZeltoTemplates/Shapes/BlockShape.hpp"

#include <algorithm>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema BlockShape::schema() {
  return ParameterSchema({
      ParameterField("width", "Largeur", "Dimension selon X.", Kind::length({1, 300}, 0.5, 40), "Dimensions"),
      ParameterField("depth", "Profondeur", "Dimension selon Y.", Kind::length({1, 300}, 0.5, 30), "Dimensions"),
      ParameterField("height", "Hauteur", "Dimension selon Z.", Kind::length({0.5, 300}, 0.5, 20), "Dimensions"),
      ParameterField("edgeRadius", "Rayon des arêtes",
                     "Arrondi des quatre arêtes verticales ; 0 pour des arêtes vives.", Kind::length({0, 50}, 0.5, 0),
                     "Finition"),
  });
}

std::vector<BlockShape::Parameters> BlockShape::examples() {
  return {{40, 30, 20, 0}, {20, 20, 20, 0}, {100, 60, 5, 4}, {15, 15, 60, 2}};
}

std::vector<ValidationIssue> BlockShape::Parameters::validationIssues(const PrintProfile&) const {
  std::vector<ValidationIssue> issues;
  if (std::min(width, depth) < 2 * edgeRadius) {
    issues.emplace_back("edgeRadius", "Rayon plus grand que la moitié du plus petit côté.",
                        ValidationIssue::Severity::blocking);
  }
  return issues;
}

LocalizedText BlockShape::shortDescription(const Parameters& parameters) {
  const auto& [width, depth, height, edgeRadius] = parameters;
  // Compared before formatting: 20 × 20 × 20.04 is a block, written "20 × 20 × 20".
  if (width == depth && depth == height) {
    return LocalizedText("Cube de %@ mm", {formattedNumber(width.value)});
  }
  return LocalizedText("Pavé %@ × %@ × %@ mm",
                       {formattedNumber(width.value), formattedNumber(depth.value), formattedNumber(height.value)});
}

Solid BlockShape::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const auto& [width, depth, height, edgeRadius] = parameters;
  const Profile2D outline = Profile2D::roundedRectangle(width, depth, edgeRadius, Tessellation::standard);
  const Solid body = Solid::extrude(outline, height);
  Millimeters chamfer = std::min({profile.edgeRadius, std::min(width, depth) * 0.25, height / 3});
  // Inset by its whole radius, a rounded corner's outline collapses to a point and the bevel
  // cannot be built; half the radius keeps the corner round down to the bed.
  if (edgeRadius > Millimeters::zero) {
    chamfer = std::min(chamfer, edgeRadius / 2);
  }
  return chamferingBottom(body, chamfer);
}

}  // namespace zelto
