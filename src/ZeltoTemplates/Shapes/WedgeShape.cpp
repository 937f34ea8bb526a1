#include "ZeltoTemplates/Shapes/WedgeShape.hpp"

#include <cmath>
#include <numbers>

#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema WedgeShape::schema() {
  return ParameterSchema({
      ParameterField("length", "Longueur", "Longueur de la rampe, selon Y.", Kind::length({5, 250}, 0.5, 60),
                     "Dimensions"),
      ParameterField("width", "Largeur", "Largeur du coin, selon X.", Kind::length({2, 250}, 0.5, 30), "Dimensions"),
      ParameterField("height", "Hauteur", "Hauteur de la face arrière.", Kind::length({1, 200}, 0.5, 20), "Dimensions"),
  });
}

std::vector<WedgeShape::Parameters> WedgeShape::examples() {
  return {{60, 30, 20}, {100, 40, 10}, {20, 20, 20}, {50, 80, 30}};
}

std::vector<ValidationIssue> WedgeShape::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  if (height < 4 * profile.layerHeight) {
    issues.emplace_back("height", "Coin plus bas que quatre couches.", ValidationIssue::Severity::blocking);
  }
  return issues;
}

LocalizedText WedgeShape::shortDescription(const Parameters& parameters) {
  // The slope of the ramp's top as if it ran down to the bed; the front lip is left out.
  const double slope = std::atan(parameters.height.value / parameters.length.value) * 180 / std::numbers::pi;
  return LocalizedText("Coin de %@ mm à %@°",
                       {formattedNumber(parameters.length.value), localizedDecimalText(slope, 0)});
}

Solid WedgeShape::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const auto [length, width, height] = parameters;
  const Millimeters lip = 2 * profile.layerHeight;
  // The side of the ramp, drawn with the run along x and the height along y, then stood up so that
  // the run lies along Y and the width along X.
  const Profile2D side =
      polygonProfile({{-length / 2, 0}, {length / 2, 0}, {length / 2, lip}, {-length / 2, height}}).normalizedWinding();
  return Solid::extrude(side, width).rotated(90, 0, 0).rotated(0, 0, 90).translated(-width / 2, 0, 0);
}

}  // namespace zelto
