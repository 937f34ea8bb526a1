#include "ZeltoTemplates/Shapes/TriangularPrismShape.hpp"

#include <algorithm>
#include <optional>

#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;
using Visibility = ParameterField::Visibility;
using Triangle = TriangularPrismShape::Triangle;

std::string_view rawValue(Triangle triangle) {
  switch (triangle) {
    case Triangle::equilateral:
      return "equilateral";
    case Triangle::right:
      return "right";
  }
  return "equilateral";
}

ParameterSchema TriangularPrismShape::schema() {
  return ParameterSchema({
      ParameterField("triangle", "Triangle", "Forme du triangle de base.",
                     Kind::choice({{"equilateral", "Équilatéral"}, {"right", "Rectangle"}}, "equilateral"), "Triangle"),
      ParameterField("side", "Côté", "Côté du triangle équilatéral, ou premier côté de l'angle droit.",
                     Kind::length({2, 250}, 0.5, 30), "Triangle"),
      ParameterField("secondSide", "Second côté", "Second côté de l'angle droit.", Kind::length({2, 250}, 0.5, 20),
                     "Triangle", Visibility("triangle", {ParameterValue::choice("right")})),
      ParameterField("height", "Hauteur", "Épaisseur ou hauteur du prisme.", Kind::length({0.5, 250}, 0.5, 10),
                     "Prisme"),
  });
}

std::vector<TriangularPrismShape::Parameters> TriangularPrismShape::examples() {
  return {{Triangle::equilateral, 30, 20, 10},
          {Triangle::right, 40, 30, 5},
          {Triangle::equilateral, 15, 20, 60},
          {Triangle::right, 50, 50, 20}};
}

LocalizedText TriangularPrismShape::shortDescription(const Parameters& parameters) {
  if (parameters.triangle == Triangle::right) {
    return LocalizedText("Prisme triangle rectangle %@ × %@ × %@ mm",
                         {formattedNumber(parameters.side.value), formattedNumber(parameters.secondSide.value),
                          formattedNumber(parameters.height.value)});
  }
  return LocalizedText("Prisme triangulaire de %@ mm × %@ mm",
                       {formattedNumber(parameters.side.value), formattedNumber(parameters.height.value)});
}

Solid TriangularPrismShape::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const auto& [triangle, side, secondSide, height] = parameters;
  Solid prism = Solid::empty();
  double area = 0;
  if (triangle == Triangle::equilateral) {
    prism = Solid::triangularPrism(side, height);
    area = side.value * side.value * 1.7320508075688772 * 0.25;
  } else {
    // The right angle at the first corner, the legs along +X and +Y, the bounding rectangle centred.
    const Profile2D outline =
        polygonProfile({{-side / 2, -secondSide / 2}, {side / 2, -secondSide / 2}, {-side / 2, secondSide / 2}});
    prism = Solid::extrude(outline, height);
    area = side.value * secondSide.value * 0.5;
  }
  // Longer than the triangle is tall over its `side` edge: laid down on that edge's face, which
  // prints without the tall thin tower. A laid prism gets no chamfer.
  if (2 * area < side.value * height.value) {
    const Solid lying = prism.rotated(90, 0, 0);
    const std::optional<BoundingBox> bounds = lying.boundingBox();
    if (!bounds) {
      return lying;
    }
    return lying.translated(-(bounds->min.x + bounds->max.x) / 2, -(bounds->min.y + bounds->max.y) / 2, -bounds->min.z);
  }
  // The second side counts for both triangles, though an equilateral one's form hides it.
  const Millimeters chamfer = std::min(std::min(std::min(side, secondSide) / 3 * 0.25, height / 3), profile.edgeRadius);
  return chamferingBottom(prism, chamfer);
}

}  // namespace zelto
