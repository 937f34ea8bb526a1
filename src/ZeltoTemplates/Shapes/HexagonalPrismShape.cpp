#include "ZeltoTemplates/Shapes/HexagonalPrismShape.hpp"

#include <algorithm>

#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;
using View = FunctionalDimension::View;

ParameterSchema HexagonalPrismShape::schema() {
  return ParameterSchema({
      ParameterField("acrossFlats", "Cote sur plats", "Distance entre deux côtés opposés de l'hexagone.",
                     Kind::length({2, 300}, 0.5, 20), "Dimensions"),
      ParameterField("height", "Hauteur", "Épaisseur ou hauteur du prisme.", Kind::length({0.5, 300}, 0.5, 10),
                     "Dimensions"),
  });
}

std::vector<HexagonalPrismShape::Parameters> HexagonalPrismShape::examples() {
  return {{20, 10}, {90, 4}, {13, 6}, {40, 80}};
}

LocalizedText HexagonalPrismShape::shortDescription(const Parameters& parameters) {
  return LocalizedText("Prisme hexagonal %@ sur plats × %@ mm",
                       {formattedNumber(parameters.acrossFlats.value), formattedNumber(parameters.height.value)});
}

std::vector<FunctionalDimension> HexagonalPrismShape::dimensions(const Parameters& parameters, const PrintProfile&) {
  const Millimeters half = parameters.acrossFlats / 2;
  return {FunctionalDimension(Vector3D{0, -half, parameters.height}, Vector3D{0, half, parameters.height},
                              FunctionalDimension::Axis::y, {View::top}, 1, false, "acrossFlats", false, false, false,
                              std::nullopt, std::nullopt)};
}

Solid HexagonalPrismShape::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const Solid prism = Solid::hexagonalPrism(parameters.acrossFlats, parameters.height);
  const Millimeters chamfer =
      std::min(std::min(parameters.height / 3, parameters.acrossFlats * 0.25), profile.edgeRadius);
  return chamferingBottom(prism, chamfer);
}

}  // namespace zelto
